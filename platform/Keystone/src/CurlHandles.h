#pragma once
// Owners of libcurl objects: easy handles, header lists, the share handle,
// and a pool of idle easy handles.
//
// Connection reuse: each easy handle keeps its own cache of open
// connections. Handles go back to the pool after each exchange and the pool
// hands out the most recently returned one first, so consecutive requests of
// a thread, and requests of threads taking turns, ride on connections that
// are already open. The share handle adds a common DNS cache and TLS
// session cache (for quick re-handshakes), each under its own mutex. Open
// connections themselves are not shared across handles: libcurl does not
// support using one shared connection pool from concurrent threads.

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Keystone {
namespace details {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlSlistPtr = std::unique_ptr<curl_slist, CurlSlistDeleter>;

// libcurl's process-wide set-up, done once; false when it failed. Never
// undone: other threads may still send while the process exits.
bool EnsureCurlGlobalInit();

class CCurlShare {
public:
    CCurlShare();
    ~CCurlShare();
    CCurlShare(const CCurlShare&) = delete;
    CCurlShare& operator=(const CCurlShare&) = delete;

    // Null when libcurl could not make one; handles then go without.
    CURLSH* Get() const { return m_share; }

private:
    static void Lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* user);
    static void Unlock(CURL* handle, curl_lock_data data, void* user);

    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share = nullptr;
};

class CCurlHandlePool {
public:
    class CLease {
    public:
        CLease(CCurlHandlePool& pool, CurlEasyPtr handle) : m_pool(&pool), m_handle(std::move(handle)) {}
        ~CLease();
        CLease(CLease&& other) noexcept = default;
        CLease(const CLease&) = delete;
        CLease& operator=(const CLease&) = delete;
        CLease& operator=(CLease&&) = delete;

        CURL* Get() const { return m_handle.get(); }
        explicit operator bool() const { return m_handle != nullptr; }

    private:
        CCurlHandlePool* m_pool;
        CurlEasyPtr m_handle;
    };

    // At most `maxIdle` handles wait in the pool; more are closed on return.
    explicit CCurlHandlePool(std::size_t maxIdle) : m_maxIdle(maxIdle) { m_idle.reserve(maxIdle); }

    // An idle handle, or a new one; an empty lease when libcurl has none.
    CLease Acquire();

private:
    void Release(CurlEasyPtr handle);

    const std::size_t m_maxIdle;
    std::mutex m_mutex;
    std::vector<CurlEasyPtr> m_idle;  // most recently returned last
};

}  // namespace details
}  // namespace Keystone
