#pragma once
// Deploy-control groups: named groups of cameras that the video-focus service
// keeps for control tracking, downloaded as resource type 32101.
//
// A CDeployControlGroup keeps its own copy of the downloaded description.
// The download thread replaces that copy (ModifyInfo) while other plug-ins
// read it, so the copy is held as an immutable record swapped under a short
// lock: a reader always sees one whole description, the old or the new.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

struct DeployControlGroupStruct {
    ID group_id = INVALID_ID;         // "ID"
    std::string name;                 // "Name"
    std::int32_t group_type = -1;     // "GroupType"
    std::int32_t status = -1;         // "Status"
    std::set<ID> camera_element_ids;  // "CameraElementList/Element[j]/ElementID"
    std::int32_t method = 0;          // "Method": 0 add, 1 modify, 2 delete
};

class CDeployControlGroup : public Keystone::CEntity {
public:
    // The entity id is the record's group id.
    explicit CDeployControlGroup(const DeployControlGroupStruct& record);

    // Replaces the kept description by a copy of `record`; the entity id
    // stays. Always true.
    bool ModifyInfo(const DeployControlGroupStruct& record);

    ID GetGroupID() const;
    std::string GetName() const;
    // Replaces the content of `cameras` by the group's camera element ids.
    void GetCameraID(std::set<ID>& cameras) const;
    int GetType() const;

protected:
    ~CDeployControlGroup() override;

private:
    std::shared_ptr<const DeployControlGroupStruct> Info() const;

    mutable std::mutex m_mutex;  // guards the pointer, not the record
    std::shared_ptr<const DeployControlGroupStruct> m_info;
};

}  // namespace Inventory
