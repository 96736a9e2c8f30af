#pragma once
// The interface through which the other plug-ins receive the notices of the
// personnel-pool manager, on the notification loop, in the order the
// operations produced them. The notice record and its states are in
// PersonStruct.h.

#include <memory>

#include "Resource/Entity/Person/PersonStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

class CPersonnelPoolManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CPersonnelPoolManagerObserverParam>;
    virtual void UpdatePersonnelPoolManagerState(const Param& param) = 0;

protected:
    ~CPersonnelPoolManagerObserver() = default;
};

}  // namespace Inventory
