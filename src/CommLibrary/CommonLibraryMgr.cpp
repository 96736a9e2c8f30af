#include "CommLibrary/CommonLibraryMgr.h"

namespace Inventory {

void CCommonLibraryMgr::AddCommonLibrary(ILibraryInterface* library) {
    if (library != nullptr) {
        m_libraries.push_back(library);
    }
}

// The fan-outs walk a copy: a library may register another one from inside
// its own call, which would invalidate a walk over the list itself.

bool CCommonLibraryMgr::UpdateFrame(std::string& error, int n) {
    const std::vector<ILibraryInterface*> libraries = m_libraries;
    for (ILibraryInterface* library : libraries) {
        if (!library->UpdateFrame(error, n)) {
            return false;
        }
    }
    return true;
}

bool CCommonLibraryMgr::StopWorking(int n) {
    const std::vector<ILibraryInterface*> libraries = m_libraries;
    for (ILibraryInterface* library : libraries) {
        library->StopWorking(n);
    }
    return true;
}

bool CCommonLibraryMgr::UnInit() {
    const std::vector<ILibraryInterface*> libraries = m_libraries;
    for (ILibraryInterface* library : libraries) {
        library->UnInit();
    }
    m_libraries.clear();
    return true;
}

}  // namespace Inventory
