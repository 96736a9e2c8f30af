// CArea: how notices and resource-update records leave an area.

#include <memory>
#include <string>

#include "Resource/Entity/Logical/Area.h"
#include "Resource/ResourceSynchronization/ResourceObserver.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

// {"IsChildNumChanged":1}: what a replaced record tells the plug-ins.
const std::string& ChildNumChangedText() {
    static const std::string text = [] {
        Wirelink::CRapidJsonProto document;
        document.set_v("/IsChildNumChanged", 1);
        return document.get_str(Wirelink::CRapidJsonProto::kCompact);
    }();
    return text;
}

struct ElementNoticeStates {
    comm_method::ResourceType type;
    AreaObserverParam::State added;
    AreaObserverParam::State removed;
};

// The notice states of the element types; every type not listed is told as
// an other element.
constexpr ElementNoticeStates kElementNoticeStates[] = {
    {comm_method::RESOURCE_CAMERA, AreaObserverParam::CAMERA_ADD, AreaObserverParam::CAMERA_DELETE},
    {comm_method::RESOURCE_DOOR, AreaObserverParam::DOOR_ADD, AreaObserverParam::DOOR_DELETE},
    {comm_method::RESOURCE_ALARM_INPUT, AreaObserverParam::ALARM_INPUT_ADD, AreaObserverParam::ALARM_INPUT_DELETE},
    {comm_method::RESOURCE_ELEVATOR, AreaObserverParam::ELEVATOR_ADD, AreaObserverParam::ELEVATOR_DELETE},
    {comm_method::RESOURCE_RADAR, AreaObserverParam::RADAR_ADD, AreaObserverParam::RADAR_DELETE},
    {comm_method::RESOURCE_EMAP, AreaObserverParam::EMAP_ADD, AreaObserverParam::EMAP_DELETE},
    {comm_method::RESOURCE_THIRD_PARTY_ELEMENT, AreaObserverParam::EXTERNAL_ELEMENT_ADD,
     AreaObserverParam::EXTERNAL_ELEMENT_DELETE},
};

AreaObserverParam::State NoticeStateOf(comm_method::ResourceType type, bool added) {
    for (const ElementNoticeStates& states : kElementNoticeStates) {
        if (states.type == type) {
            return added ? states.added : states.removed;
        }
    }
    return added ? AreaObserverParam::OTHER_ELEMENT_ADD : AreaObserverParam::OTHER_ELEMENT_DELETE;
}

}  // namespace
}  // namespace details

void CArea::PostNotice(const AreaObserverParam& notice) {
    AddToNotifyQueue(std::make_shared<CAreaObserverParam>(notice));
}

void CArea::SendResourceRecord(std::int32_t change, const std::string& name, const std::string& child,
                               std::int32_t childType, const std::string& otherInfo) const {
    ResourceData::IResourceObserver::Param record;
    record.id = std::to_string(GetID());
    record.enum_state = change;
    record.name = name;
    record.child_id = child;
    record.child_type = childType;
    record.other_change_info = otherInfo;
    CResourceUpdateManager::Instance().UpdateResourceInfo(record, comm_method::RESOURCE_AREA);
}

void CArea::TellChildAdded(ID child) {
    PostNotice(AreaObserverParam(GetID(), AreaObserverParam::CHILD_AREA_ADD, child));
    SendResourceRecord(ResourceData::IResourceObserver::CHILD_ADDED, std::string(), std::to_string(child),
                       comm_method::RESOURCE_AREA, std::string());
}

void CArea::TellChildRemoved(ID child) {
    PostNotice(AreaObserverParam(GetID(), AreaObserverParam::CHILD_AREA_DELETE, child));
    SendResourceRecord(ResourceData::IResourceObserver::CHILD_REMOVED, std::string(), std::to_string(child),
                       comm_method::RESOURCE_AREA, std::string());
}

void CArea::TellInfoChanged() {
    PostNotice(AreaObserverParam(GetID(), AreaObserverParam::AREA_INFO_CHANGE));
    SendResourceRecord(ResourceData::IResourceObserver::OTHER_CHANGE, std::string(), std::string(),
                       comm_method::RESOURCE_CAMERA, details::ChildNumChangedText());
}

void CArea::TellElement(ID id, comm_method::ResourceType type, bool added) {
    AreaObserverParam notice(GetID(), details::NoticeStateOf(type, added), id);
    notice.id_chlid_Type = type;
    PostNotice(notice);
    SendResourceRecord(added ? ResourceData::IResourceObserver::CHILD_ADDED
                             : ResourceData::IResourceObserver::CHILD_REMOVED,
                       std::string(), std::to_string(id), type, std::string());
}

}  // namespace Inventory
