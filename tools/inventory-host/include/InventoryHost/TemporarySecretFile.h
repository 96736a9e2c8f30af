#pragma once
// CTemporarySecretFile: a secret handed to another component through a file
// rather than a command line or a configuration text, which others may see
// (ps, logs).
//
// The file is made in a fresh private directory (mode 0700) under $TMPDIR
// (else /tmp), created exclusively with mode 0600 and holding the secret on
// its first line. The destructor removes both.

#include <string>

namespace InventoryHost {

class CTemporarySecretFile {
public:
    CTemporarySecretFile() = default;
    ~CTemporarySecretFile();
    CTemporarySecretFile(const CTemporarySecretFile&) = delete;
    CTemporarySecretFile& operator=(const CTemporarySecretFile&) = delete;

    // Writes `secret` (which must not hold a line end). False with a reason.
    bool Create(const std::string& secret, std::string& error);
    void Remove();

    const std::string& Path() const { return m_path; }

private:
    std::string m_directory;
    std::string m_path;
};

}  // namespace InventoryHost
