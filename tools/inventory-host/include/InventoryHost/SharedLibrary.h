#pragma once
// CSharedLibrary: one library opened with dlopen, and typed lookups of its
// plain-named (extern "C") symbols.
//
//   CSharedLibrary library;
//   std::string error;
//   if (!library.Open("/opt/lib/libInventory.so", error)) { ... }
//   auto start = library.Find<bool (*)()>("Start", error);
//
// The library is opened with RTLD_NODELETE: a plug-in keeps threads and
// process-wide singletons that may outlive its UnInit, so its code must stay
// mapped until the process ends, as the client framework keeps it.

#include <string>

namespace InventoryHost {

class CSharedLibrary {
public:
    CSharedLibrary() = default;
    ~CSharedLibrary();
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    // False with dlerror's reason when the file cannot be loaded.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_handle != nullptr; }
    const std::string& Path() const { return m_path; }

    // The address of `name`, or null with a reason.
    void* FindSymbol(const char* name, std::string& error) const;

    template <typename Function>
    Function Find(const char* name, std::string& error) const {
        return reinterpret_cast<Function>(FindSymbol(name, error));
    }

private:
    void* m_handle = nullptr;
    std::string m_path;
};

// The directory that holds the running program, without a trailing slash
// (from /proc/self/exe); empty when it cannot be found.
std::string ProgramDirectory();

// The build's library folder beside the program's: <dir>/../lib.
std::string LibraryDirectoryBesideProgram();

}  // namespace InventoryHost
