#pragma once
// The other element's records: the downloaded record of the element types
// without a class of their own, and the other element's notices with the
// interface through which other plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// The part of an other element's record that is its own; kept, not read here.
struct OtherElementAttributeStruct {
    unsigned int value = 0;
};

// One element of a type without a class of its own (its element type tells
// which), as the server describes it.
struct OtherElementStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    OtherElementAttributeStruct other_element_attribute;
    std::int32_t method = 0;  // 0 add, 1 modify, 2 delete
};

// What an other element's notice reports. The numbers are part of the
// interface with the other plug-ins.
struct OtherElementObserverStates {
    enum State : std::int32_t {
        OTHER_ELEMENT_ONLINE = 0,
        OTHER_ELEMENT_OFFLINE = 1,
        NAME_CHANGED = 2,  // strName: the new name
        RELATED_CAMERA_CHANGED = 3,
    };
};

// One notice of an other element; a notice fills only the fields its state
// needs.
struct OtherElementObserverParam : OtherElementObserverStates {
    ID id = INVALID_ID;  // the element id
    State enumState = static_cast<State>(0);
    std::string strName;
};

class COtherElementObserverParam : public CWrapperRecord<OtherElementObserverParam>,
                                   public OtherElementObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class COtherElementObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<COtherElementObserverParam>;

    virtual void UpdateOtherElementState(const Param& param) = 0;

protected:
    ~COtherElementObserver() = default;
};

}  // namespace Inventory
