#include "Keystone/DownloadManager.h"

#include <exception>
#include <string>
#include <system_error>

#include "DownloadChanges.h"
#include "Keystone/DownloadWorkThread.h"
#include "Wirelink/SpareMemoryHold.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/Log.h"

#define KEYSTONE_LOG_ERROR(format, ...) \
    WREN_LOG(Error, ::Wren::Base::LoggerName::kKeystone, format, ##__VA_ARGS__)

namespace Keystone {

namespace {

void Journal(const char* operation) {
    Wren::Base::CCallJournal::Instance().Record(std::string("CBaseDownloadManager::") + operation);
}

// The manager whose initial download runs on this thread, if any.
thread_local const CBaseDownloadManager* t_downloadingManager = nullptr;

}  // namespace

CBaseDownloadManager::CBaseDownloadManager()
    : m_version(std::make_unique<CResourceVersion>()),
      m_asynResource(std::make_unique<CDownloadResource>()),
      m_updateResource(std::make_unique<CDownloadResource>()) {}

CBaseDownloadManager::~CBaseDownloadManager() {
    BeginNewStart();
    if (IsOnInitThread()) {
        m_initThread.detach();  // destroyed by its own download: nothing can join it
        return;
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    JoinInitThreadLocked();
}

bool CBaseDownloadManager::IsOnInitThread() const { return t_downloadingManager == this; }

void CBaseDownloadManager::InitManager() {
    Journal("InitManager");
    BeginNewStart();
    m_version->Reset();
}

void CBaseDownloadManager::UninitManager() {
    Journal("UninitManager");
    BeginNewStart();
    m_updateResource->StopDownload();
    if (IsOnInitThread()) {
        return;  // a planning slot stopping the manager: the next start or stop joins
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    JoinInitThreadLocked();
    // What the lists handed over is applied before the stop returns.
    CDownloadWorkThread::Instance().Stop();
}

void CBaseDownloadManager::CreateInitDownloadObjects(DownloadObjectList& /*objects*/) {}

void CBaseDownloadManager::CreateSynDownloadObjects(DownloadObjectList& /*objects*/) {}

void CBaseDownloadManager::CreateAsynInitDownloadObjects(DownloadObjectList& /*objects*/) {}

void CBaseDownloadManager::AsynStartInitDownload() {
    Journal("AsynStartInitDownload");
    if (IsOnInitThread()) {
        // A planning slot cannot restart the download it belongs to.
        KEYSTONE_LOG_ERROR("AsynStartInitDownload refused on the download's own thread.");
        return;
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    const std::uint64_t generation = BeginNewStart();
    JoinInitThreadLocked();
    try {
        m_initThread = std::thread(&CBaseDownloadManager::RunInitDownloadEIT, this, generation);
    } catch (const std::system_error& error) {
        KEYSTONE_LOG_ERROR("AsynStartInitDownload could not start its thread: %s", error.what());
    }
}

bool CBaseDownloadManager::IsAsynStartInitDownloadFinish() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_finished;
}

bool CBaseDownloadManager::GetAsynInitDownloadResult(Wren::Base::Error::ErrorCode& error) const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (!m_finished) {
        error = DownloadFrameworkError::Make(DownloadFrameworkError::kStopped);
        return false;
    }
    error = m_initResult;
    return m_initResult.GetSubError() == 0;
}

CDownloadResource* CBaseDownloadManager::GetAsynCDownloadResource() const { return m_asynResource.get(); }

CDownloadResource* CBaseDownloadManager::GetUpdateCDownloadResource() const { return m_updateResource.get(); }

CResourceVersion* CBaseDownloadManager::Get_Version() const { return m_version.get(); }

bool CBaseDownloadManager::WaitForAsynInitDownloadFinish(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_stateMutex);
    return m_finishedChanged.wait_for(lock, timeout, [this] { return m_finished; });
}

bool CBaseDownloadManager::StartSynResource(Wren::Base::Error::ErrorCode& error) {
    std::lock_guard<std::mutex> oneAtATime(m_synMutex);
    const int clientVersion = m_version->GetCurrentClientVersion();
    details::ResourceChangesStruct changes;
    if (!details::FetchResourceChanges(clientVersion, changes, error)) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_updateTypesMutex);
        m_lastUpdateTypes = changes.changedTypes;
    }
    DownloadObjectList objects;
    CreateSynDownloadObjects(objects);
    m_updateResource->AddDownloadResourceObject(objects);
    if (!m_updateResource->StartSynDownload(error)) {
        return false;
    }
    m_version->SetCurrentClientVersion(changes.serverVersion);
    return true;
}

void CBaseDownloadManager::GetLastUpdateTypes(std::vector<int>& types) const {
    std::lock_guard<std::mutex> lock(m_updateTypesMutex);
    types = m_lastUpdateTypes;
}

void CBaseDownloadManager::NotifyObserversEIT(const CDownloadManagerObserver::Param& param) {
    Notify(&CDownloadManagerObserver::UpdateDownloadManagerState, param);
}

std::uint64_t CBaseDownloadManager::BeginNewStart() {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_finished = false;
    return ++m_generation;
}

bool CBaseDownloadManager::IsCurrentStart(std::uint64_t generation) const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_generation == generation;
}

void CBaseDownloadManager::FinishStart(std::uint64_t generation, const Wren::Base::Error::ErrorCode& result) {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_generation != generation) {
            return;  // superseded: the finished state belongs to a later start
        }
        m_initResult = result;
        m_finished = true;
    }
    m_finishedChanged.notify_all();
}

bool CBaseDownloadManager::DownloadInitListEIT(std::uint64_t generation, Wren::Base::Error::ErrorCode& error) {
    DownloadObjectList objects;
    CreateAsynInitDownloadObjects(objects);
    m_asynResource->AddDownloadResourceObject(objects);
    if (m_asynResource->PendingObjectCount() == 0) {
        return true;
    }
    // The server's version is read before any list is fetched (see the header).
    details::ResourceChangesStruct changes;
    Wren::Base::Error::ErrorCode exchangeError;
    const bool versionKnown = details::FetchResourceChanges(CResourceVersion::kNoVersion, changes, exchangeError);
    if (!m_asynResource->RunPending(error, [this, generation] { return !IsCurrentStart(generation); })) {
        return false;
    }
    if (versionKnown && IsCurrentStart(generation)) {
        m_version->SetCurrentClientVersion(changes.serverVersion);
    }
    return true;
}

void CBaseDownloadManager::RunInitDownloadEIT(std::uint64_t generation) {
    t_downloadingManager = this;
    Wren::Base::Error::ErrorCode result;
    {
        // The lists of the download reuse the memory of the answers parsed
        // before them; it goes back once the lists are over.
        const Wirelink::CSpareMemoryHold spares;
        try {
            DownloadInitListEIT(generation, result);
        } catch (const std::exception& error) {
            KEYSTONE_LOG_ERROR("initial download failed: %s", error.what());
            result = DownloadFrameworkError::Make(DownloadFrameworkError::kObjectFailed);
        } catch (...) {
            KEYSTONE_LOG_ERROR("initial download failed with an unknown exception.");
            result = DownloadFrameworkError::Make(DownloadFrameworkError::kObjectFailed);
        }
    }
    FinishStart(generation, result);
}

void CBaseDownloadManager::JoinInitThreadLocked() {
    if (m_initThread.joinable()) {
        m_initThread.join();
    }
}

}  // namespace Keystone
