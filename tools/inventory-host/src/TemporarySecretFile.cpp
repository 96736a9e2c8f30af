#include "InventoryHost/TemporarySecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "InventoryHost/PrivateFolder.h"

namespace InventoryHost {

CTemporarySecretFile::~CTemporarySecretFile() {
    Remove();
}

bool CTemporarySecretFile::Create(const std::string& secret, std::string& error) {
    if (!m_path.empty()) {
        error = "the secret file exists already";
        return false;
    }
    if (secret.find_first_of("\r\n") != std::string::npos) {
        error = "a secret must be one line";
        return false;
    }
    std::string pattern = TemporaryRoot() + "/inventory-host-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {  // mode 0700
        error = std::string("cannot make a private temporary folder: ") + std::strerror(errno);
        return false;
    }
    m_directory = buffer.data();
    const std::string path = m_directory + "/password";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = std::string("cannot create the temporary password file: ") + std::strerror(errno);
        Remove();
        return false;
    }
    m_path = path;
    const bool written = WriteAll(fd, secret + "\n");
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write the temporary password file";
        Remove();
        return false;
    }
    return true;
}

void CTemporarySecretFile::Remove() {
    if (!m_path.empty()) {
        unlink(m_path.c_str());
        m_path.clear();
    }
    if (!m_directory.empty()) {
        rmdir(m_directory.c_str());
        m_directory.clear();
    }
}

}  // namespace InventoryHost
