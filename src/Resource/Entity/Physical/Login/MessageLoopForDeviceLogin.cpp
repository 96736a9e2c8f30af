#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"

namespace Inventory {

CMessageLoopForDeviceLogin::CMessageLoopForDeviceLogin() : CMessageLoopWorkThread("CMessageLoopForDeviceLogin") {}

CMessageLoopForDeviceLogin::~CMessageLoopForDeviceLogin() = default;

}  // namespace Inventory
