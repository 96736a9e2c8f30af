#pragma once
// The process-wide pool for long tasks (person queries and the like): four
// workers, so that slow tasks run side by side; created on first use. See
// details::CTaskThreadPool for the rules.
//
//   Keystone::CThreadPoolForSlowTask::Instance().PostTask(task);

#include <cstddef>

#include "Keystone/TaskThreadPool.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CThreadPoolForSlowTask : public details::CTaskThreadPool, public Wren::Base::CSingleton<CThreadPoolForSlowTask> {
public:
    static constexpr std::size_t kThreadCount = 4;

private:
    friend class Wren::Base::CSingleton<CThreadPoolForSlowTask>;
    CThreadPoolForSlowTask() : CTaskThreadPool("CThreadPoolForSlowTask", kThreadCount) {}
    ~CThreadPoolForSlowTask() override = default;
};

}  // namespace Keystone
