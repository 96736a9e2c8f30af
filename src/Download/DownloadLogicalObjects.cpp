/*
 * Holds what differs between the logical downloads as static members of ListDownloadRow
 * specialisations, which the shared CListDownloadResource template selects at compile time by
 * result class. Request fills the list, MayApply judges the list's error code, and Apply passes
 * the content to a factory or manager. The rows keep no state of their own: what Apply needs
 * reaches it through the list, the request parameter and the version. The explicit instantiations
 * at the end must stay below the rows, because they compile the template against them.
 */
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
#include "Download/ListDownloadRow.h"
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

// What the logical kinds share beyond the defaults: their synch objects
// carry the object's version only where a row says so (the others carry 0:
// their apply step reads none).
struct LogicalRowBase : ListDownloadRowDefaults {
    static constexpr bool kSynchCarriesVersion = false;
};

}  // namespace

// The rows stand outside the unnamed namespace because a specialisation must be declared in a
// namespace that encloses its primary template. A member declared in a row hides the inherited
// default of the same name. Nothing is virtual, so a misspelled name would still compile and leave
// the default in force.
template <>
struct ListDownloadRow<CmsCameraSerialList> : LogicalRowBase {
    static constexpr const char* kDescription = "Camera Serial";
    static bool Request(CmsCameraSerialList& list, const NoDownloadParam&, int version) {
        // Nothing raises it: the request always runs to its last page.
        const std::atomic<bool> stop{false};
        return CmsCameraSerialList::GetCameraSerialList(list, version, stop);
    }
    static void LogFailure(int sub, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed , error code: %d", sub);
    }
    static void Apply(const CmsCameraSerialList& list, const NoDownloadParam&, int) {
        CElementManagerInner::Instance().UpdateCameraSerial(list.camera_serials);
    }
};

template <>
struct ListDownloadRow<CmsViewList> : LogicalRowBase {
    static constexpr const char* kDescription = "View";
    static constexpr SynchMode kMode = SynchMode::kHandOverThenReport;
    // CreateViewFromRawData takes the version, so the synch object has to carry it. With the
    // inherited false, Apply would pass 0 whatever version was requested.
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsViewList& list, const NoDownloadParam&, int version) {
        return CmsViewList::GetCmsViewList(list, version);
    }
    static void LogFailure(int sub, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction,
                              "[CDownloadViewResource::DownloadEIT()]Failed to GetCmsViewList, error code: %d", sub);
    }
    static void Apply(const CmsViewList& list, const NoDownloadParam&, int version) {
        CViewFactory::CreateViewFromRawData(&list, version);
    }
};

template <>
struct ListDownloadRow<CmsViewGroupList> : LogicalRowBase {
    static constexpr const char* kDescription = "View Group";
    static constexpr SynchMode kMode = SynchMode::kApplyThenReport;
    // Needed for the same reason as in the view row: Apply forwards the version to the factory.
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsViewGroupList& list, const NoDownloadParam&, int version) {
        return CmsViewGroupList::GetCmsViewGroupList(list, version);
    }
    static void LogFailure(int sub, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction, "[CDownloadViewGroupResource::DownloadEIT()]Failed to GetCmsViewGroupList, error code: %d",
            sub);
    }
    static void Apply(const CmsViewGroupList& list, const NoDownloadParam&, int version) {
        CViewGroupFactory::CreateViewGroupFromRawData(&list, version);
    }
};

// Of the rows here, only this one and the e-map row set kBaseFlag. There is no LogFailure, so the
// inherited one stands.
template <>
struct ListDownloadRow<CmsStationList> : LogicalRowBase {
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
struct ListDownloadRow<CmsRemoteSiteResourceList> : LogicalRowBase {
    static constexpr const char* kDescription = "Update Remote Site";
    // The version is left unnamed because the request takes none; CUpdateRemoteSiteResource passes
    // kFullDownloadVersion merely to satisfy the shared constructor.
    static bool Request(CmsRemoteSiteResourceList& list, const NoDownloadParam&, int) {
        return CmsRemoteSiteResourceList::GetCmsRemoteSiteResourceList(list);
    }
    static void Apply(const CmsRemoteSiteResourceList& list, const NoDownloadParam&, int) {
        CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(&list);
    }
};

template <>
struct ListDownloadRow<CmsSystemResource> : LogicalRowBase {
    static constexpr const char* kDescription = "Update System";
    static bool Request(CmsSystemResource& list, const NoDownloadParam&, int) {
        return CmsSystemResource::GetCmsSystemResource(list);
    }
    static void Apply(const CmsSystemResource& list, const NoDownloadParam&, int) {
        CWorkStationManager::Instance().SetHostWorkstationName(list.system_name);
    }
};

namespace {

// The kinds whose request failed, as GetCmsResourceInViewList lists them.
std::set<int> FailedViewResourceTypes(const Wren::Base::Error::ErrorCode& error) {
    // Being a set, it absorbs duplicates and lets Apply look a kind up directly. The text
    // "3,x,3,,8" gives {3, 8}: "x" and the empty piece are skipped without ending the loop. An
    // empty text gives an empty set.
    std::set<int> types;
    std::istringstream text(error.GetDetail(CmsResourceInViewList::kFailedTypesDetail));
    std::string type;
    while (std::getline(text, type, ',')) {
        int value = 0;
        const char* end = type.data() + type.size();
        const std::from_chars_result read = std::from_chars(type.data(), end, value);
        // Both tests are needed. from_chars reads "12a" as 12 without an error, and only the end
        // pointer shows that characters were left over. A number too large for int sets ec and is
        // dropped too, as is one with a leading space, since from_chars skips no white space.
        if (read.ec == std::errc() && read.ptr == end) {
            types.insert(value);
        }
    }
    return types;
}

}  // namespace

template <>
struct ListDownloadRow<CmsResourceInViewList> : LogicalRowBase {
    static constexpr const char* kDescription = "Update Resource In View";
    static bool Request(CmsResourceInViewList& list, const NoDownloadParam&, int) {
        return CmsResourceInViewList::GetCmsResourceInViewList(list);
    }
    // One request per kind: a failed kind must not keep the others from
    // being applied (their ids have left the changed-views report), so after
    // a failure the kinds are judged one by one in Apply. A failure that
    // names no kind applies nothing.
    static bool MayApply(const CmsResourceInViewList& list) {
        // Apply gets a chance as soon as one failed kind can be read from the detail. A detail
        // without a readable number counts as naming none, because it is then unknown which lists
        // can be used.
        if (IsRequestFailed(list.error_code)) {
            return !FailedViewResourceTypes(list.error_code).empty();
        }
        // Without a failed request the ordinary rule for lists decides.
        return MayApplyList(list.error_code);
    }
    static void Apply(const CmsResourceInViewList& list, const NoDownloadParam&, int) {
        // Parsed again from the same error code, since MayApply can hand on no more than its yes
        // or no.
        const std::set<int> failed = FailedViewResourceTypes(list.error_code);
        // A kind must pass two tests: its request is not among the failed ones, and its own list
        // reports sub error 0. If only the door number is in the set, the door block is skipped
        // while cameras, radars and elevators are still judged by their own lists. The first
        // parameter is generic because one test serves all four lists.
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
struct ListDownloadRow<CmsIconList> : LogicalRowBase {
    static constexpr const char* kDescription = "Material Icon";
    // Apply depends on the real version here. If the synch object carried 0 instead, the test for
    // 0 or more would hold for full downloads as well, and they would announce their icons as new.
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsIconList& list, const std::vector<std::string>& typeNames, int version) {
        return CmsIconList::GetCmsIconList(list, typeNames, version);
    }
    static void LogFailure(int sub, const std::vector<std::string>&) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction,
                              "[CDownloadIconResource::DownloadEIT()]Failed to GetCmsIconList, error code: %d", sub);
    }
    // A change download (0 or more) announces new icons, a full one does not.
    static void Apply(const CmsIconList& list, const std::vector<std::string>&, int version) {
        // Version 0 passes true, the full-download version -1 passes false.
        CIconFactory::CreateIconFromRawData(&list, version >= 0);
    }
};

template <>
struct ListDownloadRow<CmsEmapList> : LogicalRowBase {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Emap Element";
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsEmapList& list, const EmapRequestParam& param, int version) {
        return CmsEmapList::GetCmsEmapList(list, param, version);
    }
    static void LogFailure(int sub, const EmapRequestParam&) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed, error code: %d", sub);
    }
    // The rectified rule also accepts certain non-zero sub errors, so Apply can receive an
    // incomplete list and has to check for that itself before it marks the area.
    static bool MayApply(const CmsEmapList& list) { return MayApplyRectifiedList(list.error_code); }
    // The version argument goes unused because param.nVersion holds the same value:
    // CDownloadEmapResource passes it to the base as the client version.
    static void Apply(const CmsEmapList& list, const EmapRequestParam& param, int) {
        // Runs for every accepted list, filtered or partial ones included, and before the mark
        // below, so that the area is not reported as downloaded ahead of its e-maps.
        CEmapFactory::CreateEmapFromRawData(&list, param);
        // Only a complete list of all the central site's e-maps proves that
        // the area holds every e-map.
        if (param.keyword.empty() && param.nVersion == kFullDownloadVersion &&
            param.workstation_id == kHostWorkstationID && !IsPartialList(list.error_code)) {
            // A download with keyword "gate" and version -1 creates the matching e-maps but never
            // gets here, and neither does a change download with version 5. The sub-area flag
            // comes from the request, so the mark reaches no further than what was asked for.
            CAreaManager::Instance().SetSiteResourceDown(kHostWorkstationID, param.area_id, comm_method::RESOURCE_EMAP,
                                                         param.is_include_sub_area);
        }
    }
};

template <>
struct ListDownloadRow<CmsHotSpotsList> : LogicalRowBase {
    static constexpr const char* kDescription = "Hotspot Element";
    static bool Request(CmsHotSpotsList& list, const ID& site, int version) {
        return CmsHotSpotsList::GetCmsHotSpotsList(list, site, version);
    }
    static void LogFailure(int sub, const ID&) { DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed, error code: %d", sub); }
    static bool MayApply(const CmsHotSpotsList& list) { return MayApplyRectifiedList(list.error_code); }
    // The site is the one the request was made for. It is passed along so that the hot spots are
    // stored under the same site they were fetched from.
    static void Apply(const CmsHotSpotsList& list, const ID& site, int) {
        CElementManagerInner::Instance().AddHotSpotsData(site, list.hot_spots);
    }
};

template <>
struct ListDownloadRow<CmsFavoritesList> : LogicalRowBase {
    static constexpr const char* kDescription = "Favorites";
    // CreateFavoritesFromRawData takes the version, so 0 must not stand in for it.
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsFavoritesList& list, const NoDownloadParam&, int version) {
        return CmsFavoritesList::GetCmsFavoritesList(list, version);
    }
    static void Apply(const CmsFavoritesList& list, const NoDownloadParam&, int version) {
        CFavoritesFactory::CreateFavoritesFromRawData(&list, version);
    }
};

template <>
struct ListDownloadRow<CmsAreaCustomFieldList> : LogicalRowBase {
    static constexpr const char* kDescription = "AreaCustomField";
    static constexpr bool kSynchCarriesVersion = true;
    static bool Request(CmsAreaCustomFieldList& list, const NoDownloadParam&, int version) {
        return CmsAreaCustomFieldList::GetAreaCustomFieldList(list, version);
    }
    static void Apply(const CmsAreaCustomFieldList& list, const NoDownloadParam&, int) {
        CAreaManager::Instance().SetAreaCustomFields(list.custom_field_list);
    }
};

}  // namespace details

// These definitions answer the extern template lines in the header, which keep other translation
// units from instantiating the classes themselves. A new kind needs its row above, an extern line
// there and an instantiation here; without the last, its users can fail to link.
template class CListDownloadResource<CmsCameraSerialList>;
template class CListDownloadResource<CmsViewList>;
template class CListDownloadResource<CmsViewGroupList>;
template class CListDownloadResource<CmsStationList>;
template class CListDownloadResource<CmsRemoteSiteResourceList>;
template class CListDownloadResource<CmsSystemResource>;
template class CListDownloadResource<CmsResourceInViewList>;
// Where a parameter type is named, it must be the one the row's Request, LogFailure and Apply
// accept. The kinds that name none use the template's default.
template class CListDownloadResource<CmsIconList, std::vector<std::string>>;
template class CListDownloadResource<CmsEmapList, EmapRequestParam>;
template class CListDownloadResource<CmsHotSpotsList, ID>;
template class CListDownloadResource<CmsFavoritesList>;
template class CListDownloadResource<CmsAreaCustomFieldList>;

}  // namespace Inventory
