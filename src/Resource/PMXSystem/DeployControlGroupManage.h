#pragma once
// CDeployControlGroupManage: the deploy-control groups of the central site.
// UninitManager, at stop, empties them.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeployControlGroupManage : public Wren::Base::CSingleton<CDeployControlGroupManage> {
public:
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CDeployControlGroupManage>;
    CDeployControlGroupManage() = default;
    virtual ~CDeployControlGroupManage() = default;
};

}  // namespace Inventory
