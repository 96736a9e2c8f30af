#pragma once
// ILibraryInterface: what a sub-library of the client implements to follow the
// resource plug-in's lifecycle (see CCommonLibraryMgr).

#include <string>

namespace Inventory {

// Virtual slots, in order: UnInit, StopWorking, UpdateFrame. The library is
// never deleted through this interface, so the destructor adds no slot.
class ILibraryInterface {
public:
    // The plug-in is unloaded; the result is not used.
    virtual bool UnInit() = 0;
    // The plug-in stops working; receives the framework's argument.
    virtual void StopWorking(int n) = 0;
    // After a login or site switch. On failure the library may write why into
    // `error`.
    virtual bool UpdateFrame(std::string& error, int n) = 0;

protected:
    ILibraryInterface() = default;
    ILibraryInterface(const ILibraryInterface&) = default;
    ILibraryInterface& operator=(const ILibraryInterface&) = default;
    ~ILibraryInterface() = default;
};

}  // namespace Inventory
