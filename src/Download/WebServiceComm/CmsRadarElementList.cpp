#include "Download/WebServiceComm/CmsRadarElementList.h"

#include <memory>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/ListedElementPages.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

namespace {

ListedRecordKind<CmsRadar> RadarRecords(MissingCameraSet& missing) {
    ListedRecordKind<CmsRadar> kind;
    kind.expected = comm_method::RESOURCE_RADAR;
    kind.function = "ParseRawRadarElementData";
    kind.read_part = [](CmsRadar& radar, const Wirelink::CJsonObjectView& at) {
        // The arming state stays on the central layout for remote radars too.
        radar.radar_attribute.guard_status =
            static_cast<RadarStatus::ArmingStatus>(at.Int("Device/ChannelInfo/ArmingStatus", -1));
    };
    kind.missing = &missing;
    return kind;
}

}  // namespace

bool ParseRawRadarElementData(CmsRadarElementList& list, const std::string& raw, std::set<ID>& missing) {
    return CListedElementPages<CmsRadarElementList, CmsRadar>(RadarRecords(missing)).Parse(list, raw);
}

}  // namespace details

bool CmsRadarElementList::GetCmsRadarElementList(CmsRadarElementList& list, const ElementRequest& request) {
    MissingCameraSet missing;
    details::CListedElementPages<CmsRadarElementList, CmsRadar> pages(details::RadarRecords(missing));
    details::ElementListKind<CmsRadarElementList> kind;
    kind.function = "GetCmsRadarElementList";
    kind.request = "CmsRadarElementList::GetCmsRadarElementList";
    kind.noun = "radar";
    kind.texts = details::UnheadedListTexts();
    kind.element_type = comm_method::RESOURCE_RADAR;
    // A page without "TotalNum" ends the paging.
    kind.comparison = details::TotalComparison::kSigned;
    pages.Into(kind);
    if (!details::RunElementListRequest(list, request, kind)) {
        return false;
    }
    // A failed camera request leaves camera_list as it was and the radars
    // usable: the cameras come with the next download that names them.
    details::FetchMissingRelatedCameras(missing, list.camera_list);
    return GetCmsRadarDetails(list);
}

}  // namespace Inventory
