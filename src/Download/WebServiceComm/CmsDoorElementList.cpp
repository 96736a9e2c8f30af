#include "Download/WebServiceComm/CmsDoorElementList.h"

#include <memory>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

// The door's state lives on its channel, its access-control device's
// sub-category on its device; both move for an element of a remote site.
struct DoorBasesStruct {
    std::string channel;
    std::string device;
};

DoorBasesStruct DoorBases(const std::string& p, ID site) {
    if (site == kHostWorkstationID) {
        return {p + "Device/ChannelInfo/", p + "Device/DeviceInfo/BaseInfo/"};
    }
    return {p + "RsmChannel/", p + "RsmDevice/"};
}

std::vector<std::int32_t> SplitIntegers(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    std::vector<std::int32_t> values;
    Wren::Base::StringUtil::String2Array(doc.get_string(path, ""), ',', values);
    return values;
}

void ReadDoorPart(DoorStruct& door, Wirelink::CRapidJsonProto& doc, const std::string& p) {
    const DoorBasesStruct bases = DoorBases(p, door.device_attribute.workstation_id);
    const std::string& c = bases.channel;
    DoorAttributeStruct& part = door.door_attribute;
    part.access_point_ability = SplitIntegers(doc, p + "AbilityExtend/DoorControl");
    part.door_status_show_type = SplitIntegers(doc, p + "AbilityExtend/DoorStatusDiaplay");
    part.b_magnet_state = doc.get_int(c + "Status/MagnetState", -1) == 1;
    part.b_lock_state = doc.get_int(c + "Status/LockState", -1) == 1;
    part.policy_state = doc.get_int(c + "Status/PolicyState", -1);
    part.policy_state_in = doc.get_int(c + "Status/PolicyStateIn", -1);
    part.policy_state_out = doc.get_int(c + "Status/PolicyStateOut", -1);
    part.access_control_device_type =
        static_cast<AccessControlDeviceType>(doc.get_int(bases.device + "DeviceSubCategory", -1));
    part.support_preview_card_reader = SplitIntegers(doc, c + "SupportPreviewCardReaderList");
}

}  // namespace

bool ForEachListedElement(const std::string& raw, Wren::Base::Error::ErrorCode& error, std::uint32_t& total,
                          const ListedElementFn& element) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(error, doc);
    if (!IsServerSuccess(error)) {
        return false;
    }
    const int count = doc->get_count(kElementArrayPath);
    total = static_cast<std::uint32_t>(doc->get_int(kElementTotalPath, -1));
    for (int i = 1; i <= count; ++i) {
        element(doc, ArrayItemPrefix(kElementArrayPath, i));
    }
    return true;
}

bool ReadListedElement(EncodeDeviceAttribute& device, ElementAttributeStruct& element, std::int32_t& method,
                       const std::shared_ptr<Wirelink::CRapidJsonProto>& doc, const std::string& prefix,
                       comm_method::ResourceType expected, const char* function) {
    XmlElementAttribute(device, element, doc, prefix);
    method = doc->get_int(prefix + "Method", RECORD_METHOD_ADD);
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

bool ParseRawDoorElementData(CmsDoorElementList& list, const std::string& raw, std::set<ID>& missing) {
    return ForEachListedElement(raw, list.error_code, list.total_num, [&](const auto& doc, const std::string& p) {
        DoorStruct door;
        if (!ReadListedElement(door.device_attribute, door.element_attribute, door.method, doc, p,
                               comm_method::RESOURCE_DOOR, "ParseRawDoorElementData")) {
            return;
        }
        ReadDoorPart(door, *doc, p);
        CollectMissingRelatedCameras(door.element_attribute, missing);
        list.element_list.push_back(std::move(door));
    });
}

}  // namespace details

bool CmsDoorElementList::GetCmsDoorElementList(CmsDoorElementList& list, const ElementRequest& request) {
    MissingCameraSet missing;
    details::ElementListKind<CmsDoorElementList> kind;
    kind.function = "GetCmsDoorElementList";
    kind.request = "CmsDoorElementList::GetCmsDoorElementList";
    kind.noun = "door";
    kind.texts = details::UnheadedListTexts();
    kind.element_type = comm_method::RESOURCE_DOOR;
    kind.comparison = details::TotalComparison::kUnsigned;
    kind.parse = [&missing](CmsDoorElementList& l, const std::string& raw, std::int32_t& total) {
        const bool parsed = details::ParseRawDoorElementData(l, raw, missing);
        total = static_cast<std::int32_t>(l.total_num);
        return parsed;
    };
    if (!details::RunElementListRequest(list, request, kind)) {
        return false;
    }
    // A failed camera request leaves camera_list empty and the doors usable:
    // the cameras come with the next download that names them.
    details::FetchMissingRelatedCameras(missing, list.camera_list);
    return true;
}

}  // namespace Inventory
