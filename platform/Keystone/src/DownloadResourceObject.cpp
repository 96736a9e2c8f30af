#include "Keystone/DownloadResourceObject.h"

#include <utility>

#include "DownloadRun.h"
#include "Keystone/DownloadWorkThread.h"

namespace Keystone {

CWorkThreadSynch::CWorkThreadSynch(std::shared_ptr<details::CDownloadRun> run) : m_run(std::move(run)) {}

CWorkThreadSynch::~CWorkThreadSynch() = default;

bool CWorkThreadSynch::PostToWorkThread(std::shared_ptr<CBaseWorkSynchObject> synch, bool holdRun) {
    if (!synch) {
        return false;
    }
    std::shared_ptr<details::CDownloadRun> held = holdRun ? m_run : nullptr;
    if (held) {
        held->BeginHeldWork();
    }
    const bool queued = CDownloadWorkThread::Instance().Post([synch, held]() {
        struct EndHeld {
            details::CDownloadRun* run;
            ~EndHeld() {
                if (run != nullptr) {
                    run->EndHeldWork();
                }
            }
        } end{held.get()};
        synch->ExecInWorkThread();
    });
    if (!queued && held) {
        held->EndHeldWork();
    }
    return queued;
}

CDownloadResourceObject::CDownloadResourceObject(CDownloadResource* owner, int clientVersion, bool flag)
    : m_owner(owner), m_clientVersion(clientVersion), m_flag(flag), m_run(std::make_shared<details::CDownloadRun>()) {}

CDownloadResourceObject::~CDownloadResourceObject() = default;

std::shared_ptr<details::CDownloadRun> CDownloadResourceObject::BeginRun() {
    auto run = std::make_shared<details::CDownloadRun>();
    std::lock_guard<std::mutex> lock(m_runMutex);
    m_run = run;
    return run;
}

std::shared_ptr<details::CDownloadRun> CDownloadResourceObject::CurrentRun() const {
    std::lock_guard<std::mutex> lock(m_runMutex);
    return m_run;
}

void CDownloadResourceObject::ResultCallback(const Wren::Base::Error::ErrorCode& error) { CurrentRun()->Report(error); }

std::function<void()> CDownloadResourceObject::GetSynchResultCallback() const {
    std::shared_ptr<details::CDownloadRun> run = CurrentRun();
    return [run]() { run->SynchApplied(); };
}

std::shared_ptr<CWorkThreadSynch> CDownloadResourceObject::GetWorkThreadSynch() const {
    return std::make_shared<CWorkThreadSynch>(CurrentRun());
}

std::optional<Wren::Base::Error::ErrorCode> CDownloadResourceObject::GetReportedResult() const {
    return CurrentRun()->Result();
}

int CDownloadResourceObject::GetSynchResultCount() const { return CurrentRun()->SynchCount(); }

}  // namespace Keystone
