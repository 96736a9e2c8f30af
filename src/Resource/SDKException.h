#pragma once
// CSDKException: the hub for the device SDK's process-wide exception
// callback (lost and restored connections, playback exceptions).
//
// InitException, at every start and update, starts the loop on which the
// connection events are handled (Wren::Base::CMessageLoopForNetSDK) and
// installs the callback; UninitException, at every stop, stops that loop and
// removes the callback.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CSDKException : public Wren::Base::CSingleton<CSDKException> {
public:
    // Passes back what the SDK returns for the installation.
    int InitException();
    void UninitException();

    // The callback the SDK calls on its own threads; `user` is the hub.
    static void SDKExceptionCallBack(unsigned type, int userId, int handle, void* user);

private:
    friend class Wren::Base::CSingleton<CSDKException>;
    CSDKException() = default;
    virtual ~CSDKException() = default;
};

}  // namespace Inventory
