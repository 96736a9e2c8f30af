#pragma once
// What every web-service answer and list shares: the response envelope, the
// change operation of a listed record, and the joined id lists of bodies.
//
// An answer reads
//   {"ResponseStatus":{"ErrorModule":m,"ErrorCode":s,"CascadingErrorInfo":"..",
//                      "Data":{...}}}
// and only the sub error ("ErrorCode") decides: 0 is success, anything else
// (a missing code included, read as -1) is a failure. The main error is
// carried along but never tested.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

// Change operation carried by each record of a list ("Method"); other values
// are ignored by the consumers.
enum RecordMethod : std::int32_t {
    RECORD_METHOD_ADD = 0,
    RECORD_METHOD_MODIFY = 1,
    RECORD_METHOD_DELETE = 2,
};

// The client resource version a request is asked with: -1 for everything,
// 0 or more for the changes since that version.
inline constexpr int kFullDownloadVersion = -1;

namespace details {

// The payload of every answer lies under this prefix.
inline constexpr const char* kResponseDataPrefix = "/ResponseStatus/Data/";

// Reads the envelope of a parsed answer into `error`: "ErrorModule" (default
// -1) as the main error, "ErrorCode" (default -1) as the sub error and
// "CascadingErrorInfo" (default empty), and marks it as reported by the server
// (sub-system code 1). The error's detail map is kept. A null document reads
// as an answer without envelope.
void ParseError(Wren::Base::Error::ErrorCode& error, std::shared_ptr<Wirelink::CRapidJsonProto> doc);

// Sets in `error` what ParseError sets, as `read` (an error ParseError filled
// elsewhere, e.g. for a page read on another thread) holds it; the detail map
// of `error` is kept.
void CopyEnvelope(Wren::Base::Error::ErrorCode& error, const Wren::Base::Error::ErrorCode& read);

// True when the envelope read by ParseError says the server succeeded.
inline bool IsServerSuccess(const Wren::Base::Error::ErrorCode& error) { return error.GetSubError() == 0; }

// `out` (empty on entry) becomes the ids in ascending decimal order joined by
// ","; an empty set leaves it empty.
void Set2String(std::string& out, const std::set<unsigned int>& ids);

// The same for type codes, in vector order.
void Vector2String(std::string& out, const std::vector<comm_method::ResourceType>& types);

// "<arrayPath>[<index>]/": the prefix of element `index` (from 1) of an array.
std::string ArrayItemPrefix(const std::string& arrayPath, int index);

}  // namespace details
}  // namespace Inventory
