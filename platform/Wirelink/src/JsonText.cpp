/*
 * Serialises a value into a buffer of its own, indented or compact, and appends the text to the
 * caller's string once the writer has accepted the whole value.
 */
#include "JsonText.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Wirelink {
namespace details {

bool WriteJson(const JsonValue& value, bool indented, std::string& out) {
    rapidjson::StringBuffer buffer;
    bool complete = false;
    if (indented) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        complete = value.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        complete = value.Accept(writer);
    }
    // Accept can stop part way, as at a NaN under RapidJSON's default write flags; `out` then
    // stays as it was.
    if (complete) {
        out.append(buffer.GetString(), buffer.GetSize());
    }
    return complete;
}

}  // namespace details
}  // namespace Wirelink
