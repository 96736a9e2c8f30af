// COtherElement: the kind's shared changes, on the element's own type.

#include "Resource/Entity/Logical/OtherElement.h"

namespace Inventory {

COtherElement::COtherElement(const EncodeDeviceAttribute& device, const ElementAttributeStruct& attr,
                             const OtherElementAttributeStruct& other, unsigned int /*areaId*/)
    : CElementKind(attr, device), m_other(other) {}

COtherElement::~COtherElement() {
    // A notice being delivered still reads this element: wait for it, and
    // revoke the queued ones, before anything of the element goes.
    RevokeNotices();
}

bool COtherElement::SetNickName(const std::string& name) { return RenameAndTell(name); }

bool COtherElement::SetOnlineStatus(bool online) { return SetOnlineAndTell(online); }

void COtherElement::SetRelatedCamera(const std::vector<ID>& cameras) { SetRelatedCamerasAndTell(cameras); }

void COtherElement::SetBasicInfor(const OtherElementStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    SetNickName(attr.name);
    SetOnlineStatus(attr.b_online);
    SetRelatedCamera(RelatedCamerasOf(attr));
    TakeRecordParts(attr, record.device_attribute,
                    [this, &record] { m_other.Replace(record.other_element_attribute); });
}

}  // namespace Inventory
