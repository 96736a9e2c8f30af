#include "Wirelink/RapidJsonProto.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "JsonText.h"
#include "JsonWrite.h"
#include "ObjectShape.h"
#include "ParseBlocks.h"
#include "PathCursor.h"
#include "RapidJson.h"
#include "SpareShapeCaches.h"
#include "SpareTexts.h"
#include "ValueReads.h"

namespace Wirelink {

using details::JsonValue;

class CRapidJsonProto::Impl {
public:
    Impl() { m_document.SetObject(); }
    // The views of this document are gone with it; its shapes serve the next.
    ~Impl() { details::KeepShapeCache(std::move(m_shapes)); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    bool Parse(const std::string& text) {
        std::string buffer = details::RoomForText(text.size() + details::kParsePadding);
        buffer.append(text).append(details::kParsePadding, '\0');
        return ParseOwn(std::move(buffer), text.size());
    }

    bool Parse(std::string&& text) {
        const std::size_t length = text.size();
        // Without room for the padding this copies, as the other form does.
        text.append(details::kParsePadding, '\0');
        return ParseOwn(std::move(text), length);
    }

    bool Serialise(bool indented, std::string& out) const { return details::WriteJson(m_document, indented, out); }

    const JsonValue* Find(std::string_view path) { return m_cursor.Resolve(m_document, path); }
    const JsonValue& Root() const { return m_document; }
    // Taken for the first view of the document (most documents get none):
    // the cache of a document done with, when one is kept.
    details::CShapeCache* Shapes() {
        if (!m_shapes) {
            m_shapes = details::TakeShapeCache();
        }
        return m_shapes.get();
    }

    // Calls assign(node, allocator) on the node made for path.
    template <typename Assign>
    bool Write(const std::string& path, Assign&& assign) {
        m_cursor.Forget();
        JsonValue* node = details::MakePath(m_document, path, details::WriteLimits{kMaxDepth, kMaxPadding},
                                            m_document.GetAllocator());
        if (node == nullptr) {
            return false;
        }
        std::forward<Assign>(assign)(*node, m_document.GetAllocator());
        return true;
    }

private:
    // What a parsed document's values live in: the text its strings point
    // into, and for a large text the allocator of its other values, whose
    // first chunk is a block kept for the next large document.
    // A large text's memory goes on to the next large answer once the
    // document is done with it.
    struct SpareTextDeleter {
        void operator()(std::string* text) const noexcept {
            details::KeepSpareText(std::move(*text));
            delete text;
        }
    };
    struct StorageStruct {
        std::unique_ptr<std::string, SpareTextDeleter> text;
        details::CParseBlock block;
        std::unique_ptr<details::JsonAllocator> allocator;  // over `block`; none for a short text
    };

    // `buffer` holds the text, then kParsePadding NULs. Until the new
    // document stands (running out of memory throws), the old one and its
    // text stay as they were.
    bool ParseOwn(std::string&& buffer, std::size_t length) {
        // The text is kept behind a pointer, so that it stays where it is
        // when it changes hands.
        StorageStruct storage;
        storage.text.reset(new std::string(std::move(buffer)));
        storage.block = details::CParseBlock::ForText(length);
        if (storage.block) {
            storage.allocator = std::make_unique<details::JsonAllocator>(storage.block.Data(), storage.block.Size());
        }
        details::JsonDocument parsed;  // goes before the storage of the values it takes over
        const bool ok = storage.allocator
                            ? details::ParseJsonInPlace(storage.text->data(), length, kMaxDepth, *storage.allocator,
                                                        parsed)
                            : details::ParseJsonInPlace(storage.text->data(), length, kMaxDepth, parsed);
        m_cursor.Forget();
        m_document.Swap(parsed);
        std::swap(m_storage, storage);
        return ok;
    }

    StorageStruct m_storage;  // what the document's values live in
    details::JsonDocument m_document;
    details::CPathCursor m_cursor;
    // Shapes own their names: they outlive the documents parsed here.
    std::unique_ptr<details::CShapeCache> m_shapes;
};

namespace {

// The only exception that can come out of the document's work is running
// out of memory; it must not cross the library boundary.
template <typename Result, typename Work>
Result Guarded(Result fallback, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return fallback;
    }
}

}  // namespace

CRapidJsonProto::CRapidJsonProto() : m_impl(std::make_unique<Impl>()) {}

CRapidJsonProto::~CRapidJsonProto() = default;

bool CRapidJsonProto::parse(const std::string& text) {
    return Guarded(false, [&] { return m_impl->Parse(text); });
}

static_assert(CRapidJsonProto::kInPlaceRoom == details::kParsePadding, "the room parse(std::string&&) needs");

bool CRapidJsonProto::parse(std::string&& text) {
    if (typeid(*this) != typeid(CRapidJsonProto)) {
        return parse(static_cast<const std::string&>(text));
    }
    return Guarded(false, [&] { return m_impl->Parse(std::move(text)); });
}

void CRapidJsonProto::ReleaseSpareMemory() {
    details::ReleaseSpareParseBlocks();
    details::ReleaseSpareTexts();
    details::ReleaseShapeCaches();
}

std::size_t CRapidJsonProto::SpareMemoryBytes() {
    return details::SpareParseBlocks().bytes + details::SpareTextBytes();
}

std::string CRapidJsonProto::RoomForText(std::size_t capacity) noexcept { return details::RoomForText(capacity); }

bool CRapidJsonProto::get_str(std::string& out, int style) const {
    out.clear();
    const bool ok = Guarded(false, [&] { return m_impl->Serialise(style != kCompact, out); });
    if (!ok) {
        out.clear();
    }
    return ok;
}

std::string CRapidJsonProto::get_str(int style) const {
    std::string out;
    get_str(out, style);
    return out;
}

int CRapidJsonProto::get_count(const std::string& path) {
    return Guarded(0, [&] {
        const JsonValue* node = m_impl->Find(path);
        return node != nullptr && node->IsArray() ? static_cast<int>(std::min<rapidjson::SizeType>(node->Size(), INT_MAX))
                                                  : 0;
    });
}

const void* CRapidJsonProto::FindNode(std::string_view path) {
    return Guarded(static_cast<const void*>(nullptr), [&]() -> const void* {
        return path.empty() ? &m_impl->Root() : m_impl->Find(path);
    });
}

void* CRapidJsonProto::ViewShapes() {
    return Guarded(static_cast<void*>(nullptr), [&]() -> void* { return m_impl->Shapes(); });
}

bool CRapidJsonProto::has_node(const std::string& path) {
    return Guarded(false, [&] { return m_impl->Find(path) != nullptr; });
}

std::string CRapidJsonProto::get_string(const std::string& path, const std::string& defaultValue) {
    // Copying the default may itself run out of memory; then the empty text.
    return Guarded(std::string(), [&] {
        std::string text;
        const JsonValue* node = m_impl->Find(path);
        if (node != nullptr && details::ReadText(*node, text)) {
            return text;
        }
        return defaultValue;
    });
}

std::int64_t CRapidJsonProto::get_int64(const std::string& path, std::int64_t defaultValue) {
    return Guarded(defaultValue, [&] {
        std::int64_t value = 0;
        const JsonValue* node = m_impl->Find(path);
        return node != nullptr && details::ReadInteger(*node, value) ? value : defaultValue;
    });
}

int CRapidJsonProto::get_int(const std::string& path, int defaultValue) {
    return Guarded(defaultValue, [&] {
        std::int64_t value = 0;
        const JsonValue* node = m_impl->Find(path);
        // The low 32 bits, as a 32-bit field of the caller keeps them.
        return node != nullptr && details::ReadInteger(*node, value)
                   ? static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)))
                   : defaultValue;
    });
}

bool CRapidJsonProto::get_bool(const std::string& path, bool defaultValue) {
    return Guarded(defaultValue, [&] {
        bool value = false;
        const JsonValue* node = m_impl->Find(path);
        return node != nullptr && details::ReadBoolean(*node, value) ? value : defaultValue;
    });
}

bool CRapidJsonProto::set_v(const std::string& path, const std::string& value) {
    if (value.size() > UINT32_MAX) {
        return false;  // beyond what a JSON string of the document can hold
    }
    return Guarded(false, [&] {
        return m_impl->Write(path, [&](JsonValue& node, details::JsonAllocator& allocator) {
            node.SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator);
        });
    });
}

bool CRapidJsonProto::set_v(const std::string& path, const char* value) {
    return Guarded(false, [&] { return set_v(path, std::string(value != nullptr ? value : "")); });
}

bool CRapidJsonProto::set_int64(const std::string& path, std::int64_t value) {
    return Guarded(false, [&] {
        return m_impl->Write(path, [&](JsonValue& node, details::JsonAllocator&) { node.SetInt64(value); });
    });
}

bool CRapidJsonProto::set_uint64(const std::string& path, std::uint64_t value) {
    return Guarded(false, [&] {
        return m_impl->Write(path, [&](JsonValue& node, details::JsonAllocator&) { node.SetUint64(value); });
    });
}

bool CRapidJsonProto::set_bool(const std::string& path, bool value) {
    return Guarded(false, [&] {
        return m_impl->Write(path, [&](JsonValue& node, details::JsonAllocator&) { node.SetBool(value); });
    });
}

}  // namespace Wirelink
