#include "Keystone/DownloadWorkThread.h"

#include <exception>
#include <system_error>
#include <utility>

#include "WrenBase/Log.h"

#define KEYSTONE_LOG_ERROR(format, ...) \
    WREN_LOG(Error, ::Wren::Base::LoggerName::kKeystone, format, ##__VA_ARGS__)

namespace Keystone {

bool CDownloadWorkThread::Post(std::function<void()> item) {
    if (!item) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread(&CDownloadWorkThread::ThreadMain, this);
            } catch (const std::system_error& error) {
                KEYSTONE_LOG_ERROR("the download work thread could not start: %s", error.what());
                return false;
            }
        }
        m_queue.push_back(std::move(item));
    }
    m_changed.notify_all();
    return true;
}

void CDownloadWorkThread::Stop() {
    if (IsWorkThread()) {
        return;
    }
    std::lock_guard<std::mutex> oneStop(m_stopMutex);
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable()) {
            return;
        }
        m_stopping = true;
    }
    m_changed.notify_all();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The thread leaves its loop only with an empty queue.
        m_changed.wait(lock, [this] { return !m_stopping; });
        ending = std::move(m_thread);
    }
    ending.join();
}

bool CDownloadWorkThread::IsWorkThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

bool CDownloadWorkThread::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_queue.empty() && !m_busy; });
}

void CDownloadWorkThread::ThreadMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty()) {
            m_stopping = false;
            m_changed.notify_all();
            return;
        }
        std::function<void()> item = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        try {
            item();
        } catch (const std::exception& error) {
            KEYSTONE_LOG_ERROR("a synch object failed on the work thread: %s", error.what());
        } catch (...) {
            KEYSTONE_LOG_ERROR("a synch object failed on the work thread with an unknown exception.");
        }
        item = nullptr;  // released before the thread counts as idle
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

}  // namespace Keystone
