#include "Keystone/Keystone.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Keystone/DestroyEntityTask.h"
#include "Keystone/FrameSystemConfigMgr.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/ThreadPoolForFastTask.h"
#include "Keystone/ThreadPoolForSlowTask.h"
#include "SecretText.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/Log.h"

namespace Keystone {
namespace {

using Wren::Base::LoggerName::kKeystone;

void Journal(const char* entry) { Wren::Base::CCallJournal::Instance().Record(entry); }

struct LanguageStruct {
    std::mutex mutex;
    std::string language;
};

LanguageStruct& Language() {
    static LanguageStruct* language = new LanguageStruct();
    return *language;
}

// Everything of the configuration that lives outside the transport.
bool ApplyLocalSettings(const CKeystoneConfig& config) {
    bool ok = true;
    if (!config.clientDataFolder.empty()) {
        CFrameSystemConfigMgr::Instance().SetClientDataPublicPath(config.clientDataFolder);
    }
    if (config.destroyEntityDelayMs.has_value()) {
        CDestroyEntityTask::SetDelayMs(*config.destroyEntityDelayMs);
    }
    PrivateEncrypt::SelectCipher(config.fieldCipher == CKeystoneConfig::FieldCipher::kVisibleFake
                                     ? PrivateEncrypt::CipherKind::kVisibleFake
                                     : PrivateEncrypt::CipherKind::kSession);
    if (!config.encryptKey.empty() && !PrivateEncrypt::SetSessionKeyBase64(config.encryptKey)) {
        WREN_LOG(Error, kKeystone, "configuration: EncryptKey: not base64 of 32 bytes");
        ok = false;
    }
    return ok;
}

void WaitForPool(details::CTaskThreadPool& pool) {
    if (!pool.WaitUntilIdle()) {
        WREN_LOG(Warn, kKeystone, "%s still busy at UninitKeystone", pool.GetName().c_str());
    }
}

}  // namespace

bool InitKeystone(CICommonServiceInterface* /*commonService*/, std::string config) {
    Journal("Keystone::InitKeystone");
    auto parsed = std::make_shared<CKeystoneConfig>();
    std::vector<std::string> problems;
    bool ok = ParseKeystoneConfig(config, *parsed, problems);
    details::Wipe(config);  // the text may carry a test password or token

    // The logger first, so that what follows lands where the file says.
    if (!parsed->logConfigFile.empty() && !Wren::Base::details::CLog::Instance().Configure(parsed->logConfigFile)) {
        WREN_LOG(Error, kKeystone, "configuration: LogConfigFile: not usable, default logging kept");
        ok = false;
    }
    for (const std::string& problem : problems) {
        WREN_LOG(Error, kKeystone, "configuration: %s", problem.c_str());
    }
    SetKeystoneConfig(parsed);
    CNetCommManager::Instance().Configure(*parsed);
    ok = ApplyLocalSettings(*parsed) && ok;
    WREN_LOG(Info, kKeystone, "InitKeystone done, central server %s", parsed->server.host.empty() ? "none" : "set");
    return ok;
}

void UpdateAfterSwitch() { Journal("Keystone::UpdateAfterSwitch"); }

void SwitchLanguale(std::string language) {
    Journal("Keystone::SwitchLanguale");
    LanguageStruct& current = Language();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.language = std::move(language);
}

std::string GetCurrentLanguage() {
    LanguageStruct& current = Language();
    std::lock_guard<std::mutex> lock(current.mutex);
    return current.language;
}

void StopWorking() { Journal("Keystone::StopWorking"); }

void UninitKeystone() {
    Journal("Keystone::UninitKeystone");
    WaitForPool(CThreadPoolForFastTask::Instance());
    WaitForPool(CThreadPoolForSlowTask::Instance());
    CLoginManager::Instance().Logout();
    CNetCommManager::Instance().GetSiteRouting().ClearDownloaded();
}

}  // namespace Keystone
