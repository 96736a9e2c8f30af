#include "Util/WorkerThread.h"

#include <exception>
#include <system_error>
#include <utility>

#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// The worker whose body runs on this thread, if any.
thread_local const CWorkerThread* t_currentWorker = nullptr;

}  // namespace
}  // namespace details

CWorkerThread::CWorkerThread(const char* name) : m_name(name) {}

CWorkerThread::~CWorkerThread() { Join(); }

bool CWorkerThread::IsOnWorker() const { return details::t_currentWorker == this; }

bool CWorkerThread::Start(std::function<void()> body) {
    if (IsOnWorker()) {
        INVENTORY_LOG_ERROR("%s: a worker cannot start its successor from inside itself.", m_name);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    JoinLocked();
    try {
        m_thread = std::thread([this, body = std::move(body)] {
            details::t_currentWorker = this;
            try {
                body();
            } catch (const std::exception& error) {
                INVENTORY_LOG_ERROR("%s: worker ended by an exception: %s", m_name, error.what());
            } catch (...) {
                INVENTORY_LOG_ERROR("%s: worker ended by an unknown exception.", m_name);
            }
        });
    } catch (const std::system_error& error) {
        INVENTORY_LOG_ERROR("%s: no worker thread could be made: %s", m_name, error.what());
        return false;
    }
    return true;
}

void CWorkerThread::Join() {
    if (IsOnWorker()) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    JoinLocked();
}

bool CWorkerThread::IsJoinable() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

void CWorkerThread::JoinLocked() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace Inventory
