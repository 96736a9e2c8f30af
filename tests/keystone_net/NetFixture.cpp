#include "NetFixture.h"

#include <set>

#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/UserCommonManager.h"
#include "Wirelink/NetlibWrapper.h"

namespace KeystoneNetTest {

ResultStruct Send(const RequestStruct& request) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method(request.method);
    send->SetVal_URL(request.path);
    if (request.setter == RequestStruct::Setter::kRequestData) {
        send->SetVal_Request_Data(request.body);
    } else if (request.setter == RequestStruct::Setter::kSendData) {
        send->SetVal_send_data(request.body);
    }
    if (request.timeoutMs != 0) {
        send->SetVal_Timeout(request.timeoutMs);
    }
    if (!request.module.empty()) {
        send->SetVal_PMX_Plugin_ID(request.module);
    }
    if (request.pattern.has_value()) {
        send->SetVal_Pattern(static_cast<Wirelink::NetlibWrapper::RequestPattern>(*request.pattern));
    }
    ResultStruct result;
    result.recv = std::make_shared<Wirelink::CClientRecvInfo>();
    result.answered = Keystone::CNetCommManager::Instance().ClientSynSend(result.recv, send, request.site);
    return result;
}

std::string ConfigFor(std::uint16_t port, const std::string& moreMembers, const std::string& scheme) {
    std::string text = R"({"Server":{"Scheme":")" + scheme + R"(","Host":"127.0.0.1","Port":)" +
                       std::to_string(port) + "}";
    if (!moreMembers.empty()) {
        text += "," + moreMembers;
    }
    return text + "}";
}

void NetTest::ResetKeystone() {
    Keystone::CNetCommManager::Instance().InstallTransport(nullptr);
    Keystone::CLoginManager::Instance().Logout();
    Keystone::SetKeystoneConfig(nullptr);
    Keystone::CNetCommManager::Instance().Configure(Keystone::CKeystoneConfig());
    Keystone::CUserCommonManager::Instance().Reset();
    Keystone::PrivateEncrypt::SelectCipher(Keystone::PrivateEncrypt::CipherKind::kSession);
    Keystone::PrivateEncrypt::SetFakeDecryptFailure(false);
    Wirelink::NetlibWrapper::SetTimeoutFacotor(-1);
}

::testing::AssertionResult IsTransportFailure(const ResultStruct& result, int expectedSubError) {
    if (result.answered) {
        return ::testing::AssertionFailure() << "the exchange succeeded";
    }
    const Wren::Base::Error::ErrorCode& error = result.recv->GetVal_Error_code();
    static const std::set<int> kReadAsSuccess = {0, 10, 217, 1126, 3208, 40001};
    if (error.GetSubSystemErrorCode() != 2 || error.GetMainError() != 20 ||
        kReadAsSuccess.count(error.GetSubError()) != 0 || error.GetSubError() != expectedSubError) {
        return ::testing::AssertionFailure() << "error " << error.ToString() << ", expected 2:20:" << expectedSubError;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace KeystoneNetTest
