#include "Download/WebServiceComm/SecretFieldParse.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Keystone/PrivateEncrypt.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/JsonObjectView.h"

namespace Inventory {
namespace details {

namespace {

// Taken out one after the other: the order decides where the members left
// move to (RemoveMember moves an object's last member into the place freed).
constexpr const char* kSecretMembers[] = {"StreamSecretKey", "Password"};

void RemoveSecretMembers(rapidjson::Value& value) {
    if (value.IsObject()) {
        for (const char* name : kSecretMembers) {
            // Every member of the name: RemoveMember takes the first alone,
            // and a name given twice must not keep its second secret.
            while (value.RemoveMember(name)) {
            }
        }
        for (auto& member : value.GetObject()) {
            RemoveSecretMembers(member.value);
        }
    } else if (value.IsArray()) {
        for (auto& item : value.GetArray()) {
            RemoveSecretMembers(item);
        }
    }
}

}  // namespace

std::string DecryptSecretField(const std::string& cipher, int secureEncryptType, ID site) {
    std::string clear;
    const bool ok = secureEncryptType == kSensitiveEncryptType
                        ? Keystone::PrivateEncrypt::AESDecryptForSensitiveInfor(clear, cipher, site, false)
                        : Keystone::PrivateEncrypt::PrivateAESDecryptUseSHA(clear, cipher, site, false);
    if (!ok) {
        WipeSecretText(clear);
    }
    return clear;
}

std::string TextWithoutSecretMembers(const Wirelink::CJsonObjectView& view) {
    std::string text;
    return view.TextWithout(text, {kSecretMembers[0], kSecretMembers[1]}) ? text : WithoutSecretMembers(view.Text(""));
}

std::string AnswerWithoutSecretMembers(Wirelink::CRapidJsonProto& doc, const std::string& answer) {
    std::string text;
    return Wirelink::CJsonObjectView::DocumentTextWithout(doc, text, {kSecretMembers[0], kSecretMembers[1]})
               ? text
               : WithoutSecretMembers(answer);
}

std::string WithoutSecretMembers(const std::string& objectText) {
    rapidjson::Document json;
    if (json.Parse(objectText.c_str(), objectText.size()).HasParseError()) {
        return std::string();
    }
    RemoveSecretMembers(json);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    json.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace details
}  // namespace Inventory
