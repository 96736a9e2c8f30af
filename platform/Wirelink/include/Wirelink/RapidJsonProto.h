#pragma once
// A JSON document addressed by slash paths.
//
// Paths
//   "/A/B[3]/C"   segments split at '/'; every path starts with '/'.
//   key           a member of an object (case-sensitive, compared byte for byte)
//   key[n]        element n, counted from 1, of the array held by member `key`
//   "/X/IDs[2]"   a segment with an index may end the path: the scalar element
//   A segment is either a plain key or key[digits]; anything else (an empty
//   segment, a trailing '/', "[x]", "[-1]") makes the whole path invalid.
//
// Reads never fail: a missing node, an invalid path, an index of 0 or past the
// end, and a value of another kind all give the caller's default. A JSON null
// holds no value: every read of it gives the default, but has_node sees it.
// A name repeated within one object reads its first value.
//   get_string  a string as it stands; a number, boolean, object or array as
//               its compact JSON text ("12", "true", {"a":1}).
//   get_int     integers; booleans read 1/0; a number with a fraction reads
//               truncated toward zero; strings give the default. The value is
//               read as 64 bits and then cut to its low 32 bits, so 4294967295
//               reads as -1 and comes back whole through a uint32 cast.
//   get_int64   the same rules on 64 bits; ids above 2^31 survive.
//   get_bool    true/false, and the integers 1 and 0; anything else: default.
//   get_count   the number of elements of the array at the path; 0 when the
//               node is missing or is not an array.
//
// Writes create every missing object and array on their way. A null or scalar
// node on the way becomes the container the path needs; an object is never
// turned into an array or back (the write fails and changes nothing). The
// final node takes the new value whatever it held, so a key written twice
// keeps the last value. Writing element n of an array with n-1 elements
// appends; with fewer, the gap is filled with nulls (at most kMaxPadding of
// them per write). Index 0 is never written, nor anything deeper than
// kMaxDepth levels (an indexed segment counts two: the array, its element).
//
// Parsing accepts standard JSON only (no comments, NaN or trailing text),
// nested at most kMaxDepth deep. A text that does not parse leaves an empty
// document, so that every read gives its default. Text bytes are kept as they
// come: invalid UTF-8 is neither rejected nor repaired.
//
// Reads remember the nodes of the previous path and resume from the longest
// prefix shared with it, so reading many keys under ".../Element[i]/" costs one
// member lookup each; large objects get a hash index of their keys. Any write
// or parse forgets both.
//
// Threads: like a DOM, one document serves one thread at a time; the reads
// update that memory, so they are not const and two threads must not read the
// same document at once. Separate documents are independent.
//
// Apart from the constructor, which allocates, no member throws: running out
// of memory gives the read's default or a failed write.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Wirelink {

// The operations are virtual so that a test can stand in for a document.
class CRapidJsonProto {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr unsigned kMaxPadding = 1024;

    // Serialisation styles of get_str.
    static constexpr int kCompact = 0;
    static constexpr int kIndented = 1;

    // An empty object: serialises as "{}".
    CRapidJsonProto();
    virtual ~CRapidJsonProto();

    CRapidJsonProto(const CRapidJsonProto&) = delete;
    CRapidJsonProto& operator=(const CRapidJsonProto&) = delete;

    // Replaces the document with the parsed text. False when the text is not
    // JSON (the document is then empty).
    virtual bool parse(const std::string& text);
    // The same, parsing the caller's own text where it stands rather than a
    // copy of it (a stand-in for the document is given a copy). The text is
    // not copied when its capacity holds kInPlaceRoom bytes beyond its end.
    bool parse(std::string&& text);
    static constexpr std::size_t kInPlaceRoom = 16;

    // A document of a large text keeps its values in a block of memory that
    // goes, once the document is done, to the next large document parsed
    // (by any thread), and the text's own memory to the next large answer
    // received into RoomForText: a run of large answers reuses the same
    // memory. This gives the system back the blocks and texts that no
    // document holds now, for a caller done with such a run.
    static void ReleaseSpareMemory();
    // The bytes of the blocks and texts kept so, for tests and diagnostics.
    static std::size_t SpareMemoryBytes();
    // An empty string with room for `capacity` bytes, for an answer about to
    // be received and then parsed (give it kInPlaceRoom more): the memory of
    // a large text kept so when one is large enough. Less room when memory
    // ran out.
    static std::string RoomForText(std::size_t capacity) noexcept;

    // The document as text: compact for kCompact, indented otherwise. False
    // only when memory ran out (out is then empty).
    virtual bool get_str(std::string& out, int style) const;

    // Reads, by the rules above.
    virtual int get_count(const std::string& path);
    virtual std::string get_string(const std::string& path, const std::string& defaultValue);
    virtual int get_int(const std::string& path, int defaultValue);

    // Writes, by the rules above. False when the path is invalid or the
    // write is refused; the document is then unchanged.
    virtual bool set_v(const std::string& path, const std::string& value);
    virtual bool set_int64(const std::string& path, std::int64_t value);
    virtual bool set_uint64(const std::string& path, std::uint64_t value);

    // Whether any node, null included, exists at the path.
    virtual bool has_node(const std::string& path);
    virtual std::int64_t get_int64(const std::string& path, std::int64_t defaultValue);
    virtual bool get_bool(const std::string& path, bool defaultValue);
    // Writes a JSON boolean. set_v with a bool writes the integer 0 or 1,
    // which is how request bodies carry flags.
    virtual bool set_bool(const std::string& path, bool value);

    // The document as text in the given style ("" when memory ran out).
    std::string get_str(int style) const;

    // A null pointer writes the empty text.
    bool set_v(const std::string& path, const char* value);

    // Every integer type, bool and enumeration: written as a JSON integer,
    // signed types as signed, unsigned types as unsigned (0xFFFFFFFFu is
    // written 4294967295, -1 is written -1).
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    bool set_v(const std::string& path, T value) {
        if constexpr (std::is_enum_v<T>) {
            return set_v(path, static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_signed_v<T> || std::is_same_v<T, bool>) {
            return set_int64(path, static_cast<std::int64_t>(value));
        } else {
            return set_uint64(path, static_cast<std::uint64_t>(value));
        }
    }

    // No floating-point values in bodies: refuse them rather than truncate.
    bool set_v(const std::string& path, double value) = delete;

private:
    friend class CJsonObjectView;
    // The node at the path (a const rapidjson value), the root for an empty
    // path, or null: the view's way in, past the virtual reads.
    const void* FindNode(std::string_view path);
    // The shapes of the objects the views read (a details::CShapeCache), or
    // null when there was no memory for them.
    void* ViewShapes();

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Wirelink
