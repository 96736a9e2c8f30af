#pragma once
// The guard steps that open every login of a device or a storage server,
// written once.
//
// A login queued on the device-login loop is refused before it is posted
// when its resource left the model or is logged in already (RefuseQueuedLogin).
//
// A login that runs now (a queued one on the loop, a synchronous one on the
// caller's thread) first takes its resource's login lock and holds it until
// it has stored its result (CLoginGuard): two threads never open two
// sessions of one resource, one of which would leak. That lock is the only
// one held across the SDK call: the resource's own mutex is taken only to
// copy the login parameters, and no observer runs under the login lock
// (notices are queued). Then the login ends before any SDK call when its
// resource left the model or a session is open already; each kind of
// resource chains these steps in its own order and gives its own answers.

#include <mutex>

#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

// True, with the last error set, when a login must not be queued: (20, 2)
// once the resource left the model, (2, 20, 2112) while it is logged in.
inline bool RefuseQueuedLogin(bool alive, bool loggedIn) {
    if (!alive) {
        Wren::Base::Error::SetLastError(LoginError::EntityGone());
        return true;
    }
    if (loggedIn) {
        Wren::Base::Error::SetLastError(LoginError::Own(LoginError::kAlreadyLoggedIn));
        return true;
    }
    return false;
}

// The login lock of one login and the steps that may end it first. A step
// that ends the login keeps the session id to hand back in Answer(); the
// lock is released when the guard goes.
template <class Session>
class CLoginGuard {
public:
    explicit CLoginGuard(std::mutex& loginMutex) : m_lock(loginMutex) {}
    CLoginGuard(const CLoginGuard&) = delete;
    CLoginGuard& operator=(const CLoginGuard&) = delete;

    // A resource that left the model opens nothing: the login ends with
    // `answer` and the error (20, 2) as the thread's last error.
    bool EndsWhenGone(bool alive, Session answer) {
        if (alive) {
            return false;
        }
        Wren::Base::Error::SetLastError(LoginError::EntityGone());
        return End(answer);
    }
    // The same with the error (20, 2) in `err`, the last error untouched.
    bool EndsWhenGone(bool alive, Session answer, Wren::Base::Error::ErrorCode& err) {
        if (alive) {
            return false;
        }
        err = LoginError::EntityGone();
        return End(answer);
    }
    // A session open already is handed back: the login ends with `held`.
    bool EndsWhenLoggedIn(bool loggedIn, Session held) { return loggedIn && End(held); }

    // A queued login reports nothing of its own: it only finds that there
    // is nothing to open, for a resource that left the model or one that a
    // synchronous login logged in meanwhile.
    bool NothingToOpen(bool alive, bool loggedIn) const { return !alive || loggedIn; }

    // The session id of the step that ended the login.
    Session Answer() const { return m_answer; }

private:
    bool End(Session answer) {
        m_answer = answer;
        return true;
    }

    std::lock_guard<std::mutex> m_lock;
    Session m_answer{};
};

}  // namespace details
}  // namespace Inventory
