#include "Keystone/FrameSystemConfigMgr.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "WrenBase/CallJournal.h"

namespace Keystone {

namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? value : nullptr;
}

}  // namespace

CFrameSystemConfigMgr::CFrameSystemConfigMgr() : m_clientDataPublicPath(DefaultClientDataPublicPath()) {}

void CFrameSystemConfigMgr::UpdateConfig() {
    Wren::Base::CCallJournal::Instance().Record("CFrameSystemConfigMgr::UpdateConfig");
    m_updateConfigCount.fetch_add(1, std::memory_order_relaxed);
}

std::size_t CFrameSystemConfigMgr::GetUpdateConfigCount() const {
    return m_updateConfigCount.load(std::memory_order_relaxed);
}

std::string CFrameSystemConfigMgr::GetClientDataPublicPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientDataPublicPath;
}

void CFrameSystemConfigMgr::SetClientDataPublicPath(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clientDataPublicPath = folder;
}

std::string CFrameSystemConfigMgr::DefaultClientDataPublicPath() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* dataHome = NonEmptyEnv("XDG_DATA_HOME")) {
        base = dataHome;
    } else if (const char* home = NonEmptyEnv("HOME")) {
        base = fs::path(home) / ".local" / "share";
    } else {
        std::error_code error;
        base = fs::temp_directory_path(error);
        if (error) {
            base = "/tmp";
        }
    }
    return (base / "Keystone" / "PublicData").string();
}

}  // namespace Keystone
