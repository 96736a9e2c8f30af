#include "Resource/VideoResource/DeployControlGroup/DeployControlGroup.h"

namespace Inventory {

CDeployControlGroup::CDeployControlGroup(const DeployControlGroupStruct& record)
    : Keystone::CEntity(record.group_id), m_info(std::make_shared<const DeployControlGroupStruct>(record)) {}

CDeployControlGroup::~CDeployControlGroup() = default;

bool CDeployControlGroup::ModifyInfo(const DeployControlGroupStruct& record) {
    auto info = std::make_shared<const DeployControlGroupStruct>(record);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_info.swap(info);
    return true;  // the old copy goes when `info` does, outside the lock
}

std::shared_ptr<const DeployControlGroupStruct> CDeployControlGroup::Info() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_info;
}

ID CDeployControlGroup::GetGroupID() const { return Info()->group_id; }

std::string CDeployControlGroup::GetName() const { return Info()->name; }

void CDeployControlGroup::GetCameraID(std::set<ID>& cameras) const { cameras = Info()->camera_element_ids; }

int CDeployControlGroup::GetType() const { return Info()->group_type; }

}  // namespace Inventory
