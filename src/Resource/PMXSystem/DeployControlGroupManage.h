#pragma once
// CDeployControlGroupManage: the deploy-control groups of the central site,
// by group id. The download engine adds, replaces and removes groups
// (CDeployControlGroupFactory); other plug-ins find a group by its id or by
// one of its cameras. Nothing is announced. UninitManager, at stop, empties
// the store.
//
// A group handed out stays valid while its holder keeps the reference, also
// after the store has dropped it.

#include <cstddef>
#include <memory>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/VideoResource/DeployControlGroup/DeployControlGroup.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct DeployControlGroupManageData;

class CDeployControlGroupManage : public Wren::Base::CSingleton<CDeployControlGroupManage> {
public:
    using GroupRef = Wren::Base::CScopedRefptr<CDeployControlGroup>;

    void InitManager();
    // Forgets every group.
    void UninitManager();

    // Stores a new group made from `record` under its group id; a group
    // already stored under that id is replaced.
    void AddDeployControlGroup(const DeployControlGroupStruct& record);
    // Removes the group of that id, if any. Always true.
    bool DeleteDeployControlGroup(ID groupId);
    // The group of that id, or an empty reference.
    GroupRef FindDeployControlGroupByID(ID groupId) const;
    // The group with the smallest id that holds the camera, or an empty
    // reference.
    GroupRef FindDeployControlGroupByCameraID(ID cameraId) const;
    // How many groups are held.
    std::size_t Count() const;

private:
    friend class Wren::Base::CSingleton<CDeployControlGroupManage>;
    CDeployControlGroupManage();
    virtual ~CDeployControlGroupManage();

    std::shared_ptr<DeployControlGroupManageData> m_data;
};

}  // namespace Inventory
