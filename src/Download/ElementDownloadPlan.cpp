#include "Download/ElementDownloadPlan.h"

#include <memory>

#include "Download/DownloadElementObjects.h"

namespace Inventory {
namespace details {

ElementRequest WholeSiteElementRequest(ID site, comm_method::ResourceType type, int version) {
    ElementRequest request;
    request.element_type = type;
    request.extra_request_type = EXTRA_REQUEST_NONE;
    request.workstation_id = static_cast<std::int32_t>(site);
    request.area_id = -1;
    request.device_id = -1;
    request.is_depth_traversal = true;
    request.nVersion = version;
    request.page_index = -1;
    request.page_size = -1;
    return request;
}

bool IsElementCode(comm_method::ResourceType type) {
    if (type == comm_method::RESOURCE_OTHER_ELEMENT_2004 || type == comm_method::RESOURCE_THIRD_PARTY_ELEMENT) {
        return true;
    }
    return type >= 1000 && type <= 1999 && type != comm_method::RESOURCE_FAVORITES &&
           type != comm_method::RESOURCE_AREA_CUSTOM_FIELD;
}

void AppendElementDownloadObject(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                 comm_method::ResourceType code, const ElementRequest& request, bool allDownloadMode) {
    switch (code) {
        case comm_method::RESOURCE_CAMERA:
            if (allDownloadMode) {
                list.push_back(std::make_shared<CDownloadCameraElementResource>(owner, request));
            }
            return;
        case comm_method::RESOURCE_ALARM_INPUT:
            if (allDownloadMode) {
                list.push_back(std::make_shared<CDownloadAlarmInputResource>(owner, request));
            }
            return;
        case comm_method::RESOURCE_DOOR:
            list.push_back(std::make_shared<CDownloadDoorElementResource>(owner, request));
            return;
        case comm_method::RESOURCE_ELEVATOR:
            list.push_back(std::make_shared<CDownloadElevatorElementResource>(owner, request));
            return;
        case comm_method::RESOURCE_RADAR:
            list.push_back(std::make_shared<CDownloadRadarElementResource>(owner, request));
            return;
        case comm_method::RESOURCE_THIRD_PARTY_ELEMENT:
            list.push_back(std::make_shared<CDownloadThirdPartyElementResource>(owner, request));
            return;
        default: {
            ElementRequest ofCode = request;
            ofCode.element_type = code;
            list.push_back(std::make_shared<CDownloadOtherElementResource>(owner, ofCode));
            return;
        }
    }
}

}  // namespace details
}  // namespace Inventory
