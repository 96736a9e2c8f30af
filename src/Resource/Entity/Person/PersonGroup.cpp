#include "Resource/Entity/Person/PersonGroup.h"

namespace Inventory {

CPersonGroup::CPersonGroup(const PersonGroupInfor& infor)
    : Keystone::CEntity(infor.id), m_data(std::make_shared<PersonGroupData>(PersonGroupData{infor.name})) {}

CPersonGroup::~CPersonGroup() { RevokeNotices(); }

std::string CPersonGroup::GetName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_data->group_name;
}

void CPersonGroup::ModifyInfor(const PersonGroupInfor& infor) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_data->group_name == infor.name) {
        return;
    }
    m_data->group_name = infor.name;
    PersonGroupObserverParam notice;
    notice.id = GetID();
    notice.enumState = PersonGroupObserverStates::PERSON_GROUP_NAME_CHANGED;
    notice.strName = infor.name;
    // Queued under the lock, so that observers see the renames in order.
    AddToNotifyQueue(std::make_shared<CPersonGroupObserverParam>(notice));
}

void CPersonGroup::NotifyObserversEIT(const CPersonGroupObserver::Param& param) {
    Notify(&CPersonGroupObserver::UpdatePersonGroupState, param);
}

}  // namespace Inventory
