/*
 * Keeps short-lived files in a temporary folder that only the current user can enter, and deletes
 * them with the object. The folder must be created before a file is written, and each file's path
 * is remembered so that removal can empty the folder first.
 */
#include "InventoryHost/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace InventoryHost {

std::string TemporaryRoot() {
    const char* root = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is passed over in favour of /tmp, so the paths handed out don't
    // depend on the working directory.
    return root != nullptr && root[0] == '/' ? root : "/tmp";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write may take only part of the text, hence the loop; a result of 0 counts as failure,
        // as repeating it might never end.
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

CPrivateFolder::~CPrivateFolder() {
    Remove();
}

bool CPrivateFolder::Create(std::string& error) {
    if (!m_folder.empty()) {
        error = "the private folder exists already";
        return false;
    }
    std::string pattern = TemporaryRoot() + "/inventory-host-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {  // mode 0700
        error = std::string("cannot make a private temporary folder: ") + std::strerror(errno);
        return false;
    }
    m_folder = pattern;
    return true;
}

bool CPrivateFolder::Write(const std::string& name, const std::string& text, mode_t mode, std::string& path,
                           std::string& error) {
    if (m_folder.empty() || name.empty() || name.find('/') != std::string::npos) {
        error = "no private folder for " + name;
        return false;
    }
    const std::string file = m_folder + "/" + name;
    // O_EXCL makes an existing file or link of that name an error instead of opening it. The mode
    // applies from creation on, less the bits of the umask.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        error = "cannot create " + file + ": " + std::strerror(errno);
        return false;
    }
    // Remembered before the text is written, so that a partly written file is deleted too.
    m_files.push_back(file);
    const bool written = WriteAll(fd, text);
    // Closed even after a failed write, and checked because some file systems report a write error
    // only here.
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + file;
        return false;
    }
    path = file;
    return true;
}

// The files go first, since rmdir removes only an empty folder. Calling it again does nothing, and
// clearing the name allows a new Create.
void CPrivateFolder::Remove() {
    for (const std::string& file : m_files) {
        unlink(file.c_str());
    }
    m_files.clear();
    if (!m_folder.empty()) {
        rmdir(m_folder.c_str());
        m_folder.clear();
    }
}

}  // namespace InventoryHost
