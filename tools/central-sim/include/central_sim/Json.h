#pragma once
// Small JSON helpers over RapidJSON, addressed by the slash paths the wire
// protocol uses ("/AreasRequest/PageIndex", "AreaList/Area[2]/ID").
//
// Reads never assert: a missing key or a value of another type gives the
// caller's default, so that hostile request bodies cannot stop the server.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <rapidjson/document.h>

namespace CentralSim {

using JsonAllocator = rapidjson::Document::AllocatorType;

// Records are shared read-only documents: a snapshot hands out pointers and
// an edit replaces the pointer, so readers never see a half-changed record.
using RecordPtr = std::shared_ptr<const rapidjson::Document>;

// Deepest nesting a parsed text may have. Deeper input is refused before
// parsing, because writing and comparing documents recurse.
constexpr int kMaxJsonDepth = 64;

// Parses `text` into `doc`. False (with a reason) for malformed or too deeply
// nested text; `doc` is then left null.
bool ParseJson(std::string_view text, rapidjson::Document& doc, std::string* error = nullptr);

// Compact text of a value.
std::string ToJsonText(const rapidjson::Value& value);

// Finds the value at a slash path below `root`. Segments name object members;
// "Key[i]" picks element i (from 1) of the array "Key". A leading slash is
// optional. Null when any step is missing or of another type.
const rapidjson::Value* FindPath(const rapidjson::Value& root, std::string_view path);

// Integer at `path` (any JSON integer that fits in 64 bits), else `fallback`.
std::int64_t GetInt(const rapidjson::Value& root, std::string_view path, std::int64_t fallback);

// Text at `path`, else `fallback`. Numbers are not converted.
std::string GetString(const rapidjson::Value& root, std::string_view path, std::string_view fallback = {});

// The object member at `path`, creating objects on the way (and replacing any
// non-object that stands in the way). Array segments are not supported here.
rapidjson::Value& EnsurePath(rapidjson::Value& root, std::string_view path, JsonAllocator& alloc);

void SetInt(rapidjson::Value& root, std::string_view path, std::int64_t value, JsonAllocator& alloc);
void SetString(rapidjson::Value& root, std::string_view path, std::string_view value, JsonAllocator& alloc);
void SetValue(rapidjson::Value& root, std::string_view path, rapidjson::Value&& value, JsonAllocator& alloc);

// One field of a record as the record builders list them: a slash path and
// a number or a text.
struct JsonFieldStruct {
    JsonFieldStruct(std::string fieldPath, std::int64_t number) : path(std::move(fieldPath)), value(number) {}
    JsonFieldStruct(std::string fieldPath, std::string text) : path(std::move(fieldPath)), value(std::move(text)) {}

    std::string path;
    std::variant<std::int64_t, std::string> value;
};

// Sets every field below `root`, in the list's order (SetInt or SetString).
void SetFields(rapidjson::Value& root, std::initializer_list<JsonFieldStruct> fields, JsonAllocator& alloc);

// A new object of the given fields, in order.
rapidjson::Document MakeRecord(std::initializer_list<JsonFieldStruct> fields);

// Sets at `path` an array of `count` objects, object i filled by
// fill(object, i), in order.
template <typename Fill>
void SetObjectRows(rapidjson::Value& root, std::string_view path, std::size_t count, Fill fill, JsonAllocator& alloc) {
    rapidjson::Value rows(rapidjson::kArrayType);
    for (std::size_t i = 0; i < count; ++i) {
        rapidjson::Value object(rapidjson::kObjectType);
        fill(object, i);
        rows.PushBack(std::move(object), alloc);
    }
    SetValue(root, path, std::move(rows), alloc);
}

// Sets at `path` an array of one object per item, filled by
// fill(object, item), in the items' order.
template <typename Items, typename Fill>
void SetObjectList(rapidjson::Value& root, std::string_view path, const Items& items, Fill fill,
                   JsonAllocator& alloc) {
    auto item = std::begin(items);
    SetObjectRows(
        root, path, static_cast<std::size_t>(std::distance(std::begin(items), std::end(items))),
        [&](rapidjson::Value& object, std::size_t) { fill(object, *item++); }, alloc);
}

// Removes the member at `path`; true when there was one.
bool RemovePath(rapidjson::Value& root, std::string_view path);

// A JSON text value copied into `alloc`.
rapidjson::Value MakeString(std::string_view text, JsonAllocator& alloc);

// Structural equality with a JSON text (member order does not matter).
// False when `expected` does not parse.
bool JsonEquals(const rapidjson::Value& actual, std::string_view expected);

}  // namespace CentralSim
