#pragma once
// CMaterialManager: the icons of the resource types. UninitManager, at stop,
// releases every icon and empties the store.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CMaterialManager : public Wren::Base::CSingleton<CMaterialManager> {
public:
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CMaterialManager>;
    CMaterialManager() = default;
    virtual ~CMaterialManager() = default;
};

}  // namespace Inventory
