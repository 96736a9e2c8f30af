#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"

#include "Resource/Entity/Logical/Attribute/SecretText.h"

namespace Inventory {

EncodeDeviceStruct::~EncodeDeviceStruct() {
    details::WipeSecretText(stream_secret_key);
    details::WipeSecretText(login_param.strUserPwd);
}

}  // namespace Inventory
