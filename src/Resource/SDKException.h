#pragma once
// CSDKException: the hub for the device SDK's process-wide exception
// callback (lost and restored connections, playback exceptions).
//
// InitException, at every start and update, starts the loop on which the
// connection events are handled (Wren::Base::CMessageLoopForNetSDK) and
// installs the callback; UninitException, at every stop, stops that loop,
// removes the callback and forgets every registered handler, so that other
// plug-ins register theirs again after a stop.
//
// The SDK calls SDKExceptionCallBack on its own threads, one call at a time
// (a process-wide mutex of the hub serialises them). A lost or restored
// connection becomes a CExceptionExchangeTask on the NetSDK loop, which marks
// the device or logs out the storage server off the SDK thread; every event
// then reaches the registered handlers on the SDK thread, in key order.
//
// Handlers. Registration comes from other plug-ins' threads while SDK threads
// deliver, so the handler table is guarded by a lock of its own and each
// delivery works on a snapshot taken under it: a handler may register
// handlers (they receive the next events, not the current one) and a
// registration never waits for a delivery. A handler runs while the hub's
// callback mutex is held, so it must not wait for another SDK callback.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "WrenBase/Singleton.h"
#include "WrenBase/Task.h"

namespace Inventory {

// Exception types the hub tells apart.
namespace SDKExceptionType {
inline constexpr std::uint32_t kConnectionLost = 0x8000;
inline constexpr std::uint32_t kConnectionRestored = 0x8017;
inline constexpr std::uint32_t kPlaybackFirst = 0x8001;
inline constexpr std::uint32_t kPlaybackLast = 0x8008;
inline constexpr std::uint32_t kPlaybackOther = 0x8010;
}  // namespace SDKExceptionType

// Marks the device that owns the SDK user id or, for a lost connection that
// no device owns, logs the central site's storage server out; on the NetSDK
// loop.
class CExceptionExchangeTask : public Wren::Base::CTask {
public:
    CExceptionExchangeTask(std::int64_t userId, std::uint32_t type) : m_userId(userId), m_type(type) {}
    ~CExceptionExchangeTask() override = default;

    void Exec() override;

    std::int64_t GetUserID() const { return m_userId; }
    std::uint32_t GetType() const { return m_type; }

private:
    std::int64_t m_userId;  // the SDK login handle the event names
    std::uint32_t m_type;
};

class CSDKException : public Wren::Base::CSingleton<CSDKException> {
public:
    // Called with (exception type, SDK user id).
    using ExceptionHandler = std::function<void(std::uint32_t type, std::int32_t userId)>;

    // Passes back what the SDK returns for the installation.
    int InitException();
    // Stops the loop, removes the callback, forgets every handler and waits
    // for a callback still running on an SDK thread, so that no handler is
    // called once it returns. Must not be called from a handler.
    void UninitException();

    // Stores the handler under `registrant`, replacing one stored under it.
    void RegisterExceptionProcess(ExceptionHandler handler, void* registrant);

    // The callback the SDK calls on its own threads; `user` is the hub.
    static void SDKExceptionCallBack(unsigned type, int userId, int handle, void* user);

private:
    using HandlerMap = std::map<void*, ExceptionHandler>;

    friend class Wren::Base::CSingleton<CSDKException>;
    CSDKException();
    virtual ~CSDKException();

    // Calls every handler of the current table, in key order.
    void DeliverToHandlers(std::uint32_t type, std::int32_t userId) const;

    // Copy on write: a registration replaces the table, a delivery holds the
    // table it started with.
    mutable std::mutex m_handlersMutex;
    std::shared_ptr<const HandlerMap> m_handlers;
};

}  // namespace Inventory
