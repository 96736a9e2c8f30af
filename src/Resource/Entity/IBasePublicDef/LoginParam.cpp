#include "Resource/Entity/IBasePublicDef/LoginParam.h"

namespace Inventory {

bool LoginParam::IsNeedLogout(const LoginParam& other) const {
    return strLoginAddress != other.strLoginAddress || uLoginPort != other.uLoginPort ||
           strUserName != other.strUserName || strUserPwd != other.strUserPwd;
}

}  // namespace Inventory
