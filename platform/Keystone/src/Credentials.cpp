// Reading the login password. A file keeps the password out of the
// configuration text (and so out of whatever stores or logs that text).

#include <cstdint>
#include <vector>

#include "LoginExchange.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetTransport.h"
#include "SecretText.h"
#include "WrenBase/FileSystem.h"

namespace Keystone {
namespace details {
namespace {

namespace FileSystem = Wren::Base::FileSystem;

constexpr std::int64_t kMaxPasswordFileBytes = 64 * 1024;

bool ReadFirstLine(const std::string& path, std::string& line) {
    FileSystem::ScopedFile file(FileSystem::OpenFile(path, FileSystem::kAccessRead, FileSystem::kOpenExisting));
    if (!file) {
        return false;
    }
    const std::int64_t size = FileSystem::FileStat(file.get());
    if (size < 0 || size > kMaxPasswordFileBytes) {
        return false;
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    const std::int64_t read = size == 0 ? 0 : FileSystem::ReadFile(file.get(), &content[0], content.size());
    if (read != size) {
        Wipe(content);
        return false;
    }
    const std::size_t end = content.find('\n');
    line.assign(content, 0, end == std::string::npos ? content.size() : end);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    Wipe(content);
    return true;
}

bool NoCredentials(Wren::Base::Error::ErrorCode& error, const char* why) {
    error = TransportError::Make(LoginError::kNoCredentials);
    error.SetDetail("description", why);
    return false;
}

}  // namespace

CredentialsStruct::~CredentialsStruct() { Wipe(password); }

bool LoadCredentials(const CKeystoneConfig& config, CredentialsStruct& credentials,
                     Wren::Base::Error::ErrorCode& error) {
    if (config.userName.empty()) {
        return NoCredentials(error, "no user name configured");
    }
    credentials.userName = config.userName;
    if (!config.password.empty()) {
        credentials.password = config.password;
        return true;
    }
    if (config.passwordFile.empty()) {
        return NoCredentials(error, "no password file configured");
    }
    if (!ReadFirstLine(config.passwordFile, credentials.password) || credentials.password.empty()) {
        Wipe(credentials.password);
        return NoCredentials(error, "password file unreadable or empty");
    }
    return true;
}

}  // namespace details
}  // namespace Keystone
