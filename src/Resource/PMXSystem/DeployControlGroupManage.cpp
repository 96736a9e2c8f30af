#include "Resource/PMXSystem/DeployControlGroupManage.h"

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <map>
#include <set>

namespace Inventory {

struct DeployControlGroupManageData {
    std::map<ID, CDeployControlGroupManage::GroupRef> groups;  // one reference each
    mutable boost::shared_mutex mutex;
};

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

}  // namespace

CDeployControlGroupManage::CDeployControlGroupManage() : m_data(std::make_shared<DeployControlGroupManageData>()) {}

CDeployControlGroupManage::~CDeployControlGroupManage() = default;

void CDeployControlGroupManage::InitManager() {}

void CDeployControlGroupManage::UninitManager() {
    std::map<ID, GroupRef> dropped;
    {
        WriteLock lock(m_data->mutex);
        dropped.swap(m_data->groups);
    }
    // The groups are released here, outside the lock.
}

void CDeployControlGroupManage::AddDeployControlGroup(const DeployControlGroupStruct& record) {
    GroupRef group(new CDeployControlGroup(record));
    WriteLock lock(m_data->mutex);
    m_data->groups[record.group_id].swap(group);
    lock.unlock();  // a replaced group is released outside the lock
}

bool CDeployControlGroupManage::DeleteDeployControlGroup(ID groupId) {
    GroupRef dropped;
    WriteLock lock(m_data->mutex);
    const auto it = m_data->groups.find(groupId);
    if (it != m_data->groups.end()) {
        dropped.swap(it->second);
        m_data->groups.erase(it);
    }
    lock.unlock();
    return true;
}

CDeployControlGroupManage::GroupRef CDeployControlGroupManage::FindDeployControlGroupByID(ID groupId) const {
    ReadLock lock(m_data->mutex);
    const auto it = m_data->groups.find(groupId);
    return it != m_data->groups.end() ? it->second : GroupRef();
}

std::size_t CDeployControlGroupManage::Count() const {
    ReadLock lock(m_data->mutex);
    return m_data->groups.size();
}

CDeployControlGroupManage::GroupRef CDeployControlGroupManage::FindDeployControlGroupByCameraID(ID cameraId) const {
    ReadLock lock(m_data->mutex);
    std::set<ID> cameras;
    for (const auto& entry : m_data->groups) {
        entry.second->GetCameraID(cameras);
        if (cameras.count(cameraId) != 0) {
            return entry.second;
        }
    }
    return GroupRef();
}

}  // namespace Inventory
