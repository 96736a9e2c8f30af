#pragma once
// CStorageServer: one storage (recording) server of a site as the client
// holds it: its description and the SDK login handle.
//
// Only what the cameras need for playback is here so far: the login
// parameters and the handle. Logging in and out is the server-login code's.
//
// Threads: a small mutex inside guards the description; the handle is atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/StorageServerStruct.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CStorageServer : public Keystone::CEntity {
public:
    using Ref = Wren::Base::CScopedRefptr<CStorageServer>;

    explicit CStorageServer(const StorageServerStruct& description);
    ~CStorageServer() override;

    ID GetWorkStationID() const;
    std::string GetName() const;
    // A new record holding a copy of the login parameters; never empty.
    std::shared_ptr<CLoginParam> GetLoginParam() const;
    void SetLoginParam(const LoginParam& login);
    // The SDK login handle; -1 while not logged in.
    std::int64_t GetUserID() const { return m_userId.load(); }
    // Closes the SDK session, if one is open; `exception` tells that the SDK
    // reported the connection lost.
    void Logout(bool exception);

private:
    mutable std::mutex m_mutex;
    StorageServerStruct m_description;
    std::atomic<std::int64_t> m_userId;
};

}  // namespace Inventory
