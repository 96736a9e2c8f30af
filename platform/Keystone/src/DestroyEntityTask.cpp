#include "Keystone/DestroyEntityTask.h"

#include <atomic>
#include <memory>
#include <utility>

#include "WrenBase/MessageLoopForNotify.h"

namespace Keystone {

namespace {
std::atomic<std::uint32_t> g_delayMs{CDestroyEntityTask::kDefaultDelayMs};
}  // namespace

CDestroyEntityTask::CDestroyEntityTask(Wren::Base::CScopedRefptr<CEntity> entity) : m_entity(std::move(entity)) {}

CDestroyEntityTask::~CDestroyEntityTask() = default;

void CDestroyEntityTask::Exec() {
    if (!m_entity) {
        return;  // a task runs once; a second Exec has nothing left to do
    }
    m_entity->MarkNotAlive();
    m_entity.reset();
}

std::uint32_t CDestroyEntityTask::GetDelayMs() { return g_delayMs.load(std::memory_order_relaxed); }

void CDestroyEntityTask::SetDelayMs(std::uint32_t delayMs) { g_delayMs.store(delayMs, std::memory_order_relaxed); }

bool PostDestroyEntity(Wren::Base::CScopedRefptr<CEntity> entity) {
    if (!entity) {
        return false;
    }
    auto task = std::make_shared<CDestroyEntityTask>(std::move(entity));
    return Wren::Base::CMessageLoopForNotify::Instance().PostDelayTask(std::move(task),
                                                                       CDestroyEntityTask::GetDelayMs());
}

}  // namespace Keystone
