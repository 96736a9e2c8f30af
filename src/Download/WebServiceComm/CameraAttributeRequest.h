#pragma once
// What both camera attribute requests (face capture, human body) share: one
// text field of camera keys, sent to the cameras' site, and an answer of one
// entry per camera whose attribute values are texts such as "1,,3". Each
// kind is a row (CameraAttributeKindStruct) read by the same code.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

struct CameraAttributeRequestStruct {
    const char* function;     // short name of the log lines
    const char* path;         // under "/OPCAL/Hornbeam/"
    const char* idsField;     // "/<Root>/CameraElementIDs"
    const char* rawDataText;  // heads each logged piece of the body
    const char* failedText;   // before ", [MainError: %d],[SubError: %d]"
};

// Sends the keys `cameraIds` (joined with "," in vector order) to `site`.
// False when sending failed (`error` = the transport's error) or the answer
// carries an error envelope (`error` = the envelope); true otherwise, with
// `raw` the body (empty for an empty answer), logged in pieces of 1024.
bool SendCameraAttributeRequest(const CameraAttributeRequestStruct& request, ID site,
                                const std::vector<ID>& cameraIds, std::string& raw,
                                Wren::Base::Error::ErrorCode& error);

// The list of integers a text such as "1,,3" holds (empty pieces dropped).
std::vector<std::int32_t> AttributeValues(const std::string& text);

// The answer's list of camera entries, for both kinds.
inline constexpr const char* kCameraAttributeArrayPath = "/ResponseStatus/Data/CameraElementList";

// One attribute kind: its request, where a camera's key and values stand in
// an entry of the answer, and which value fills which field of `Attribute`.
template <typename Attribute>
struct CameraAttributeKindStruct {
    using Field = std::vector<std::int32_t> Attribute::*;

    CameraAttributeRequestStruct request;
    const char* entryPath;    // under "CameraElementList[i]/", ending in "/" (or ""): holds "ID"
    const char* valuesPath;   // under the entry, ending in "/": holds the values
    const char* successText;  // logged after a parsed answer
    std::vector<std::pair<const char*, Field>> fields;  // value key, field it fills
};

// Fills `attributes` from the entries of `raw`, by camera key ("ID", -1 when
// missing); a later entry of a key replaces an earlier one.
template <typename Attribute>
void ParseCameraAttributes(const CameraAttributeKindStruct<Attribute>& kind, const std::string& raw,
                           std::map<ID, Attribute>& attributes) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    const int n = doc->get_count(kCameraAttributeArrayPath);
    for (int i = 1; i <= n; ++i) {
        const std::string entry = ArrayItemPrefix(kCameraAttributeArrayPath, i) + kind.entryPath;
        const std::string values = entry + kind.valuesPath;
        Attribute attribute;
        for (const auto& field : kind.fields) {
            attribute.*field.second = AttributeValues(doc->get_string(values + field.first, ""));
        }
        attributes[static_cast<ID>(doc->get_int(entry + "ID", -1))] = std::move(attribute);
    }
}

// Sends the kind's request and parses a non-empty answer into `attributes`;
// as SendCameraAttributeRequest for the result and `error`.
template <typename Attribute>
bool GetCameraAttributes(const CameraAttributeKindStruct<Attribute>& kind, ID site, const std::vector<ID>& cameraIds,
                         std::map<ID, Attribute>& attributes, Wren::Base::Error::ErrorCode& error) {
    std::string raw;
    if (!SendCameraAttributeRequest(kind.request, site, cameraIds, raw, error)) {
        return false;
    }
    if (!raw.empty()) {
        ParseCameraAttributes(kind, raw, attributes);
        DOWNLOAD_LOG_INFO_AS(kind.request.function, "%s", kind.successText);
    }
    return true;
}

}  // namespace details
}  // namespace Inventory
