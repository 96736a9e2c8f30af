#include "InventoryHost/SharedLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace InventoryHost {

CSharedLibrary::~CSharedLibrary() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

bool CSharedLibrary::Open(const std::string& path, std::string& error) {
    if (m_handle != nullptr) {
        error = "a library is already open";
        return false;
    }
    dlerror();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return false;
    }
    m_path = path;
    return true;
}

void* CSharedLibrary::FindSymbol(const char* name, std::string& error) const {
    if (m_handle == nullptr) {
        error = "no library is open";
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(m_handle, name);
    if (symbol == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : std::string(name) + " is null in " + m_path;
    }
    return symbol;
}

std::string ProgramDirectory() {
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size() - 1) {
        return {};
    }
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LibraryDirectoryBesideProgram() {
    const std::string programDirectory = ProgramDirectory();
    if (programDirectory.empty()) {
        return {};
    }
    const std::string beside = programDirectory + "/../lib";
    char resolved[PATH_MAX];
    return realpath(beside.c_str(), resolved) != nullptr ? std::string(resolved) : beside;
}

}  // namespace InventoryHost
