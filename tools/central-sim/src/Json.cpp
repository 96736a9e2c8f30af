#include "central_sim/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace CentralSim {
namespace details {
namespace {

// Nesting depth of a JSON text, counted outside strings. Malformed text may
// give any number; the parser then refuses it anyway.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) {
                deepest = depth;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Splits "Key[3]" into "Key" and 3; index 0 when the segment has no index,
// -1 when the index is malformed.
std::string_view SplitIndex(std::string_view segment, long& index) {
    index = 0;
    const auto open = segment.find('[');
    if (open == std::string_view::npos) {
        return segment;
    }
    if (segment.back() != ']' || open + 2 > segment.size() - 1) {
        index = -1;
        return segment.substr(0, open);
    }
    long value = 0;
    for (std::size_t i = open + 1; i + 1 < segment.size(); ++i) {
        const char c = segment[i];
        if (c < '0' || c > '9' || value > 100000000) {
            index = -1;
            return segment.substr(0, open);
        }
        value = value * 10 + (c - '0');
    }
    index = value;
    return segment.substr(0, open);
}

template <class Visit>
void ForEachSegment(std::string_view path, Visit&& visit) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (!segment.empty() && !visit(segment, last)) {
            return;
        }
        if (last) {
            return;
        }
        path.remove_prefix(slash + 1);
    }
}

template <class V>
V* Member(V& object, std::string_view name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto it = object.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Shared by the const and mutable lookups.
template <class V>
V* Find(V& root, std::string_view path) {
    V* current = &root;
    ForEachSegment(path, [&](std::string_view segment, bool) {
        long index = 0;
        const std::string_view name = SplitIndex(segment, index);
        current = Member(*current, name);
        if (current && index != 0) {
            if (index < 0 || !current->IsArray() || static_cast<rapidjson::SizeType>(index) > current->Size()) {
                current = nullptr;
            } else {
                current = &(*current)[static_cast<rapidjson::SizeType>(index - 1)];
            }
        }
        return current != nullptr;
    });
    return current;
}

}  // namespace
}  // namespace details

bool ParseJson(std::string_view text, rapidjson::Document& doc, std::string* error) {
    doc.SetNull();
    if (details::NestingDepth(text) > kMaxJsonDepth) {
        if (error) {
            *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth);
        }
        return false;
    }
    rapidjson::Document parsed;
    // Iterative parsing keeps the stack flat whatever the input.
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (parsed.HasParseError()) {
        if (error) {
            *error = std::string(rapidjson::GetParseError_En(parsed.GetParseError())) + " at offset " +
                     std::to_string(parsed.GetErrorOffset());
        }
        return false;
    }
    doc.Swap(parsed);
    return true;
}

std::string ToJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

const rapidjson::Value* FindPath(const rapidjson::Value& root, std::string_view path) {
    return details::Find(root, path);
}

std::int64_t GetInt(const rapidjson::Value& root, std::string_view path, std::int64_t fallback) {
    const rapidjson::Value* value = FindPath(root, path);
    return value && value->IsInt64() ? value->GetInt64() : fallback;
}

std::string GetString(const rapidjson::Value& root, std::string_view path, std::string_view fallback) {
    const rapidjson::Value* value = FindPath(root, path);
    if (value && value->IsString()) {
        return std::string(value->GetString(), value->GetStringLength());
    }
    return std::string(fallback);
}

rapidjson::Value& EnsurePath(rapidjson::Value& root, std::string_view path, JsonAllocator& alloc) {
    rapidjson::Value* current = &root;
    if (!current->IsObject()) {
        current->SetObject();
    }
    details::ForEachSegment(path, [&](std::string_view segment, bool) {
        const rapidjson::Value key(rapidjson::StringRef(segment.data(), segment.size()));
        auto it = current->FindMember(key);
        if (it == current->MemberEnd()) {
            current->AddMember(MakeString(segment, alloc), rapidjson::Value(rapidjson::kObjectType), alloc);
            it = current->FindMember(key);
        } else if (!it->value.IsObject()) {
            it->value.SetObject();
        }
        current = &it->value;
        return true;
    });
    return *current;
}

void SetValue(rapidjson::Value& root, std::string_view path, rapidjson::Value&& value, JsonAllocator& alloc) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const auto slash = path.rfind('/');
    rapidjson::Value& parent =
        slash == std::string_view::npos ? (root.IsObject() ? root : root.SetObject()) : EnsurePath(root, path.substr(0, slash), alloc);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto it = parent.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
    if (it != parent.MemberEnd()) {
        it->value = std::move(value);
    } else {
        parent.AddMember(MakeString(name, alloc), std::move(value), alloc);
    }
}

void SetInt(rapidjson::Value& root, std::string_view path, std::int64_t value, JsonAllocator& alloc) {
    SetValue(root, path, rapidjson::Value(static_cast<int64_t>(value)), alloc);
}

void SetString(rapidjson::Value& root, std::string_view path, std::string_view value, JsonAllocator& alloc) {
    SetValue(root, path, MakeString(value, alloc), alloc);
}

bool RemovePath(rapidjson::Value& root, std::string_view path) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const auto slash = path.rfind('/');
    rapidjson::Value* parent = &root;
    if (slash != std::string_view::npos) {
        parent = details::Find(root, path.substr(0, slash));
    }
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!parent || !parent->IsObject()) {
        return false;
    }
    return parent->EraseMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
}

void SetFields(rapidjson::Value& root, std::initializer_list<JsonFieldStruct> fields, JsonAllocator& alloc) {
    for (const JsonFieldStruct& field : fields) {
        if (const auto* number = std::get_if<std::int64_t>(&field.value)) {
            SetInt(root, field.path, *number, alloc);
        } else {
            SetString(root, field.path, std::get<std::string>(field.value), alloc);
        }
    }
}

rapidjson::Document MakeRecord(std::initializer_list<JsonFieldStruct> fields) {
    rapidjson::Document doc(rapidjson::kObjectType);
    SetFields(doc, fields, doc.GetAllocator());
    return doc;
}

rapidjson::Value MakeString(std::string_view text, JsonAllocator& alloc) {
    // An empty view may carry a null pointer, which rapidjson must not see.
    if (text.empty()) {
        return rapidjson::Value("", 0, alloc);
    }
    return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), alloc);
}

bool JsonEquals(const rapidjson::Value& actual, std::string_view expected) {
    rapidjson::Document doc;
    return ParseJson(expected, doc) && actual == doc;
}

}  // namespace CentralSim
