// CThirdPartyElement: construction, the kind pattern with the area counts,
// and the external platform's operations.

#include "Resource/Entity/Logical/ThirdPartyElement.h"

#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Material/MaterialManager.h"

namespace Inventory {

namespace details {
namespace {

// These elements have no device; the record's site is kept so that the
// element is filed under its own site.
EncodeDeviceAttribute NoDevice(const EncodeDeviceAttribute& parsed) {
    EncodeDeviceAttribute none;
    none.workstation_id = parsed.workstation_id;
    return none;
}

}  // namespace
}  // namespace details

CThirdPartyElement::CThirdPartyElement(const ThirdPartyElementStruct& record)
    : CElementKind(record.element_attribute, details::NoDevice(record.device_attribute)),
      m_thirdParty(record.third_party_attribute) {}

CThirdPartyElement::~CThirdPartyElement() { RevokeNotices(); }

details::ElementCountChanges CThirdPartyElement::OnlineCountChange(bool online) {
    ElementCount change;
    change.online_num = online ? 1 : -1;
    change.total_num = 0;
    return {{comm_method::RESOURCE_THIRD_PARTY_ELEMENT, change}};
}

void CThirdPartyElement::SetOnlineStatus(bool online) {
    if (!StoreOnlineFlag(online)) {
        return;
    }
    const Wren::Base::CScopedRefptr<CArea> area = GetArea();
    if (area) {
        area->SetElementCount(OnlineCountChange(online), true);
    }
    PostState(online ? kRules.online_state : kRules.offline_state);
    SendRecord(ResourceData::IResourceObserver::ONLINE_STATE_CHANGED, std::string(),
               OnlineStatusNumber(online, false));
}

bool CThirdPartyElement::SetBasicInfor(const ThirdPartyElementStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    SetNickName(attr.name);
    SetOnlineStatus(attr.b_online);
    TakeRecordParts(attr, details::NoDevice(record.device_attribute),
                    [this, &record] { m_thirdParty.Replace(record.third_party_attribute); });
    return true;
}

ThirdPartyOperationList CThirdPartyElement::GetOperations() const {
    ThirdPartyOperationList operations;
    details::AppendWrappedCopies(m_thirdParty.Get()->operations, operations);
    return operations;
}

std::string CThirdPartyElement::GetElementMaterialTypeName() const {
    return m_thirdParty.Read(&ThirdPartyAttributeStruct::type_name);
}

bool CThirdPartyElement::IsElementMaterialTypeDefault() const {
    return details::IsIconOfTypeDefault(CMaterialManager::Instance(), GetElementMaterialTypeName());
}

}  // namespace Inventory
