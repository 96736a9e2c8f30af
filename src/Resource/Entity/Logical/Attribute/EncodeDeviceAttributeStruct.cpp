#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"

#include "Resource/Entity/Logical/Attribute/SecretText.h"

namespace Inventory {

EncodeDeviceAttribute::~EncodeDeviceAttribute() { details::WipeSecretText(stream_secret_key); }

}  // namespace Inventory
