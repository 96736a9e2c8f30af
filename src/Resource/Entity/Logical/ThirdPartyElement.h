#pragma once
// CThirdPartyElement: an element of an external platform that the
// management server integrates (resource type 15000), with the platform's
// name, its type there and the operations the platform offers on it.
//
// It has no encoding device and no related cameras. Name and online changes
// follow the shared kind pattern (ElementKind.h) and are reported as
// resource-update records of type 15000; an online change also moves the
// online count (type 15000) of its host area and that area's ancestors.
//
// Threads: callers must not let changes to one element overlap; reads from
// any thread are safe, the records being held copy-on-write. The operation
// wrappers handed out are independent copies.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "Resource/Entity/Logical/ThirdPartyElementServices.h"
#include "Resource/Entity/Logical/ThirdPartyElementStruct.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

class CThirdPartyElement : public CElementKind<CThirdPartyElement, CThirdPartyElementObserver> {
    WREN_BASE_POOLED_ALLOCATION(CThirdPartyElement);

public:
    using Ref = Wren::Base::CScopedRefptr<CThirdPartyElement>;
    using State = ThirdPartyElementObserverStates::State;

    static constexpr ElementKindRules kRules{
        /*online_state*/ ThirdPartyElementObserverStates::ONLINE,
        /*offline_state*/ ThirdPartyElementObserverStates::OFFLINE,
        /*name_state*/ ThirdPartyElementObserverStates::NAME_CHANGED,
        /*related_camera_state*/ ElementKindRules::kNoState,
        /*rename_needs_alive*/ true,
        /*records*/ ElementKindRules::Records::kOfKindType,
        /*record_type*/ comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
        /*online_counts_related_cameras*/ false};
    static constexpr auto kObserverMethod = &CThirdPartyElementObserver::UpdateThirdPartyElementState;

    explicit CThirdPartyElement(const ThirdPartyElementStruct& record);
    ~CThirdPartyElement() override;

    // ---- The kind pattern -------------------------------------------------------
    bool SetNickName(const std::string& name) { return RenameAndTell(name); }
    // A changed flag is stored, the host area's online count moved by one,
    // the change noticed and its record (status 1 or 2) sent.
    void SetOnlineStatus(bool online);
    // Name and online state through their setters, then abilities, the
    // external-platform part and the element part replaced. Always true.
    bool SetBasicInfor(const ThirdPartyElementStruct& record);

    std::string GetThirdPartyElementName() const { return GetName(); }
    ID GetThirdPartyElementID() const { return GetID(); }

    // ---- The external platform --------------------------------------------------
    // New wrappers, each around its own copy of an operation.
    ThirdPartyOperationList GetOperations() const;
    std::string GetElementMaterialTypeName() const;
    // Whether the icon of the element's type is the default one; false when
    // the type has no icon.
    bool IsElementMaterialTypeDefault() const;

    // The change an online change makes to the host area's counts.
    static details::ElementCountChanges OnlineCountChange(bool online);

private:
    details::CGuardedRecord<ThirdPartyAttributeStruct> m_thirdParty;
};

}  // namespace Inventory
