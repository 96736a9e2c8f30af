// The element's fields its index keys are made of, each record read once.

#include "Resource/Entity/Logical/Element.h"

namespace Inventory {

CElement::IndexFieldsStruct CElement::GetIndexFields() const {
    const std::shared_ptr<const DeviceKeyInElement> key = DeviceKey();
    const std::shared_ptr<const details::HeldElementAttributeStruct> attr = Attributes();
    return {key->workstation_id, key->device_id,        attr->element_type,     attr->channel_no,
            attr->channel_id,    attr->remote_channel_id, attr->opcal_no};
}

}  // namespace Inventory
