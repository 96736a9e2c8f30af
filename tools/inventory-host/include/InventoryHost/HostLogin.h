#pragma once
// The login of the client framework: through the business library, with the
// credentials of the configuration text the library's Init was given.

#include <string>

#include "WrenBase/Error.h"

namespace InventoryHost {

enum class LoginOutcome {
    kOk,
    kUnreachable,  // no answer: no connection, time-out, no route
    kTlsFailure,   // the server's certificate or host name did not check out
    kRefused,      // the server said the user or password is wrong
    kFailed,       // any other refusal or error
};

struct LoginResultStruct {
    LoginOutcome outcome = LoginOutcome::kFailed;
    Wren::Base::Error::ErrorCode error;
};

// Sorts an error of the login into the outcomes above.
LoginOutcome ClassifyLoginError(const Wren::Base::Error::ErrorCode& error);

LoginResultStruct LogIn();

}  // namespace InventoryHost
