#include "JsonText.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "JsonNumber.h"

namespace Wirelink {
namespace details {
namespace {

// Forwards the reader's events to the document and refuses to nest deeper
// than the limit. The iterative reader keeps the parse itself off the stack.
class CDepthLimitedHandler {
public:
    CDepthLimitedHandler(JsonDocument& document, int maxDepth)
        : m_document(document), m_maxDepth(maxDepth) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    // Numbers arrive as text (below); kept for the reader's interface.
    bool Double(double d) { return std::isfinite(d) && m_document.Double(d); }
    // The reader hands every number over as its text (its own decimal
    // conversion can miss the nearest double by a unit in the last place).
    // A number too large for a double is refused: written back as infinity
    // it would cut the text short.
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        JsonNumberStruct number;
        if (!ReadJsonNumber(std::string_view(str, length), number)) {
            return false;
        }
        switch (number.kind) {
            case JsonNumberStruct::Kind::kInt: return m_document.Int(static_cast<int>(number.i));
            case JsonNumberStruct::Kind::kUint: return m_document.Uint(static_cast<unsigned>(number.u));
            case JsonNumberStruct::Kind::kInt64: return m_document.Int64(number.i);
            case JsonNumberStruct::Kind::kUint64: return m_document.Uint64(number.u);
            case JsonNumberStruct::Kind::kDouble: return m_document.Double(number.d);
        }
        return false;
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return m_document.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return m_document.Key(str, length, copy);
    }
    bool StartObject() { return Enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return Enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    bool Enter() { return ++m_depth <= m_maxDepth; }

    JsonDocument& m_document;
    const int m_maxDepth;
    int m_depth = 0;
};

constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;

}  // namespace

bool ParseJsonInPlace(std::vector<char>& text, int maxDepth, JsonDocument& document) {
    JsonDocument parsed;
    // A NUL byte can never be part of a JSON text, but the reader would take
    // it for the end of the input and accept whatever came before it.
    bool ok = false;
    const std::size_t length = text.empty() ? 0 : text.size() - 1;
    if (length > 0 && text[length] == '\0' && std::memchr(text.data(), '\0', length) == nullptr) {
        rapidjson::InsituStringStream stream(text.data());
        auto generator = [&](JsonDocument& target) {
            CDepthLimitedHandler handler(target, maxDepth);
            rapidjson::Reader reader;
            ok = !reader.Parse<kParseFlags>(stream, handler)
                      .IsError();
            return ok;
        };
        parsed.Populate(generator);
    }
    if (!ok) {
        parsed.SetObject();
    }
    document.Swap(parsed);
    return ok;
}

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
    if (complete) {
        out.append(buffer.GetString(), buffer.GetSize());
    }
    return complete;
}

}  // namespace details
}  // namespace Wirelink
