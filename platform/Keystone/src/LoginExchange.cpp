/*
 * Performs one login as a JSON POST through CNetCommManager and turns the reply into a
 * LoginAnswerStruct. The reply has to pass three gates in order: it parses as JSON, its envelope
 * reports error code 0, and it holds a token fit for a header. The remaining fields are read only
 * after that, and the error is cleared last, so a true result comes with an empty error.
 */
#include "LoginExchange.h"

#include <memory>

#include "HeaderText.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/StandInPaths.h"
#include "SecretText.h"
#include "Wirelink/RapidJsonProto.h"

namespace Keystone {
namespace details {
namespace {

constexpr const char* kData = "/ResponseStatus/Data/";

bool BadAnswer(Wren::Base::Error::ErrorCode& error, const char* why) {
    error = TransportError::Make(LoginError::kBadAnswer);
    error.SetDetail("description", why);
    return false;
}

// Sets the error on success too, so the caller has to test the sub error afterwards. A code that
// is absent falls back to -1, which makes JSON without an envelope count as a failure.
void ReadEnvelope(Wirelink::CRapidJsonProto& answer, Wren::Base::Error::ErrorCode& error) {
    error = Wren::Base::Error::ErrorCode(1, answer.get_int("/ResponseStatus/ErrorModule", -1),
                                         answer.get_int("/ResponseStatus/ErrorCode", -1));
    error.SetCasadingErrorInfo(answer.get_string("/ResponseStatus/CascadingErrorInfo", ""));
}

}  // namespace

LoginAnswerStruct::~LoginAnswerStruct() {
    Wipe(token);
    Wipe(encryptKey);
}

bool LoginExchange(unsigned int site, const CredentialsStruct& credentials, LoginAnswerStruct& answer,
                   Wren::Base::Error::ErrorCode& error) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    {
        Wirelink::CRapidJsonProto body;
        body.set_v("/LoginRequest/UserName", credentials.userName);
        body.set_v("/LoginRequest/Password", credentials.password);
        std::string text = body.get_str(Wirelink::CRapidJsonProto::kCompact);
        send->SetVal_send_data(text);
        // This string holds the password in clear, so it is cleansed before its memory is
        // released.
        Wipe(text);
    }
    send->SetVal_Method("POST");
    send->SetVal_URL(StandInPaths::kLogin);
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    if (!CNetCommManager::Instance().ClientSynSend(recv, send, site)) {
        error = recv->GetVal_Error_code();
        return false;
    }

    Wirelink::CRapidJsonProto reply;
    if (!reply.parse(recv->GetVal_Receive_Data())) {
        return BadAnswer(error, "login answer is not JSON");
    }
    ReadEnvelope(reply, error);
    if (error.GetSubError() != 0) {
        return false;
    }
    const std::string data = kData;
    answer.token = reply.get_string(data + "Token", "");
    if (answer.token.empty() || !IsHeaderSafeToken(answer.token)) {
        Wipe(answer.token);
        return BadAnswer(error, "login answer holds no usable token");
    }
    answer.userId = reply.get_int64(data + "UserID", 0);
    const int items = reply.get_count(data + "PermissionItems");
    // Array paths count from 1 here: a count of 3 reads PermissionItems[1] to PermissionItems[3].
    for (int i = 1; i <= items; ++i) {
        answer.permissionItems.push_back(reply.get_string(data + "PermissionItems[" + std::to_string(i) + "]", ""));
    }
    answer.encryptKey = reply.get_string(data + "EncryptKey", "");
    error.Clear();
    return true;
}

}  // namespace details
}  // namespace Keystone
