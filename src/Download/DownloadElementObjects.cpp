#include "Download/DownloadElementObjects.h"

#include <string>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/DownloadResult.h"
#include "Download/ElementFactories.h"
#include "Download/ListDownloadRow.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {
namespace details {

bool NeedSetAreaDownloaded(const ElementRequest& request) {
    const ElementFilterCondition& filter = request.filter_cond_;
    return request.extra_request_type == EXTRA_REQUEST_NONE && request.extra_ids.empty() && request.device_id == -1 &&
           request.nVersion == -1 && request.page_index == -1 && request.page_size == -1 &&
           request.device_types.empty() && request.inner_camera_type.empty() && filter.filter_name_.empty() &&
           filter.filter_arm_status_ == FILTER_ARM_STATUS_ANY &&
           filter.filter_bypass_status_ == FILTER_BYPASS_STATUS_ANY;
}

bool IsIncrementalElementRequest(const ElementRequest& request) {
    return !(request.extra_request_type == EXTRA_REQUEST_NONE && request.device_id == -1 &&
             request.nVersion == kFullDownloadVersion);
}

// The failure lines are DownloadEIT's.
constexpr const char* kEitFunction = "DownloadEIT";

namespace {

// The apply step of every element kind, with what each kind does differently
// from its row (ListDownloadRow<List>): Create (its factory), MarkType (the
// type its marks carry), kSendsAreaMessage and Performed. The defaults hold
// for every kind but where a row says otherwise.
template <typename List>
struct ElementDownloadRowBase : ListDownloadRowDefaults {
    static constexpr bool kSendsAreaMessage = true;
    // Whether the list's download did take place (only the camera request
    // may decline one).
    static bool Performed(const List&) { return true; }
    static bool MayApply(const List& list) { return MayApplyRectifiedList(list.error_code); }

    // The factory applies the list and writes the area-update message; the
    // marks follow, only for a complete list, and the message after them.
    static void Apply(const List& list, const ElementRequest& request, int) {
        using Row = ListDownloadRow<List>;
        std::string message;
        Row::Create(list, IsIncrementalElementRequest(request), request, message);
        // A list cut short, or an empty first answer, proves nothing about
        // what the server holds: the next on-demand download must fetch again.
        const bool complete = ProvesCompleteList(list.error_code);
        const comm_method::ResourceType type = Row::MarkType(request);
        if (complete && NeedSetAreaDownloaded(request) && Row::Performed(list)) {
            CAreaManager::Instance().SetSiteResourceDown(static_cast<ID>(request.workstation_id),
                                                         static_cast<ID>(request.area_id), type,
                                                         request.is_depth_traversal);
        }
        if (complete && request.device_id > 0) {
            CDeviceManager::Instance().SetElementInDeviceDownloadSucc(type, static_cast<ID>(request.workstation_id),
                                                                      static_cast<ID>(request.device_id));
        }
        if (Row::kSendsAreaMessage) {
            CWorkStationManager::Instance().SendAreaUpdateFinish(message);
        }
    }
};

}  // namespace

template <>
struct ListDownloadRow<CmsCameraElementList> : ElementDownloadRowBase<CmsCameraElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Camera Element";
    static bool Request(CmsCameraElementList& list, const ElementRequest& request, int) {
        return CmsCameraElementList::GetCmsCameraElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction, "[CDownloadCameraResource::DownloadEIT()]Failed to GetCmsCameraList, error code: %d", sub);
    }
    static void Create(const CmsCameraElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CCameraElementFactory::CreateCameraElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_CAMERA; }
    static bool Performed(const CmsCameraElementList& list) { return list.download_performed; }
};

template <>
struct ListDownloadRow<CmsAlarmInputElementList> : ElementDownloadRowBase<CmsAlarmInputElementList> {
    static constexpr bool kBaseFlag = false;
    static constexpr bool kSendsAreaMessage = false;
    static constexpr const char* kDescription = "AlarmInput";
    static bool Request(CmsAlarmInputElementList& list, const ElementRequest& request, int) {
        return CmsAlarmInputElementList::GetCmsAlarmInputElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction, "[CDownloadAlarmInputResource::DownloadEIT()]Failed to GetCmsAlarmInputList, error code: %d",
            sub);
    }
    static void Create(const CmsAlarmInputElementList& list, bool incremental, const ElementRequest&, std::string&) {
        CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(&list, incremental);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_ALARM_INPUT; }
};

template <>
struct ListDownloadRow<CmsDoorElementList> : ElementDownloadRowBase<CmsDoorElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Door Element";
    static bool Request(CmsDoorElementList& list, const ElementRequest& request, int) {
        return CmsDoorElementList::GetCmsDoorElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction,
            "[CDownloadDoorElementResource::DownloadEIT()]Failed to GetCmsDoorElementList, error code: %d", sub);
    }
    static void Create(const CmsDoorElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CDoorElementFactory::CreateDoorElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_DOOR; }
};

template <>
struct ListDownloadRow<CmsElevatorElementList> : ElementDownloadRowBase<CmsElevatorElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Elevator Element";
    static bool Request(CmsElevatorElementList& list, const ElementRequest& request, int) {
        return CmsElevatorElementList::GetCmsElevatorElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction,
            "[CDownloadElevatorElementResource::DownloadEIT()]Failed to CmsElevatorElementList, error code: %d", sub);
    }
    static void Create(const CmsElevatorElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CElevatorElementFactory::CreateElevatorElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_ELEVATOR; }
};

template <>
struct ListDownloadRow<CmsRadarElementList> : ElementDownloadRowBase<CmsRadarElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Radar Element";
    static bool Request(CmsRadarElementList& list, const ElementRequest& request, int) {
        return CmsRadarElementList::GetCmsRadarElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction,
            "[CDownloadRadarElementResource::DownloadEIT()]Failed to GetCmsRadarElementList, error code: %d", sub);
    }
    static void Create(const CmsRadarElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CRadarElementFactory::CreateRadarElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_RADAR; }
};

template <>
struct ListDownloadRow<CmsThirdPartyElementList> : ElementDownloadRowBase<CmsThirdPartyElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "ThirdParty Element";
    static bool Request(CmsThirdPartyElementList& list, const ElementRequest& request, int) {
        return CmsThirdPartyElementList::GetCmsThirdPartyElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed to GetCmsThirdPartyElementList, error code: %d", sub);
    }
    static void Create(const CmsThirdPartyElementList& list, bool incremental, const ElementRequest&,
                       std::string& text) {
        CThirdPartyElementFactory::CreateThirdPartyElementFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) {
        return comm_method::RESOURCE_THIRD_PARTY_ELEMENT;
    }
};

template <>
struct ListDownloadRow<CmsOtherElementList> : ElementDownloadRowBase<CmsOtherElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "OtherElement";
    static bool Request(CmsOtherElementList& list, const ElementRequest& request, int) {
        return CmsOtherElementList::GetCmsOtherElementList(list, request);
    }
    static void LogFailure(int sub, const ElementRequest&) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed to GetOtherElement, error code: %d", sub);
    }
    static void Create(const CmsOtherElementList& list, bool incremental, const ElementRequest& request,
                       std::string& text) {
        COtherElementFactory::CreateOtherElementsFromRawData(&list, incremental, request.element_type, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest& request) { return request.element_type; }
};

}  // namespace details

template class CListDownloadResource<CmsCameraElementList, ElementRequest>;
template class CListDownloadResource<CmsAlarmInputElementList, ElementRequest>;
template class CListDownloadResource<CmsDoorElementList, ElementRequest>;
template class CListDownloadResource<CmsElevatorElementList, ElementRequest>;
template class CListDownloadResource<CmsRadarElementList, ElementRequest>;
template class CListDownloadResource<CmsThirdPartyElementList, ElementRequest>;
template class CListDownloadResource<CmsOtherElementList, ElementRequest>;

}  // namespace Inventory
