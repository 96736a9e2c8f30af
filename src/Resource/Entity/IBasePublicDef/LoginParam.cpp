#include "Resource/Entity/IBasePublicDef/LoginParam.h"

#include "Resource/Entity/Logical/Attribute/SecretText.h"

namespace Inventory {

LoginParam::~LoginParam() { details::WipeSecretText(strUserPwd); }

bool LoginParam::IsNeedLogout(const LoginParam& other) const {
    return strLoginAddress != other.strLoginAddress || uLoginPort != other.uLoginPort ||
           strUserName != other.strUserName || strUserPwd != other.strUserPwd;
}

}  // namespace Inventory
