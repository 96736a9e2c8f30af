#pragma once
// CPrivateFolder: a fresh folder of mode 0700 under $TMPDIR (else /tmp) for
// the files of one run that no one else may read or swap: the embedded
// server's certificate and key, the log configuration. The destructor
// removes the files written through it, then the folder.

#include <sys/types.h>

#include <string>
#include <vector>

namespace InventoryHost {

class CPrivateFolder {
public:
    CPrivateFolder() = default;
    ~CPrivateFolder();
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;

    // Makes the folder ("inventory-host-XXXXXX"). False with a reason.
    bool Create(std::string& error);
    // Creates `name` (exclusively, never through a link) with `mode` and
    // writes `text`; its path in `path`. False with a reason.
    bool Write(const std::string& name, const std::string& text, mode_t mode, std::string& path, std::string& error);
    void Remove();

    const std::string& Path() const { return m_folder; }

private:
    std::string m_folder;
    std::vector<std::string> m_files;
};

// $TMPDIR when it names an absolute path, else /tmp.
std::string TemporaryRoot();
// Writes all of `text` to `fd`, retrying on EINTR.
bool WriteAll(int fd, const std::string& text);

}  // namespace InventoryHost
