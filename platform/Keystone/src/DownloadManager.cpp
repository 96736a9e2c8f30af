#include "Keystone/DownloadManager.h"

#include <exception>
#include <string>
#include <system_error>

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

CDownloadResourceObject::CDownloadResourceObject(CDownloadResource* owner, int clientVersion, bool flag)
    : m_owner(owner), m_clientVersion(clientVersion), m_flag(flag) {}

CDownloadResourceObject::~CDownloadResourceObject() = default;

CBaseDownloadManager::CBaseDownloadManager() = default;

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
}

void CBaseDownloadManager::UninitManager() {
    Journal("UninitManager");
    BeginNewStart();
    if (IsOnInitThread()) {
        return;  // a planning slot stopping the manager: the next start or stop joins
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    JoinInitThreadLocked();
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

bool CBaseDownloadManager::WaitForAsynInitDownloadFinish(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_stateMutex);
    return m_finishedChanged.wait_for(lock, timeout, [this] { return m_finished; });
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

void CBaseDownloadManager::FinishStart(std::uint64_t generation) {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_generation != generation) {
            return;  // superseded: the finished state belongs to a later start
        }
        m_finished = true;
    }
    m_finishedChanged.notify_all();
}

void CBaseDownloadManager::RunInitDownloadEIT(std::uint64_t generation) {
    t_downloadingManager = this;
    try {
        DownloadObjectList objects;
        CreateAsynInitDownloadObjects(objects);
        for (const auto& object : objects) {
            if (!IsCurrentStart(generation)) {
                return;
            }
            if (object) {
                object->DownloadEIT();
            }
        }
    } catch (const std::exception& error) {
        KEYSTONE_LOG_ERROR("initial download failed: %s", error.what());
    } catch (...) {
        KEYSTONE_LOG_ERROR("initial download failed with an unknown exception.");
    }
    FinishStart(generation);
}

void CBaseDownloadManager::JoinInitThreadLocked() {
    if (m_initThread.joinable()) {
        m_initThread.join();
    }
}

}  // namespace Keystone
