#include "Download/DownloadLogicalObjects.h"

#include <atomic>
#include <charconv>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/DownloadResult.h"
#include "Download/ElementFactories.h"
#include "Download/EmapFactory.h"
#include "Download/IconFactory.h"
#include "Download/SiteFactory.h"
#include "Download/ViewFactory.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {
namespace details {
namespace {

// The failure lines are DownloadEIT's.
constexpr const char* kEitFunction = "DownloadEIT";

// When DownloadEIT reports the outcome, and where the synch object runs.
enum class SynchMode {
    kReportThenApply,       // report, then run the synch object in place
    kApplyThenReport,       // run the synch object in place, then report
    kHandOverThenReport,    // hand the synch object to the work thread, then report
};

// What each kind's object does differently: base flag, request,
// "description" text, failure log line (none by default), the version its
// synch object carries, the error rule of its list and its apply step. The
// defaults hold for every kind but where a row says otherwise.
struct LogicalRowBase {
    static constexpr bool kBaseFlag = false;
    static constexpr SynchMode kMode = SynchMode::kReportThenApply;
    // Whether the synch object carries the object's version (the others
    // carry 0: their apply step reads none).
    static constexpr bool kSynchCarriesVersion = false;
    static void LogFailure(int) {}
    template <typename List>
    static bool MayApply(const List& list) {
        return MayApplyList(list.error_code);
    }
};

template <typename List>
struct LogicalRow;

template <>
struct LogicalRow<CmsCameraSerialList> : LogicalRowBase {
    static constexpr const char* kDescription = "Camera Serial";
    static bool Request(CmsCameraSerialList& list, const NoDownloadParam&, int version) {
        // Nothing raises it: the request always runs to its last page.
        const std::atomic<bool> stop{false};
        return CmsCameraSerialList::GetCameraSerialList(list, version, stop);
    }
    static void LogFailure(int sub) { DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed , error code: %d", sub); }
    static void Apply(const CmsCameraSerialList& list, const NoDownloadParam&, int) {
        CElementManagerInner::Instance().UpdateCameraSerial(list.camera_serials);
    }
};

template <>
struct LogicalRow<CmsViewList> : LogicalRowBase {
    static constexpr const char* kDescription = "View";
    static constexpr SynchMode kMode = SynchMode::kHandOverThenReport;
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsViewList& list, const NoDownloadParam&, int version) {
        return CmsViewList::GetCmsViewList(list, version);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction,
                              "[CDownloadViewResource::DownloadEIT()]Failed to GetCmsViewList, error code: %d", sub);
    }
    static void Apply(const CmsViewList& list, const NoDownloadParam&, int version) {
        CViewFactory::CreateViewFromRawData(&list, version);
    }
};

template <>
struct LogicalRow<CmsViewGroupList> : LogicalRowBase {
    static constexpr const char* kDescription = "View Group";
    static constexpr SynchMode kMode = SynchMode::kApplyThenReport;
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsViewGroupList& list, const NoDownloadParam&, int version) {
        return CmsViewGroupList::GetCmsViewGroupList(list, version);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction, "[CDownloadViewGroupResource::DownloadEIT()]Failed to GetCmsViewGroupList, error code: %d",
            sub);
    }
    static void Apply(const CmsViewGroupList& list, const NoDownloadParam&, int version) {
        CViewGroupFactory::CreateViewGroupFromRawData(&list, version);
    }
};

template <>
struct LogicalRow<CmsStationList> : LogicalRowBase {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Station";
    static bool Request(CmsStationList& list, const NoDownloadParam&, int version) {
        return CmsStationList::GetCmsStationList(list, version);
    }
    // The whole list, its remote-site part included.
    static void Apply(const CmsStationList& list, const NoDownloadParam&, int) {
        CStationFactory::CreateStationFromRawData(&list);
    }
};

template <>
struct LogicalRow<CmsRemoteSiteResourceList> : LogicalRowBase {
    static constexpr const char* kDescription = "Update Remote Site";
    static bool Request(CmsRemoteSiteResourceList& list, const NoDownloadParam&, int) {
        return CmsRemoteSiteResourceList::GetCmsRemoteSiteResourceList(list);
    }
    static void Apply(const CmsRemoteSiteResourceList& list, const NoDownloadParam&, int) {
        CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(&list);
    }
};

template <>
struct LogicalRow<CmsSystemResource> : LogicalRowBase {
    static constexpr const char* kDescription = "Update System";
    static bool Request(CmsSystemResource& list, const NoDownloadParam&, int) {
        return CmsSystemResource::GetCmsSystemResource(list);
    }
    static void Apply(const CmsSystemResource& list, const NoDownloadParam&, int) {
        CWorkStationManager::Instance().SetHostWorkstationName(list.system_name);
    }
};

// The kinds whose request failed, as GetCmsResourceInViewList lists them.
std::set<int> FailedViewResourceTypes(const Wren::Base::Error::ErrorCode& error) {
    std::set<int> types;
    std::istringstream text(error.GetDetail(CmsResourceInViewList::kFailedTypesDetail));
    std::string type;
    while (std::getline(text, type, ',')) {
        int value = 0;
        const char* end = type.data() + type.size();
        const std::from_chars_result read = std::from_chars(type.data(), end, value);
        if (read.ec == std::errc() && read.ptr == end) {
            types.insert(value);
        }
    }
    return types;
}

template <>
struct LogicalRow<CmsResourceInViewList> : LogicalRowBase {
    static constexpr const char* kDescription = "Update Resource In View";
    static bool Request(CmsResourceInViewList& list, const NoDownloadParam&, int) {
        return CmsResourceInViewList::GetCmsResourceInViewList(list);
    }
    // One request per kind: a failed kind must not keep the others from
    // being applied (their ids have left the changed-views report), so after
    // a failure the kinds are judged one by one in Apply. A failure that
    // names no kind applies nothing.
    static bool MayApply(const CmsResourceInViewList& list) {
        if (IsRequestFailed(list.error_code)) {
            return !FailedViewResourceTypes(list.error_code).empty();
        }
        return MayApplyList(list.error_code);
    }
    static void Apply(const CmsResourceInViewList& list, const NoDownloadParam&, int) {
        const std::set<int> failed = FailedViewResourceTypes(list.error_code);
        const auto usable = [&failed](const auto& member, comm_method::ResourceType type) {
            return failed.count(static_cast<int>(type)) == 0 && member.error_code.GetSubError() == 0;
        };
        // Each factory writes and sends its own text, so that a factory that
        // touches no known area sends nothing rather than the text of the
        // factory before it.
        if (usable(list.camera_list, comm_method::RESOURCE_CAMERA)) {
            std::string text;
            CCameraElementFactory::CreateCameraElementsFromRawData(&list.camera_list, true, text, true);
        }
        if (usable(list.door_list, comm_method::RESOURCE_DOOR)) {
            std::string text;
            CDoorElementFactory::CreateDoorElementsFromRawData(&list.door_list, true, text, true);
        }
        if (usable(list.radar_list, comm_method::RESOURCE_RADAR)) {
            std::string text;
            CRadarElementFactory::CreateRadarElementsFromRawData(&list.radar_list, true, text, true);
        }
        if (usable(list.elevator_list, comm_method::RESOURCE_ELEVATOR)) {
            std::string text;
            CElevatorElementFactory::CreateElevatorElementsFromRawData(&list.elevator_list, true, text, true);
        }
    }
};

template <>
struct LogicalRow<CmsIconList> : LogicalRowBase {
    static constexpr const char* kDescription = "Material Icon";
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsIconList& list, const std::vector<std::string>& typeNames, int version) {
        return CmsIconList::GetCmsIconList(list, typeNames, version);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction,
                              "[CDownloadIconResource::DownloadEIT()]Failed to GetCmsIconList, error code: %d", sub);
    }
    // A change download (0 or more) announces new icons, a full one does not.
    static void Apply(const CmsIconList& list, const std::vector<std::string>&, int version) {
        CIconFactory::CreateIconFromRawData(&list, version >= 0);
    }
};

template <>
struct LogicalRow<CmsEmapList> : LogicalRowBase {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Emap Element";
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsEmapList& list, const EmapRequestParam& param, int version) {
        return CmsEmapList::GetCmsEmapList(list, param, version);
    }
    static void LogFailure(int sub) { DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed, error code: %d", sub); }
    static bool MayApply(const CmsEmapList& list) { return MayApplyRectifiedList(list.error_code); }
    static void Apply(const CmsEmapList& list, const EmapRequestParam& param, int) {
        CEmapFactory::CreateEmapFromRawData(&list, param);
        // Only a complete list of all the central site's e-maps proves that
        // the area holds every e-map.
        if (param.keyword.empty() && param.nVersion == kFullDownloadVersion &&
            param.workstation_id == kHostWorkstationID && !IsPartialList(list.error_code)) {
            CAreaManager::Instance().SetSiteResourceDown(kHostWorkstationID, param.area_id, comm_method::RESOURCE_EMAP,
                                                         param.is_include_sub_area);
        }
    }
};

template <>
struct LogicalRow<CmsHotSpotsList> : LogicalRowBase {
    static constexpr const char* kDescription = "Hotspot Element";
    static bool Request(CmsHotSpotsList& list, const ID& site, int version) {
        return CmsHotSpotsList::GetCmsHotSpotsList(list, site, version);
    }
    static void LogFailure(int sub) { DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed, error code: %d", sub); }
    static bool MayApply(const CmsHotSpotsList& list) { return MayApplyRectifiedList(list.error_code); }
    static void Apply(const CmsHotSpotsList& list, const ID& site, int) {
        CElementManagerInner::Instance().AddHotSpotsData(site, list.hot_spots);
    }
};

template <>
struct LogicalRow<CmsFavoritesList> : LogicalRowBase {
    static constexpr const char* kDescription = "Favorites";
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsFavoritesList& list, const NoDownloadParam&, int version) {
        return CmsFavoritesList::GetCmsFavoritesList(list, version);
    }
    static void Apply(const CmsFavoritesList& list, const NoDownloadParam&, int version) {
        CFavoritesFactory::CreateFavoritesFromRawData(&list, version);
    }
};

template <>
struct LogicalRow<CmsAreaCustomFieldList> : LogicalRowBase {
    static constexpr const char* kDescription = "AreaCustomField";
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsAreaCustomFieldList& list, const NoDownloadParam&, int version) {
        return CmsAreaCustomFieldList::GetAreaCustomFieldList(list, version);
    }
    static void Apply(const CmsAreaCustomFieldList& list, const NoDownloadParam&, int) {
        CAreaManager::Instance().SetAreaCustomFields(list.custom_field_list);
    }
};

}  // namespace
}  // namespace details

template <typename List>
CLogicalDownloadResource<List>::CLogicalDownloadResource(Keystone::CDownloadResource* owner, Param param,
                                                         int clientVersion)
    : CDownloadResourceObject(owner, clientVersion, details::LogicalRow<List>::kBaseFlag), m_param(std::move(param)) {}

template <typename List>
CLogicalDownloadResource<List>::~CLogicalDownloadResource() = default;

template <typename List>
void CLogicalDownloadResource<List>::DownloadEIT() {
    using Row = details::LogicalRow<List>;
    auto list = std::make_unique<List>();
    const bool succeeded = Row::Request(*list, m_param, GetClientVersion());
    // A copy: in the modes that report after the synch object has the list,
    // the synch object may release the list before ResultCallback runs.
    const Wren::Base::Error::ErrorCode reported =
        details::PrepareListReport(succeeded, list->error_code, Row::kDescription, &Row::LogFailure);
    std::function<void()> callback = GetSynchResultCallback();
    const int synchVersion = Row::kSynchCarriesVersion ? GetClientVersion() : 0;

    if constexpr (Row::kMode == details::SynchMode::kReportThenApply) {
        ResultCallback(reported);
        auto synch =
            std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), m_param, synchVersion);
        synch->ExecInWorkThread();
    } else {
        auto synch =
            std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), m_param, synchVersion);
        if constexpr (Row::kMode == details::SynchMode::kHandOverThenReport) {
            const std::shared_ptr<Keystone::CWorkThreadSynch> workThread = GetWorkThreadSynch();
            // A refused hand-over still applies the list and calls the callback.
            if (!workThread || !workThread->PostToWorkThread(synch, true)) {
                synch->ExecInWorkThread();
            }
        } else {
            synch->ExecInWorkThread();
        }
        ResultCallback(reported);
    }
}

template <typename List>
CLogicalDownloadResource<List>::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<List> list,
                                                                           std::function<void()> callback,
                                                                           Param param, int clientVersion)
    : CBaseWorkSynchObject(clientVersion),
      m_list(std::move(list)),
      m_callback(std::move(callback)),
      m_param(std::move(param)) {}

template <typename List>
CLogicalDownloadResource<List>::CDownloadSynchObject::~CDownloadSynchObject() = default;

template <typename List>
void CLogicalDownloadResource<List>::CDownloadSynchObject::ExecInWorkThread() {
    using Row = details::LogicalRow<List>;
    if (m_list && Row::MayApply(*m_list)) {
        Row::Apply(*m_list, m_param, GetClientVersion());
    }
    details::CallSynchCallbackOnce(m_callback);
    m_list.reset();
}

template class CLogicalDownloadResource<CmsCameraSerialList>;
template class CLogicalDownloadResource<CmsViewList>;
template class CLogicalDownloadResource<CmsViewGroupList>;
template class CLogicalDownloadResource<CmsStationList>;
template class CLogicalDownloadResource<CmsRemoteSiteResourceList>;
template class CLogicalDownloadResource<CmsSystemResource>;
template class CLogicalDownloadResource<CmsResourceInViewList>;
template class CLogicalDownloadResource<CmsIconList>;
template class CLogicalDownloadResource<CmsEmapList>;
template class CLogicalDownloadResource<CmsHotSpotsList>;
template class CLogicalDownloadResource<CmsFavoritesList>;
template class CLogicalDownloadResource<CmsAreaCustomFieldList>;

}  // namespace Inventory
