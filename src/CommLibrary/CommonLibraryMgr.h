#pragma once
// CCommonLibraryMgr: the sub-libraries that follow the plug-in's lifecycle.
//
// Other plug-ins register sub-libraries while the framework loads them; the
// plug-in then updates them after each login or switch, stops them when it
// stops and uninitialises them (emptying the list) when it is unloaded.
// Registrations survive StopWorking, so the next UpdateFrame reaches the same
// libraries again.
//
// The pointers are not owned. The list has no lock: registration and the
// fan-outs all run on the framework's thread.

#include <string>
#include <vector>

#include "CommLibrary/ILibraryInterface.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CCommonLibraryMgr : public Wren::Base::CSingleton<CCommonLibraryMgr> {
public:
    // Appends the library; null is ignored, a repeat is added again (and is
    // then called twice).
    void AddCommonLibrary(ILibraryInterface* library);

    // Updates each library in registration order and stops at the first one
    // that refuses: false then, with the text it wrote in `error`. True when
    // all agreed or none is registered.
    bool UpdateFrame(std::string& error, int n);
    // Stops every library in registration order; always true.
    bool StopWorking(int n);
    // Uninitialises every library in registration order, then forgets them
    // all; always true.
    bool UnInit();

private:
    friend class Wren::Base::CSingleton<CCommonLibraryMgr>;
    CCommonLibraryMgr() = default;
    virtual ~CCommonLibraryMgr() = default;

    std::vector<ILibraryInterface*> m_libraries;
};

}  // namespace Inventory
