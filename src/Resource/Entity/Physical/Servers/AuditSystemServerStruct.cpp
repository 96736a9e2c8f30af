/*
 * Keeps the password-wiping destructor out of line, so the header needs no SecretText.h.
 */
#include "Resource/Entity/Physical/Servers/AuditSystemServerStruct.h"

#include "Resource/Entity/Logical/Attribute/SecretText.h"

namespace Inventory {

AuditSystemServerStruct::~AuditSystemServerStruct() { details::WipeSecretText(password); }

}  // namespace Inventory
