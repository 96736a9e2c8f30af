#include "Resource/User/PmxUserManager.h"

#include <boost/thread/locks.hpp>

#include "Keystone/ThreadPoolForFastTask.h"

namespace Inventory {

CPmxUserManager::CPmxUserManager() : m_data(std::make_shared<PmxUserManagerData>()) {}

CPmxUserManager::~CPmxUserManager() {
    WaitForPendingNotices();
    RevokeNotices();
}

bool CPmxUserManager::StartDownLoadPmxUser() {
    SetDownloaded(false);
    SetPmxUsers({});
    Keystone::CThreadPoolForFastTask::Instance().PostTask(std::make_shared<CPmxUserDownTask>(PmxUserParam{}));
    return true;
}

void CPmxUserManager::GetPmxUsers(PmxUserList& out) const {
    boost::shared_lock<boost::shared_mutex> lock(m_data->users_mutex);
    out = m_data->users;
}

void CPmxUserManager::SetPmxUsers(const PmxUserList& users) {
    boost::unique_lock<boost::shared_mutex> lock(m_data->users_mutex);
    m_data->users = users;
}

void CPmxUserManager::NotifyObservers(int state, int subSystem, int mainError, int subError) {
    AddToNotifyQueue(std::make_shared<CIPmxUserObserverParam>(
        IPmxUserObserverParam(state, subSystem, mainError, subError)));
}

void CPmxUserManager::NotifyObserversEIT(const IPmxUserObserver::Param& param) {
    Notify(&IPmxUserObserver::UpdatePmxUserState, param);
}

}  // namespace Inventory
