#pragma once
// CDestroyEntityTask: releases the model's reference to a removed entity late,
// on the notification loop.
//
// A manager that removes an entity posts this task with PostDelayTask on
// Wren::Base::CMessageLoopForNotify. The loop runs a delayed task only after
// every notice queued before it, so observers told about the removal can still
// read the entity. When the task runs it marks the entity not alive and drops
// its reference; the entity is deleted there unless someone else still holds
// it, in which case the last holder deletes it.
//
//   PostDestroyEntity(area);   // uses the configured delay
// or, by hand,
//   CMessageLoopForNotify::Instance().PostDelayTask(
//       std::make_shared<CDestroyEntityTask>(area), CDestroyEntityTask::GetDelayMs());
//
// A task that is destroyed without having run (a loop that refused it) still
// releases its reference, but leaves the alive flag as it was.

#include <cstdint>

#include "Keystone/Entity.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Task.h"

namespace Keystone {

class CDestroyEntityTask : public Wren::Base::CTask {
public:
    // Delay used by PostDestroyEntity when the process sets none.
    static constexpr std::uint32_t kDefaultDelayMs = 1000;

    explicit CDestroyEntityTask(Wren::Base::CScopedRefptr<CEntity> entity);
    ~CDestroyEntityTask() override;

    void Exec() override;

    // The delay, in milliseconds, after which posted destroy tasks become due.
    // Process-wide; thread safe.
    static std::uint32_t GetDelayMs();
    static void SetDelayMs(std::uint32_t delayMs);

private:
    Wren::Base::CScopedRefptr<CEntity> m_entity;
};

// Posts a CDestroyEntityTask holding `entity` to the notification loop with
// the configured delay. False when the entity is empty or the loop refused the
// post (the reference is then released at once, on the calling thread).
bool PostDestroyEntity(Wren::Base::CScopedRefptr<CEntity> entity);

}  // namespace Keystone
