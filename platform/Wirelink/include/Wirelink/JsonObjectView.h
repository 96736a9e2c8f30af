#pragma once
// A read view of one object of a CRapidJsonProto, for parsers that read many
// fields of each listed element.
//
//   CJsonObjectView element(doc, "/ResponseStatus/Data/ElementList/Element[7]/");
//   const int site = element.Int("SiteID", 0);
//   const CJsonObjectView channel = element.Child("Device/ChannelInfo");
//   const std::string name = channel.String("Name", "");
//
// View(doc, p).Int("A/B", d) reads exactly what doc.get_int(p + "A/B", d)
// reads, and so for every read: the same conversions, defaults and rules of
// the document (a repeated name reads its first value, a null holds no value,
// "A/B[2]/C" walks into arrays). The object is found once, and its members
// are matched once when the view is made against the names of the objects
// read before it (the elements of a list share them), so that a read costs
// one comparison where an earlier element's read found its member, one
// hashed lookup otherwise, instead of a walk of the whole path from the
// document's root.
//
// A view of a document that is not the RapidJSON one itself (a test standing
// in for a document) reads through the document's own operations, by path,
// as the parser would without a view. So does a prefix that does not end in
// '/'.
//
// The view points into the document: it is good until the next parse or
// write of the document, and like the document it serves one thread. Reads
// never fail and never throw (running out of memory gives the default).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Wirelink {

class CRapidJsonProto;
namespace details {
class CObjectShape;
class CShapeCache;
struct PathMemoryStruct;
}  // namespace details

class CJsonObjectView {
public:
    // Every read gives its default.
    CJsonObjectView() = default;

    // The object whose fields' paths are `prefix` + a relative path; the
    // prefix ends in '/' ("/A/B[3]/"; "/" for the document's root).
    CJsonObjectView(CRapidJsonProto& doc, std::string_view prefix);

    // The view of the object at `path` under this one (prefix + path + "/").
    CJsonObjectView Child(std::string_view path) const;
    // The view of element `index` (counted from 1) of the array at `path`
    // (prefix + path + "[index]/").
    CJsonObjectView Item(std::string_view path, int index) const;

    // The document's reads of prefix + path.
    int Count(std::string_view path) const;
    bool Has(std::string_view path) const;
    std::string String(std::string_view path, const std::string& defaultValue) const;
    // What String(path, defaultValue) returns, into `out` in place (its
    // storage reused).
    void StringInto(std::string& out, std::string_view path, std::string_view defaultValue) const;
    // What String(path, "") returns, without a copy for a string: its text
    // where the document holds it (good as long as the view), any other
    // value's text in `spare`.
    std::string_view StringView(std::string_view path, std::string& spare) const;
    int Int(std::string_view path, int defaultValue) const;
    std::int64_t Int64(std::string_view path, std::int64_t defaultValue) const;
    bool Bool(std::string_view path, bool defaultValue) const;

    // The object itself as get_string reads the prefix without its last '/'
    // (a prefix without one names no node: the default).
    std::string Text(const std::string& defaultValue) const;

    // The value Text reads as compact JSON text into `out`, written as it
    // stands, with every member named by one of `leftOut` taken out of each
    // object in it: the very text RapidJSON gives for a parse of Text's text
    // once each such member is taken out by RemoveMember, one name after
    // another until none is left (the object's last member moves into the
    // place of each one taken out), and written back. False, `out` empty,
    // where only such a parse tells that text: nothing Text reads (a view of
    // the root among them), a null, a string (whose text is no JSON of the
    // value), a number held as a double (RapidJSON may read its text as
    // another), a document read by path.
    bool TextWithout(std::string& out, std::initializer_list<std::string_view> leftOut) const;
    // The same for the whole of `doc`, against a parse of the text it was
    // parsed from.
    static bool DocumentTextWithout(CRapidJsonProto& doc, std::string& out,
                                    std::initializer_list<std::string_view> leftOut);

private:
    friend class CJsonMembers;

    // Objects with more members than this are read through a shape of their
    // names; smaller ones are scanned.
    static constexpr unsigned kScanUpTo = 3;

    void TakeShape();
    const details::CObjectShape* Shape() const;
    const void* Find(std::string_view path) const;
    const void* FindFurther(std::string_view path, std::uint32_t position, std::size_t segment) const;
    // FindFurther when no remembered position answers: walks and remembers.
    const void* FindByWalk(std::string_view path, std::uint32_t position, std::size_t segment) const;
    // `trail` (when not null) gets the segments walked, for the shape's
    // memory of the path.
    const void* Walk(std::string_view path, const void* start, std::size_t begin,
                     details::PathMemoryStruct* trail) const;
    std::uint32_t PositionHere(std::string_view name) const;
    static bool NodeTextWithout(const void* node, std::string& out,
                                std::initializer_list<std::string_view> leftOut);
    std::string PathOf(std::string_view path) const;
    CJsonObjectView ChildAt(const void* node) const;

    // Set only for a document read by path (a stand-in, or an odd prefix).
    CRapidJsonProto* m_byPath = nullptr;
    std::string m_prefix;  // for the reads by path

    const void* m_node = nullptr;  // the object's node; null: nothing there
    bool m_hasText = false;        // whether the prefix names a node get_string can read
    // The document's shapes, and the one that fits the object while its
    // generation lasts (the document may remake it for another object).
    details::CShapeCache* m_shapes = nullptr;
    const details::CObjectShape* m_shape = nullptr;
    std::uint64_t m_generation = 0;
};

// The members a parser reads from every element of a list, numbered in the
// order given: each a plain key, or a path of plain keys ("A/B": no '[' or
// ']', no empty segment). Made once (a static of the parser) and read by any
// thread; it keeps its own copy of the keys.
class CJsonKeys {
public:
    CJsonKeys(std::initializer_list<std::string_view> keys);
    CJsonKeys(const CJsonKeys&) = delete;
    CJsonKeys& operator=(const CJsonKeys&) = delete;

    std::size_t Size() const { return m_views.size(); }
    std::string_view operator[](std::size_t key) const { return m_views[key]; }
    // The first segment of each key (the whole of a plain one).
    const std::string_view* Firsts() const { return m_firsts.data(); }
    // The segments of a key after its first, [begin, end) of Segments().
    struct RestStruct {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    RestStruct Rest(std::size_t key) const { return m_rest[key]; }
    const std::string_view* Segments() const { return m_segments.data(); }
    // Bit k: key k has segments after its first (only for the first 64).
    std::uint64_t Further() const { return m_further; }
    // Tells tables apart, even one made where another was freed.
    std::uint64_t Serial() const { return m_serial; }
    // Whether every key is a path of plain keys (else the keys read by path).
    bool AllPlain() const { return m_plain; }

private:
    std::vector<std::string> m_names;
    std::vector<std::string_view> m_views;     // into m_names
    std::vector<std::string_view> m_firsts;    // into m_names
    std::vector<RestStruct> m_rest;            // per key
    std::vector<std::string_view> m_segments;  // into m_names
    std::uint64_t m_further = 0;
    std::uint64_t m_serial;
    bool m_plain = true;
};

// The members of a view's object that a CJsonKeys names, found at once:
// Int(k, d) reads exactly what view.Int(keys[k], d) reads, and so for every
// read. An object that fits a shape finds each key's first segment where the
// shape says, resolved once per shape and table (the elements of a list
// share them), so that a read costs an array look-up, and the segments after
// it by a scan of the (small) objects below; so does an object small enough
// not to be shaped, by a scan of its few members. Any other view (a stand-in
// document, nothing there) reads through the view. Good as long as the view
// it was made from, whatever views are made after.
class CJsonMembers {
public:
    CJsonMembers(const CJsonObjectView& view, const CJsonKeys& keys);

    int Int(std::size_t key, int defaultValue) const;
    std::int64_t Int64(std::size_t key, std::int64_t defaultValue) const;
    bool Bool(std::size_t key, bool defaultValue) const;
    void StringInto(std::string& out, std::size_t key, std::string_view defaultValue) const;
    std::string_view StringView(std::size_t key, std::string& spare) const;
    // What view.Count(keys[k]), view.Child(keys[k]) and view.Item(keys[k], i)
    // give.
    int Count(std::size_t key) const;
    CJsonObjectView Child(std::size_t key) const;
    CJsonObjectView Item(std::size_t key, int index) const;

private:
    static constexpr std::size_t kMostKeys = 32;  // a longer table reads through the view

    // Int for any key but a plain one holding an int, which Int reads itself.
    int IntElsewhere(std::size_t key, int defaultValue) const;
    // StringInto for any key but a plain one whose text fits in `out`.
    void StringElsewhere(std::string& out, std::size_t key, std::string_view defaultValue) const;
    // The key's node, or null; only when m_direct.
    const void* Node(std::size_t key) const;
    // Node for a path: its first segment's member at `position`.
    const void* NodeFurther(std::size_t key, std::uint32_t position) const;

    const CJsonObjectView& m_view;
    const CJsonKeys& m_keys;
    const void* m_members = nullptr;  // the object's first member
    bool m_direct = false;            // whether m_positions holds every key's place
    std::uint32_t m_positions[kMostKeys];
};

}  // namespace Wirelink
