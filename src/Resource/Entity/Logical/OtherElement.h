#pragma once
// COtherElement: a logical element of a type without a class of its own
// (1004, 1007, 1008, 1009 among them).
//
// It has the common element data (CElement), its related cameras and its
// observers only. Changes are noticed on the notification loop; renames,
// online changes and related cameras becoming (non-)empty are also handed as
// resource-update records, filed under the element's own type, to the
// registered plug-ins on the caller's thread, after the notice was queued.
// Its online records say 1 or 2 whether or not it has related cameras.
//
// Threads: callers must not let changes to one element overlap (the element
// store and the update tasks see to it); reads from any thread are safe, the
// records being held copy-on-write.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "Resource/Entity/Logical/OtherElementStruct.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

class COtherElement : public CElementKind<COtherElement, COtherElementObserver> {
    WREN_BASE_POOLED_ALLOCATION(COtherElement);

public:
    using Ref = Wren::Base::CScopedRefptr<COtherElement>;
    using State = OtherElementObserverStates::State;

    static constexpr ElementKindRules kRules{
        /*online_state*/ OtherElementObserverStates::OTHER_ELEMENT_ONLINE,
        /*offline_state*/ OtherElementObserverStates::OTHER_ELEMENT_OFFLINE,
        /*name_state*/ OtherElementObserverStates::NAME_CHANGED,
        /*related_camera_state*/ OtherElementObserverStates::RELATED_CAMERA_CHANGED,
        /*rename_needs_alive*/ true,
        /*records*/ ElementKindRules::Records::kOfElementType,
        /*record_type*/ comm_method::RESOURCE_NONE,
        /*online_counts_related_cameras*/ false};
    static constexpr auto kObserverMethod = &COtherElementObserver::UpdateOtherElementState;

    // The parts of an OtherElementStruct. `areaId`, the record's area id, is
    // not used: the element part carries the host area.
    COtherElement(const EncodeDeviceAttribute& device, const ElementAttributeStruct& attr,
                  const OtherElementAttributeStruct& other, unsigned int areaId);
    ~COtherElement() override;

    // False, with last error (20, 2), once the element has left the model;
    // true and nothing sent for the same name.
    bool SetNickName(const std::string& name);
    // False when unchanged.
    bool SetOnlineStatus(bool online);
    void SetRelatedCamera(const std::vector<ID>& cameras);
    // Applies a later record of the same element: name, online state and
    // related cameras through their setters (each judged against the data
    // still held), then abilities, device key, own part and element part.
    void SetBasicInfor(const OtherElementStruct& record);

    OtherElementAttributeStruct GetOtherElementAttribute() const { return *m_other.Get(); }

private:
    details::CGuardedRecord<OtherElementAttributeStruct> m_other;
};

}  // namespace Inventory
