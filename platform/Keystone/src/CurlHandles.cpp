#include "CurlHandles.h"

#include <mutex>

namespace Keystone {
namespace details {

bool EnsureCurlGlobalInit() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

CCurlShare::CCurlShare() {
    if (!EnsureCurlGlobalInit()) {
        return;
    }
    m_share = curl_share_init();
    if (m_share == nullptr) {
        return;
    }
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CCurlShare::Lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CCurlShare::Unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CCurlShare::~CCurlShare() {
    if (m_share != nullptr) {
        curl_share_cleanup(m_share);
    }
}

void CCurlShare::Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    auto* self = static_cast<CCurlShare*>(user);
    if (data >= 0 && static_cast<std::size_t>(data) < self->m_locks.size()) {
        self->m_locks[data].lock();
    }
}

void CCurlShare::Unlock(CURL*, curl_lock_data data, void* user) {
    auto* self = static_cast<CCurlShare*>(user);
    if (data >= 0 && static_cast<std::size_t>(data) < self->m_locks.size()) {
        self->m_locks[data].unlock();
    }
}

CCurlHandlePool::CLease::~CLease() {
    if (m_handle) {
        m_pool->Release(std::move(m_handle));
    }
}

CCurlHandlePool::CLease CCurlHandlePool::Acquire() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            CurlEasyPtr handle = std::move(m_idle.back());
            m_idle.pop_back();
            return CLease(*this, std::move(handle));
        }
    }
    if (!EnsureCurlGlobalInit()) {
        return CLease(*this, nullptr);
    }
    return CLease(*this, CurlEasyPtr(curl_easy_init()));
}

void CCurlHandlePool::Release(CurlEasyPtr handle) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_idle.size() < m_maxIdle) {
            m_idle.push_back(std::move(handle));
            return;
        }
    }
    // A surplus handle closes here, with its connections, outside the lock.
}

}  // namespace details
}  // namespace Keystone
