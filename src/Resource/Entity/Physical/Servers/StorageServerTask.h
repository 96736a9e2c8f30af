#pragma once
// The storage-server tasks of the device-login loop: a queued login and a
// logout of one session.

#include <cstdint>

#include "Resource/Entity/Physical/Servers/StorageServer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Task.h"

namespace Inventory {
namespace details {

// Logs the server in (CStorageServer::AsyncLogin); reports through the
// server's notice.
class CLoginTask : public Wren::Base::CTask {
public:
    CLoginTask(const Wren::Base::CScopedRefptr<CStorageServer>& server, bool priority)
        : m_server(server), m_priority(priority) {}
    ~CLoginTask() override = default;

    void Exec() override;

private:
    Wren::Base::CScopedRefptr<CStorageServer> m_server;
    bool m_priority;
};

// Ends one session: an SDK session, or a cloud session (which this platform
// never opens, so there is nothing to end).
class CLogoutTask : public Wren::Base::CTask {
public:
    explicit CLogoutTask(long long userId) : m_userId(userId), m_cloudId(0), m_isCloud(false) {}
    explicit CLogoutTask(unsigned long long cloudId) : m_userId(-1), m_cloudId(cloudId), m_isCloud(true) {}
    ~CLogoutTask() override = default;

    void Exec() override;

    bool IsCloud() const { return m_isCloud; }
    long long GetUserID() const { return m_userId; }
    unsigned long long GetCloudID() const { return m_cloudId; }

private:
    long long m_userId;
    unsigned long long m_cloudId;
    bool m_isCloud;
};

}  // namespace details
}  // namespace Inventory
