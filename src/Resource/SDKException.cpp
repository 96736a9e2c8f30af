#include "Resource/SDKException.h"

#include "DevLinkSDK/DevLinkSDK.h"
#include "WrenBase/Log.h"
#include "WrenBase/MessageLoopForNetSDK.h"

namespace Inventory {

int CSDKException::InitException() {
    Wren::Base::CMessageLoopForNetSDK::Instance().Start();
    return DLK_DEV_SetExceptionCallBack_V30(0, nullptr, &CSDKException::SDKExceptionCallBack, this);
}

void CSDKException::UninitException() {
    Wren::Base::CMessageLoopForNetSDK::Instance().Stop();
    DLK_DEV_SetExceptionCallBack_V30(0, nullptr, nullptr, this);
}

void CSDKException::SDKExceptionCallBack(unsigned type, int userId, int handle, void* /*user*/) {
    INVENTORY_LOG_INFO("SDKExceptionCallBack, type: %u, use id: %d, Handle id: %d", type, userId, handle);
}

}  // namespace Inventory
