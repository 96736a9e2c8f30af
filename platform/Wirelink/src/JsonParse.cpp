#include "JsonText.h"

#include "JsonDocumentBuilder.h"
#include "JsonReader.h"

namespace Wirelink {
namespace details {

namespace {

bool ParseInto(JsonDocument& parsed, char* text, std::size_t length, int maxDepth, JsonDocument& document) {
    bool ok = false;
    if (length > 0) {
        CJsonDocumentBuilder builder(parsed.GetAllocator(), maxDepth);
        const JsonReadResultStruct read = ReadJsonInSitu(text, builder);
        // The reader stops at the first NUL byte and takes it for the end
        // of the input; a JSON text holds none, so a parse that ends before
        // the text does met one and accepted whatever came before.
        ok = !read.result.IsError() && read.end == length;
        if (ok) {
            builder.MoveRootTo(parsed);
        }
    }
    if (!ok) {
        parsed.SetObject();
    }
    document.Swap(parsed);
    return ok;
}

}  // namespace

bool ParseJsonInPlace(char* text, std::size_t length, int maxDepth, JsonDocument& document) {
    JsonDocument parsed;
    return ParseInto(parsed, text, length, maxDepth, document);
}

bool ParseJsonInPlace(char* text, std::size_t length, int maxDepth, JsonAllocator& allocator,
                      JsonDocument& document) {
    JsonDocument parsed(rapidjson::kNullType, &allocator);
    return ParseInto(parsed, text, length, maxDepth, document);
}

}  // namespace details
}  // namespace Wirelink
