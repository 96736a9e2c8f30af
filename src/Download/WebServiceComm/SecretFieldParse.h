#pragma once
// Secrets in the answers about physical resources: device and server
// passwords and device stream keys arrive enciphered and are kept
// deciphered, because the logins and players of other plug-ins need them.
// They are never logged, and the raw JSON texts the records keep for other
// plug-ins leave them out.

#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}  // namespace Wirelink

namespace Inventory {
namespace details {

// "SecureEncryptType" of a field enciphered as sensitive information; every
// other value names the general cipher.
inline constexpr int kSensitiveEncryptType = 1;

// `cipher` deciphered with the cipher "SecureEncryptType" names, for the
// answering site; an empty text when it does not decipher, so that a
// cipher text or a partial result never passes for the secret.
std::string DecryptSecretField(const std::string& cipher, int secureEncryptType, ID site);

// The JSON text `objectText` without its "StreamSecretKey" and "Password"
// members, at any depth; a text that is not JSON gives an empty text.
std::string WithoutSecretMembers(const std::string& objectText);

// WithoutSecretMembers(view.Text("")), written from the view's document
// without parsing that text again where the document tells it.
std::string TextWithoutSecretMembers(const Wirelink::CJsonObjectView& view);

// WithoutSecretMembers(answer) for the answer `doc` was parsed from.
std::string AnswerWithoutSecretMembers(Wirelink::CRapidJsonProto& doc, const std::string& answer);

}  // namespace details
}  // namespace Inventory
