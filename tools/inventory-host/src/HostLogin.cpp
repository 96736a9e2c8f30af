/*
 * Logs in through the login manager singleton and reduces its three-part error value to one
 * outcome the host can act on. Transport errors and the server's own errors are told apart by
 * subsystem and main code first, as a sub code has meaning only within those.
 */
#include "InventoryHost/HostLogin.h"

#include "Keystone/LoginManager.h"
#include "Keystone/NetTransport.h"

namespace InventoryHost {
namespace {

// The server's envelope for a wrong user name or password
// (docs/standin-protocol.md).
constexpr int kServerSubSystem = 1;
constexpr int kWrongLoginModule = 20;
constexpr int kWrongLoginCode = 4001;

}  // namespace

LoginOutcome ClassifyLoginError(const Wren::Base::Error::ErrorCode& error) {
    if (error.IsSuccess()) {
        return LoginOutcome::kOk;
    }
    // Transport errors are settled entirely in this block: a sub code the switch doesn't list
    // becomes kFailed and never reaches the server check below.
    if (error.GetSubSystemErrorCode() == Keystone::TransportError::kSubSystem &&
        error.GetMainError() == Keystone::TransportError::kMainError) {
        switch (error.GetSubError()) {
        case Keystone::TransportError::kNoConnection:
        case Keystone::TransportError::kTimeout:
        case Keystone::TransportError::kNoRoute:
            return LoginOutcome::kUnreachable;
        case Keystone::TransportError::kTlsFailure:
            return LoginOutcome::kTlsFailure;
        default:
            return LoginOutcome::kFailed;
        }
    }
    if (error.GetSubSystemErrorCode() == kServerSubSystem && error.GetMainError() == kWrongLoginModule &&
        error.GetSubError() == kWrongLoginCode) {
        return LoginOutcome::kRefused;
    }
    // Any other server error, such as one from another module, is a plain failure and is not
    // reported as a refused login.
    return LoginOutcome::kFailed;
}

LoginResultStruct LogIn() {
    LoginResultStruct result;
    const bool loggedIn = Keystone::CLoginManager::Instance().Login(result.error);
    // The error is classified only after a failed login; on success whatever it holds is ignored.
    result.outcome = loggedIn ? LoginOutcome::kOk : ClassifyLoginError(result.error);
    if (!loggedIn && result.outcome == LoginOutcome::kOk) {
        result.outcome = LoginOutcome::kFailed;  // a failure without an error value is still a failure
    }
    return result;
}

}  // namespace InventoryHost
