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

}  // namespace Inventory
