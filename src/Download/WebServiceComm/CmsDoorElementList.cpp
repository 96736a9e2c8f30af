#include "Download/WebServiceComm/CmsDoorElementList.h"

#include <memory>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/ListedElementPages.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

template <typename Source, typename Key>
std::vector<std::int32_t> SplitIntegers(const Source& at, Key key) {
    std::vector<std::int32_t> values;
    std::string spare;
    Wren::Base::StringUtil::String2Array(at.StringView(key, spare), ',', values);
    return values;
}

// The door's own members of the element, of its channel part and of the
// channel's status (see CJsonMembers).
enum DoorKey : std::size_t {
    kCentralChannel, kRemoteChannel, kDoorControl, kDoorStatusDisplay, kCentralSubCategory, kRemoteSubCategory,
};
const Wirelink::CJsonKeys kDoorKeys = {"Device/ChannelInfo",
                                       "RsmChannel",
                                       "AbilityExtend/DoorControl",
                                       "AbilityExtend/DoorStatusDiaplay",
                                       "Device/DeviceInfo/BaseInfo/DeviceSubCategory",
                                       "RsmDevice/DeviceSubCategory"};
enum StatusKey : std::size_t { kMagnetState, kLockState, kPolicyState, kPolicyStateIn, kPolicyStateOut };
const Wirelink::CJsonKeys kStatusKeys = {"MagnetState", "LockState", "PolicyState", "PolicyStateIn",
                                         "PolicyStateOut"};

// The door's state lives on its channel, its access-control device's
// sub-category on its device; both move for an element of a remote site.
void ReadDoorPart(DoorStruct& door, const Wirelink::CJsonObjectView& at) {
    const bool central = door.device_attribute.workstation_id == kHostWorkstationID;
    const Wirelink::CJsonMembers d(at, kDoorKeys);
    const Wirelink::CJsonObjectView c = d.Child(central ? kCentralChannel : kRemoteChannel);
    const Wirelink::CJsonObjectView statusView = c.Child("Status");
    const Wirelink::CJsonMembers status(statusView, kStatusKeys);
    DoorAttributeStruct& part = door.door_attribute;
    part.access_point_ability = SplitIntegers(d, kDoorControl);
    part.door_status_show_type = SplitIntegers(d, kDoorStatusDisplay);
    part.b_magnet_state = status.Int(kMagnetState, -1) == 1;
    part.b_lock_state = status.Int(kLockState, -1) == 1;
    part.policy_state = status.Int(kPolicyState, -1);
    part.policy_state_in = status.Int(kPolicyStateIn, -1);
    part.policy_state_out = status.Int(kPolicyStateOut, -1);
    part.access_control_device_type =
        static_cast<AccessControlDeviceType>(d.Int(central ? kCentralSubCategory : kRemoteSubCategory, -1));
    part.support_preview_card_reader = SplitIntegers(c, std::string_view("SupportPreviewCardReaderList"));
}

}  // namespace

bool ReadListedElement(EncodeDeviceAttribute& device, ElementAttributeStruct& element, std::int32_t& method,
                       const Wirelink::CJsonObjectView& at, comm_method::ResourceType expected,
                       const char* function) {
    XmlElementAttribute(device, element, at);
    method = at.Int("Method", RECORD_METHOD_ADD);
    return AcceptElementType(expected, element.element_type, method, function);
}

void CollectMissingRelatedCameras(const ElementAttributeStruct& element, MissingCameraSet& missing) {
    const auto cameras = element.related_elements.find(comm_method::RESOURCE_CAMERA);
    if (cameras == element.related_elements.end()) {
        return;
    }
    for (const unsigned int id : cameras->second) {
        if (missing.count(id) == 0 && !CWorkStationManager::Instance().FindCameraElementByID(id)) {
            missing.insert(id);
        }
    }
}

bool FetchMissingRelatedCameras(const MissingCameraSet& missing, std::vector<CameraStruct>& cameras) {
    if (missing.empty()) {
        return true;
    }
    ElementRequest byId;
    byId.extra_request_type = EXTRA_REQUEST_ELEMENT_IDS;
    byId.extra_ids = missing;
    CmsCameraElementList fetched;
    if (!CmsCameraElementList::GetCmsCameraElementList(fetched, byId)) {
        return false;
    }
    cameras = std::move(fetched.element_list);
    return true;
}

namespace {

ListedRecordKind<DoorStruct> DoorRecords(MissingCameraSet& missing) {
    ListedRecordKind<DoorStruct> kind;
    kind.expected = comm_method::RESOURCE_DOOR;
    kind.function = "ParseRawDoorElementData";
    kind.read_part = &ReadDoorPart;
    kind.missing = &missing;
    return kind;
}

}  // namespace

bool ParseRawDoorElementData(CmsDoorElementList& list, const std::string& raw, std::set<ID>& missing) {
    return CListedElementPages<CmsDoorElementList, DoorStruct>(DoorRecords(missing)).Parse(list, raw);
}

}  // namespace details

bool CmsDoorElementList::GetCmsDoorElementList(CmsDoorElementList& list, const ElementRequest& request) {
    MissingCameraSet missing;
    details::CListedElementPages<CmsDoorElementList, DoorStruct> pages(details::DoorRecords(missing));
    details::ElementListKind<CmsDoorElementList> kind;
    kind.function = "GetCmsDoorElementList";
    kind.request = "CmsDoorElementList::GetCmsDoorElementList";
    kind.noun = "door";
    kind.texts = details::UnheadedListTexts();
    kind.element_type = comm_method::RESOURCE_DOOR;
    kind.comparison = details::TotalComparison::kUnsigned;
    // Each page is read with its answer and completed while the next one is asked for.
    pages.Into(kind);
    if (!details::RunElementListRequest(list, request, kind)) {
        return false;
    }
    // A failed camera request leaves camera_list empty and the doors usable:
    // the cameras come with the next download that names them.
    details::FetchMissingRelatedCameras(missing, list.camera_list);
    return true;
}

}  // namespace Inventory
