#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"

#include <algorithm>
#include <set>
#include <utility>

#include <boost/thread/locks.hpp>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"

namespace Inventory {

namespace details {
namespace {

// Hands each entity to a delayed destroy task on the notification loop.
template <typename List>
void ReleaseLate(List& entities) {
    for (auto& entity : entities) {
        if (entity) {
            Keystone::PostDestroyEntity(std::move(entity));
        }
    }
}

}  // namespace
}  // namespace details

void CAboutToDeleteManager::UninitManager() {
    std::map<std::int32_t, EntityList> released;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_pendingMutex);
        released.swap(m_pending);
    }
    for (auto& pending : released) {
        details::ReleaseLate(pending.second);
    }
}

void CAboutToDeleteManager::ReplacePending(std::int32_t type, EntityList elements) {
    const std::set<const Keystone::CEntity*> stillPending = [&elements] {
        std::set<const Keystone::CEntity*> entities;
        for (const auto& element : elements) {
            entities.insert(element.get());
        }
        return entities;
    }();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_pendingMutex);
        m_pending[type].swap(elements);
    }
    // `elements` now holds the former list. What is still pending keeps its
    // reference in the new list; the rest goes late.
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [&stillPending](const auto& element) { return stillPending.count(element.get()) > 0; }),
                   elements.end());
    details::ReleaseLate(elements);
}

template <typename Kind>
void CAboutToDeleteManager::ReplacePendingOf(std::int32_t type, const ElementList<Kind>& elements) {
    ReplacePending(type, EntityList(elements.begin(), elements.end()));
}

void CAboutToDeleteManager::AddAboutToDeleteCameraElements(const ElementList<CCameraElement>& elements) {
    ReplacePendingOf(comm_method::RESOURCE_CAMERA, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteAlarmInputElements(const ElementList<CAlarmInputElement>& elements) {
    ReplacePendingOf(comm_method::RESOURCE_ALARM_INPUT, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteDoorElements(const ElementList<CDoorElement>& elements) {
    ReplacePendingOf(comm_method::RESOURCE_DOOR, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteRadarElements(const ElementList<CRadarElement>& elements) {
    ReplacePendingOf(comm_method::RESOURCE_RADAR, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteElevatorElements(const ElementList<CElevatorElement>& elements) {
    ReplacePendingOf(comm_method::RESOURCE_ELEVATOR, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteThirdPartyElements(const ElementList<CThirdPartyElement>& elements) {
    ReplacePendingOf(comm_method::RESOURCE_THIRD_PARTY_ELEMENT, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteOtherElements(comm_method::ResourceType type,
                                                          const ElementList<COtherElement>& elements) {
    ReplacePendingOf(type, elements);
}

std::size_t CAboutToDeleteManager::PendingCount(comm_method::ResourceType type) const {
    boost::shared_lock<boost::shared_mutex> lock(m_pendingMutex);
    const auto found = m_pending.find(type);
    return found == m_pending.end() ? 0 : found->second.size();
}

void CAboutToDeleteManager::RegisterResourceDelete(DeleteCallback callback, void* user) {
    if (user == nullptr) {
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_callbackMutex);
    if (callback != nullptr) {
        m_callbacks[user] = callback;
    } else {
        m_callbacks.erase(user);
    }
}

void CAboutToDeleteManager::ClearRegisterResourceDelete() {
    boost::unique_lock<boost::shared_mutex> lock(m_callbackMutex);
    m_callbacks.clear();
}

std::size_t CAboutToDeleteManager::RegisteredCallbackCount() const {
    boost::shared_lock<boost::shared_mutex> lock(m_callbackMutex);
    return m_callbacks.size();
}

}  // namespace Inventory
