#pragma once
// The process-wide pool for short tasks (user downloads and the like): two
// workers, created on first use. See details::CTaskThreadPool for the rules.
//
//   Keystone::CThreadPoolForFastTask::Instance().PostTask(task);

#include <cstddef>

#include "Keystone/TaskThreadPool.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CThreadPoolForFastTask : public details::CTaskThreadPool, public Wren::Base::CSingleton<CThreadPoolForFastTask> {
public:
    static constexpr std::size_t kThreadCount = 2;

private:
    friend class Wren::Base::CSingleton<CThreadPoolForFastTask>;
    CThreadPoolForFastTask() : CTaskThreadPool("CThreadPoolForFastTask", kThreadCount) {}
    ~CThreadPoolForFastTask() override = default;
};

}  // namespace Keystone
