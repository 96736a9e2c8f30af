#include "Download/WebServiceComm/CmsRadarElementList.h"

#include <memory>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

bool ParseRawRadarElementData(CmsRadarElementList& list, const std::string& raw, std::set<ID>& missing) {
    return ForEachListedElement(raw, list.error_code, list.total_num, [&](const Wirelink::CJsonObjectView& at) {
        CmsRadar radar;
        if (!ReadListedElement(radar.device_attribute, radar.element_attribute, radar.method, at,
                               comm_method::RESOURCE_RADAR, "ParseRawRadarElementData")) {
            return;
        }
        // The arming state stays on the central layout for remote radars too.
        radar.radar_attribute.guard_status =
            static_cast<RadarStatus::ArmingStatus>(at.Int("Device/ChannelInfo/ArmingStatus", -1));
        CollectMissingRelatedCameras(radar.element_attribute, missing);
        list.element_list.push_back(std::move(radar));
    });
}

}  // namespace details

bool CmsRadarElementList::GetCmsRadarElementList(CmsRadarElementList& list, const ElementRequest& request) {
    MissingCameraSet missing;
    details::ElementListKind<CmsRadarElementList> kind;
    kind.function = "GetCmsRadarElementList";
    kind.request = "CmsRadarElementList::GetCmsRadarElementList";
    kind.noun = "radar";
    kind.texts = details::UnheadedListTexts();
    kind.element_type = comm_method::RESOURCE_RADAR;
    // A page without "TotalNum" ends the paging.
    kind.comparison = details::TotalComparison::kSigned;
    kind.parse = [&missing](CmsRadarElementList& l, const std::string& raw, std::int32_t& total) {
        const bool parsed = details::ParseRawRadarElementData(l, raw, missing);
        total = static_cast<std::int32_t>(l.total_num);
        return parsed;
    };
    if (!details::RunElementListRequest(list, request, kind)) {
        return false;
    }
    // A failed camera request leaves camera_list as it was and the radars
    // usable: the cameras come with the next download that names them.
    details::FetchMissingRelatedCameras(missing, list.camera_list);
    return GetCmsRadarDetails(list);
}

}  // namespace Inventory
