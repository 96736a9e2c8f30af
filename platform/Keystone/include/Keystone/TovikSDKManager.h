#pragma once
// CTovikSDKManager: downloads and keeps the client's cloud-platform account.
//
// This stand-in has no cloud behind it: the account that a download "finds"
// is the one set with SetServerAccount (none by default), and a download can
// be made to fail with a chosen error, which it leaves as the calling
// thread's last error.
//
// The account never reaches a log line.

#include <memory>
#include <mutex>

#include "Keystone/TovikAccount.h"
#include "WrenBase/Error.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CTovikSDKManager : public Wren::Base::CSingleton<CTovikSDKManager> {
public:
    // Fetches the account and keeps it. On failure the account held stays as
    // it was, the calling thread's last error is set, and false is returned.
    bool DownloadTovikAccount();

    // A copy of the account held, or null when there is none.
    void GetTovikAccount(std::shared_ptr<CTovikAccount>& account) const;

    // ---- Stand-in controls ------------------------------------------------
    // The account the next downloads find; null: the server has none.
    void SetServerAccount(const std::shared_ptr<CTovikAccount>& account);
    // Makes downloads fail with `error` until ClearDownloadFailure.
    void SetDownloadFailure(const Wren::Base::Error::ErrorCode& error);
    void ClearDownloadFailure();
    // Back to the initial state: no account held or served, no failure.
    void Reset();

private:
    friend class Wren::Base::CSingleton<CTovikSDKManager>;
    CTovikSDKManager() = default;
    virtual ~CTovikSDKManager() = default;

    mutable std::mutex m_mutex;
    std::shared_ptr<const TovikAccountStruct> m_account;        // held after a download
    std::shared_ptr<const TovikAccountStruct> m_serverAccount;  // what a download finds
    bool m_failDownloads = false;
    Wren::Base::Error::ErrorCode m_failure;
};

}  // namespace Keystone
