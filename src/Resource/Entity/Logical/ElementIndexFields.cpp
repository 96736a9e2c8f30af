// The element's fields its index keys are made of, each record read once.

#include "Resource/Entity/Logical/Element.h"

namespace Inventory {

CElement::IndexFieldsStruct CElement::GetIndexFields() const {
    // Every field is a number, so each record is read in place, without a
    // snapshot's reference count.
    IndexFieldsStruct fields{};
    PeekDeviceKey([&fields](const DeviceKeyInElement& key) {
        fields.site = key.workstation_id;
        fields.device = key.device_id;
    });
    m_attributes.Peek([&fields](const details::HeldElementAttributeStruct& attr) {
        fields.type = attr.element_type;
        fields.channel_no = attr.channel_no;
        fields.channel_id = attr.channel_id;
        fields.remote_channel_id = attr.remote_channel_id;
        fields.opcal_no = attr.opcal_no;
    });
    return fields;
}

}  // namespace Inventory
