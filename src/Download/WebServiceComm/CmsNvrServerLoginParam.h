#pragma once
// The login token of an NVR sub-system storage server: before the client
// logs in to such a server it asks the central server for the server's token
// and session. The request runs synchronously on the caller's thread.
//
// The token arrives enciphered and is kept as it came, in the password field
// of `login`; the caller deciphers it into the password of its login. The
// session, when not empty, is the login's user name. Neither is logged.

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsNvrServerLoginParam {
public:
    static constexpr unsigned int kTimeoutMs = 60000;

    CmsNvrServerLoginParam() = default;
    // Wipes the token.
    ~CmsNvrServerLoginParam();
    CmsNvrServerLoginParam(const CmsNvrServerLoginParam&) = delete;
    CmsNvrServerLoginParam& operator=(const CmsNvrServerLoginParam&) = delete;

    // "GET" ".../Platform/V0/SAM/NVRSubSystem/Token" to the central server
    // with {"NVRSubInfoReq":{"ID": server_id}} (INVALID_ID goes out as -1).
    // Fills login.strUserName with the session and login.strUserPwd with the
    // token (both empty when the answer has none). False with `error` set:
    // the transport's error, or the server's envelope (sub-system 1); an
    // empty answer leaves `error` as it was.
    static bool GetCmsNvrServerLoginParam(CmsNvrServerLoginParam& param);

    LoginParam login;  // only the user name and the password are written
    Wren::Base::Error::ErrorCode error;
    ID server_id = INVALID_ID;  // set by the caller
};

namespace details {

// Reads the envelope of a token answer into param.error and, on success,
// the session and the token; true when its sub error is 0.
bool ParseNvrServerLoginParam(CmsNvrServerLoginParam& param, const std::string& raw);

}  // namespace details
}  // namespace Inventory
