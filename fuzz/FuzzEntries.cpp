/*
 * Runs one fuzz input through the JSON layer, or through the request, parse and store steps of one
 * resource kind, picked by name from a table. The JSON entries take the input as their argument
 * and trap as soon as two ways of reading the same text differ. A pushed message is handed to the
 * message manager and its task is waited for; the other entries ignore the argument and send
 * requests, and what these bring back goes to factories or managers, or is simply dropped. The
 * managers are process-wide singletons, so what one input stores is still there for the next until
 * ResetModel empties them and initialises the element store again.
 */
#include "FuzzEntries.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include <rapidjson/reader.h>

#include "Download/DeviceFactory.h"
#include "Download/ElementDownloadPlan.h"
#include "Download/ElementFactories.h"
#include "Download/EmapFactory.h"
#include "Download/IconFactory.h"
#include "Download/ResourceFactory.h"
#include "Download/ServerFactory.h"
#include "Download/SiteFactory.h"
#include "Download/VideoResourceFactory.h"
#include "Download/ViewFactory.h"
#include "Download/WebServiceComm/CmsAlarmInputElementList.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Download/WebServiceComm/CmsEmapList.h"
#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Download/WebServiceComm/CmsFaceAttributes.h"
#include "Download/WebServiceComm/CmsFavoritesList.h"
#include "Download/WebServiceComm/CmsHotSpotsList.h"
#include "Download/WebServiceComm/CmsHumanAttributes.h"
#include "Download/WebServiceComm/CmsIconList.h"
#include "Download/WebServiceComm/CmsInnerCameraSession.h"
#include "Download/WebServiceComm/CmsIntelligentServerList.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Download/WebServiceComm/CmsOtherElementList.h"
#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"
#include "Download/WebServiceComm/CmsNvrServerLoginParam.h"
#include "Download/WebServiceComm/CmsPersonCode.h"
#include "Download/WebServiceComm/CmsPersonGroupList.h"
#include "Download/WebServiceComm/CmsPersonList.h"
#include "Download/WebServiceComm/CmsResourceStatus.h"
#include "Download/WebServiceComm/CmsVisitor.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Download/WebServiceComm/CmsRecordServerList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "Download/WebServiceComm/CmsResourceInViewList.h"
#include "Download/WebServiceComm/CmsSMSList.h"
#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "Download/WebServiceComm/CmsThirdPartyElementList.h"
#include "Download/WebServiceComm/CmsViewList.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Favorites/FavoritesMgr.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/Entity/Material/MaterialManager.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/ServerManager.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "Resource/ViewGroupManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WebSocket/MessageLoopForUpdate.h"
#include "WebSocket/WebSockMessMgr.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

// The library's own JSON reader, checked against RapidJSON's.
#include "JsonReader.h"
#include "JsonReferenceParse.h"
#include "JsonText.h"

namespace InventoryFuzz {
namespace {

using namespace Inventory;

// One name for the version that the list requests ask with. Views, view groups and favorites hand
// the same value to their factories as well, so the request and the store step agree on the kind
// of download.
constexpr int kFull = kFullDownloadVersion;

// The element lists: the whole-site request of the download plan, then the
// kind's factory, announcing as a change download would.
template <typename List, typename Apply>
void ElementList(comm_method::ResourceType type, bool (*request)(List&, const ElementRequest&), Apply apply) {
    // The list, the request and the message live for this one call, so nothing carries over
    // between inputs except what the factory puts into the managers.
    List list;
    const ElementRequest whole = details::WholeSiteElementRequest(kHostWorkstationID, type, kFull);
    // The result is not looked at: apply runs on the list even after a request that failed, so the
    // factories also meet empty and half-filled lists.
    request(list, whole);
    // The factories that report a text write it here. It is dropped at the end, and a kind whose
    // factory takes no such text leaves it unused.
    std::string areaMessage;
    // The request goes along with the list because one kind, the other elements, needs the element
    // type that was asked for.
    apply(list, whole, areaMessage);
}

// Every event of a reader, where its strings lie in the text, and the
// nesting refused past the document's limit.
class CReaderEvents {
public:
    // The pointer must be the start of the very buffer the reader parses in place, since Text
    // subtracts it from each string's address. The readers work on separate copies, so offsets can
    // be compared where addresses could not.
    explicit CReaderEvents(const char* text) : m_text(text) {}

    // Each event appends a short code and a bar to the log, and two readers agree when their logs
    // are equal. For {"a":1} the log is {|k2:a|#5:1|}1| : the key's text starts at offset 2, the
    // number at offset 5, and the object closes with one member.
    bool Null() { return Add("n"); }
    bool Bool(bool b) { return Add(b ? "t" : "f"); }
    bool Int(int) { return Add("?"); }  // numbers come as text: never called
    bool Uint(unsigned) { return Add("?"); }
    bool Int64(int64_t) { return Add("?"); }
    bool Uint64(uint64_t) { return Add("?"); }
    bool Double(double) { return Add("?"); }
    // Under the numbers-as-strings flag a number arrives as its characters, so 1.0 and 1 stay
    // different in the log, as do 1e2 and 100.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) { return Text("#", text, length, copy); }
    // The library's reader gives its short integers with their value: the
    // same event as RapidJSON's text, once the value is checked against it.
    bool Integer(const char* text, rapidjson::SizeType length, bool negative, std::uint64_t magnitude) {
        // Works the value out again from the digits, leaving out a leading minus. For "-12" the
        // loop starts at index 1 and goes 0, 1, 12, which must equal the magnitude, while the
        // minus in front must match the negative flag.
        std::uint64_t value = 0;
        for (rapidjson::SizeType at = negative ? 1 : 0; at < length; ++at) {
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
        }
        if (negative != (text[0] == '-') || value != magnitude) {
            __builtin_trap();
        }
        // Logged through RawNumber with copy false, as RapidJSON reports a number parsed in place.
        // With another form here the two logs would differ on every short integer.
        return RawNumber(text, length, false);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return Text("s", text, length, copy); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return Text("k", text, length, copy); }
    // The depth is raised before it is compared, so kMaxDepth nested containers pass and the next
    // one returns false, which makes RapidJSON stop with a termination error. The refused
    // container is not logged, because Add is skipped. Objects and arrays share the one counter.
    bool StartObject() { return ++depth <= Wirelink::CRapidJsonProto::kMaxDepth && Add("{"); }
    // The reader's own member count goes into the log, so a reader that reports the right members
    // but a wrong total is caught too.
    bool EndObject(rapidjson::SizeType members) { --depth; return Add("}" + std::to_string(members)); }
    bool StartArray() { return ++depth <= Wirelink::CRapidJsonProto::kMaxDepth && Add("["); }
    bool EndArray(rapidjson::SizeType elements) { --depth; return Add("]" + std::to_string(elements)); }

    // Both are read or changed across a whole parse, so an object of this class serves one parse:
    // a second one would append to the old log and start from the depth the first one left.
    std::string log;
    int depth = 0;

private:
    // Returns true each time, so that the depth limit is the one thing by which this handler ends
    // a parse early.
    bool Add(const std::string& event) {
        log += event;
        log += '|';
        return true;
    }
    bool Text(const char* kind, const char* text, rapidjson::SizeType length, bool copy) {
        return Add(std::string(kind) + (copy ? "c" : "") + std::to_string(text - m_text) + ":" +
                   std::string(text, length));
    }

    const char* m_text;
};

// The document parses with the library's own reader; RapidJSON's recursive
// reader is its reference: on any text the same events, the same verdict,
// error and offset, the same end, the same bytes left in the text. RapidJSON's
// iterative reader must agree with its recursive one on the texts they take.
void ReaderFormsAgree(const std::string& text) {
    // Parsing in place writes the decoded strings back into the buffer, which is why every reader
    // below gets its own copy of the text. Sharing one would let the first reader change what the
    // second one reads.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    // The text and its NUL, then the padding the library's reader may read.
    std::vector<char> recursiveText(text.begin(), text.end());
    // All three copies get the same length and the same zero bytes at the end, so the buffers can
    // later be compared as a whole, padding included.
    recursiveText.resize(text.size() + 1 + Wirelink::details::kParsePadding, '\0');
    std::vector<char> iterativeText = recursiveText;
    std::vector<char> ownText = recursiveText;
    rapidjson::InsituStringStream recursiveStream(recursiveText.data());
    rapidjson::InsituStringStream iterativeStream(iterativeText.data());
    CReaderEvents recursiveEvents(recursiveText.data());
    CReaderEvents iterativeEvents(iterativeText.data());
    CReaderEvents ownEvents(ownText.data());
    rapidjson::Reader recursive;
    rapidjson::Reader iterative;
    // The recursive reader runs first, as both other readers are measured against it. The
    // handler's depth limit also bounds how deep its recursion goes.
    const rapidjson::ParseResult recursiveResult = recursive.Parse<kFlags>(recursiveStream, recursiveEvents);
    const bool recursiveOk = !recursiveResult.IsError();
    // The iterative flag is added to the same flags, so the two RapidJSON runs differ in nothing
    // but how they keep track of nesting.
    const bool iterativeOk =
        !iterative.Parse<kFlags | rapidjson::kParseIterativeFlag>(iterativeStream, iterativeEvents).IsError();
    // The verdicts must match on every text, the logs and the end positions just when the text was
    // accepted. How far each RapidJSON form got in a refused text is not compared.
    if (recursiveOk != iterativeOk ||
        (recursiveOk && (recursiveEvents.log != iterativeEvents.log ||
                         recursiveStream.Tell() != iterativeStream.Tell()))) {
        __builtin_trap();
    }
    // The library's reader is held to more than the iterative one: error code, offset, events and
    // the bytes left in the buffer must match on refused texts too. The end position is compared
    // for accepted texts alone.
    const Wirelink::details::JsonReadResultStruct own = Wirelink::details::ReadJsonInSitu(ownText.data(), ownEvents);
    if (own.result.Code() != recursiveResult.Code() || own.result.Offset() != recursiveResult.Offset() ||
        ownEvents.log != recursiveEvents.log || ownText != recursiveText ||
        (recursiveOk && own.end != recursiveStream.Tell())) {
        __builtin_trap();
    }
}

// The library's parse against RapidJSON's reader and document handler: the
// same verdict and the same document, to the byte but for where the texts
// lie (the same kinds, numbers, string offsets, member order, containers'
// sizes and capacities).
void DocumentsAgree(const std::string& text) {
    // Here the length is passed to the parsers separately, so the buffer holds the text and the
    // padding without a further byte for a NUL. The reference is copied before either parser runs,
    // because both write into their buffer.
    std::vector<char> own(text.begin(), text.end());
    own.resize(text.size() + Wirelink::details::kParsePadding, '\0');
    std::vector<char> reference = own;
    Wirelink::details::JsonDocument ownDocument;
    Wirelink::details::JsonDocument referenceDocument;
    constexpr int kMaxDepth = Wirelink::CRapidJsonProto::kMaxDepth;
    const bool ownOk = Wirelink::details::ParseJsonInPlace(own.data(), text.size(), kMaxDepth, ownDocument);
    const bool referenceOk =
        Wirelink::details::ParseJsonByRapidJson(reference.data(), text.size(), kMaxDepth, referenceDocument);
    // The documents are also compared when both parsers refused the text, so what a failed parse
    // leaves behind has to match as well. Both buffers are handed over since the strings are
    // compared by where they lie in them.
    if (ownOk != referenceOk ||
        !Wirelink::details::SameJsonValues(ownDocument, own.data(), referenceDocument, reference.data())) {
        __builtin_trap();
    }
}

// Reads and rewrites the document at a path taken from the input, then checks
// that its text reads back: "path\njson".
void JsonDocument(const std::string& input) {
    // The first newline parts path from JSON: "A/B\n{}" reads the path A/B in {}. Without a
    // newline the whole input is the JSON and the path is "/", so a plain JSON file works as an
    // input.
    const std::size_t cut = input.find('\n');
    const std::string path = cut == std::string::npos ? "/" : input.substr(0, cut);
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);

    ReaderFormsAgree(text);
    DocumentsAgree(text);
    Wirelink::CRapidJsonProto doc;
    // The result is ignored on purpose of the reads below: they run on the document a refused text
    // leaves, too. Their values are dropped, so they check that any path can be asked for without
    // a crash.
    doc.parse(text);
    doc.get_count(path);
    doc.get_string(path, "");
    doc.get_int(path, 0);
    doc.get_int64(path, 0);
    doc.get_bool(path, false);
    doc.has_node(path);
    doc.get_count(path + "/A");
    doc.get_string(path + "[2]", "");

    // The document's own text reads back to the same document, in both
    // styles: every number to the same value, every string to the same bytes.
    const std::string written = doc.get_str(Wirelink::CRapidJsonProto::kCompact);
    // Both readings are written out compactly and compared with the first compact text. Going
    // through one style makes the indented form comparable, as its own spacing is gone once it has
    // been parsed.
    Wirelink::CRapidJsonProto compact;
    Wirelink::CRapidJsonProto indented;
    if (!compact.parse(written) || !indented.parse(doc.get_str(Wirelink::CRapidJsonProto::kIndented)) ||
        compact.get_str(Wirelink::CRapidJsonProto::kCompact) != written ||
        indented.get_str(Wirelink::CRapidJsonProto::kCompact) != written) {
        __builtin_trap();  // a document whose text does not read back
    }

    // The value is cut at 64 bytes wherever that falls, so it may end inside an escape or a
    // multi-byte character, and the writer still has to produce JSON. The three writes after it
    // address places at or below the same path, so they meet the string just set.
    doc.set_v(path, text.substr(0, 64));
    doc.set_int64(path + "[3]", -1);
    doc.set_uint64(path + "/N", 4294967295u);
    doc.set_bool(path + "/B[1]", true);
    // Checks that the text parses, not that the written values come back. The compact document is
    // reused, so this parse also runs over one that already holds content.
    if (!compact.parse(doc.get_str(Wirelink::CRapidJsonProto::kCompact))) {
        __builtin_trap();  // a write that left text which is not JSON
    }
}

// The reads of a view against the document's reads at the prefixed paths:
// "prefix\npath\njson". Any difference is a finding.
void JsonViewReads(Wirelink::CRapidJsonProto& doc, const Wirelink::CJsonObjectView& view, const std::string& prefix,
                   const std::string& path) {
    // The two parts are joined as they stand, so the prefix has to bring its own slash: "D/" and
    // "A" give D/A, while "D" and "A" give DA. View and document must agree on either.
    const std::string full = prefix + path;
    // The defaults "-" and -7 make a missing value visible in the result. Bool is read with both
    // defaults, because with true alone a member that is missing and one that is true would look
    // the same.
    if (view.String(path, "-") != doc.get_string(full, "-") || view.Int(path, -7) != doc.get_int(full, -7) ||
        view.Int64(path, -7) != doc.get_int64(full, -7) || view.Bool(path, true) != doc.get_bool(full, true) ||
        view.Bool(path, false) != doc.get_bool(full, false) || view.Count(path) != doc.get_count(full) ||
        view.Has(path) != doc.has_node(full)) {
        __builtin_trap();
    }
    // The strings start with other content, so a read that leaves its target untouched, or appends
    // to it, differs from the document's answer.
    std::string into = "stale";
    std::string spare = "stale";
    view.StringInto(into, path, "-");
    if (into != doc.get_string(full, "-") || view.StringView(path, spare) != doc.get_string(full, "")) {
        __builtin_trap();
    }
}

// What a child or an item view reads, for comparing two of them.
std::string JsonViewDigest(const Wirelink::CJsonObjectView& view) {
    // A short fingerprint, not a full comparison: the view's own text, its ID and the count of its
    // A. Two views that differ elsewhere give the same digest.
    return view.Text("-") + "|" + std::to_string(view.Int("ID", -7)) + "|" + std::to_string(view.Count("A"));
}

// A key table reads what its view reads by each key.
void JsonKeyReads(const Wirelink::CJsonObjectView& view, const Wirelink::CJsonKeys& keys) {
    // The table is bound to the view once and then read by index, while the other side looks up
    // the same name each time. keys[key] ties the two together, so a slot filled from the wrong
    // member shows as a difference.
    const Wirelink::CJsonMembers members(view, keys);
    for (std::size_t key = 0; key < keys.Size(); ++key) {
        const std::string_view name = keys[key];
        std::string into = "stale";
        std::string spare = "stale";
        members.StringInto(into, key, "-");
        if (into != view.String(name, "-") || members.StringView(key, spare) != view.String(name, "") ||
            members.Int(key, -7) != view.Int(name, -7) || members.Int64(key, -7) != view.Int64(name, -7) ||
            members.Bool(key, true) != view.Bool(name, true) || members.Bool(key, false) != view.Bool(name, false) ||
            members.Count(key) != view.Count(name) ||
            JsonViewDigest(members.Child(key)) != JsonViewDigest(view.Child(name)) ||
            JsonViewDigest(members.Item(key, 1)) != JsonViewDigest(view.Item(name, 1)) ||
            JsonViewDigest(members.Item(key, 0)) != JsonViewDigest(view.Item(name, 0))) {
            __builtin_trap();
        }
    }
}

// The tables are static, so all views in the process are read through the same two. The second
// holds paths that overlap and are not sorted, such as A/B, A and A/B/C, so one table has to
// resolve a member and what lies inside it.
void JsonKeyReads(const Wirelink::CJsonObjectView& view) {
    static const Wirelink::CJsonKeys kKeys = {"ID", "Name", "A", "SiteID", "Type", "Online", "B", "Device"};
    static const Wirelink::CJsonKeys kPaths = {"A/B", "A", "Device/ChannelInfo/ID", "A/B/C", "Device/ChannelInfo",
                                               "ID/A", "B/A"};
    JsonKeyReads(view, kKeys);
    JsonKeyReads(view, kPaths);
}

// The raw texts without secrets, written from the document, against a parse
// of the text they stand for.
void SecretsLeftOut(const Wirelink::CJsonObjectView& view) {
    // One side leaves the members out while writing from the document, the other works on the
    // view's finished text. The callers pass children and items at arbitrary paths, so the view
    // may well stand for nothing.
    if (details::TextWithoutSecretMembers(view) != details::WithoutSecretMembers(view.Text(""))) {
        __builtin_trap();
    }
}

// Input with fewer than two newlines is dropped. In "D/\nA\n{}" the newlines are at 2 and 4, which
// gives the prefix "D/", the path "A" and the JSON from index 5 on.
void JsonView(const std::string& input) {
    const std::size_t first = input.find('\n');
    const std::size_t second = first == std::string::npos ? std::string::npos : input.find('\n', first + 1);
    if (second == std::string::npos) {
        return;
    }
    const std::string prefix = input.substr(0, first);
    const std::string path = input.substr(first + 1, second - first - 1);
    Wirelink::CRapidJsonProto doc;
    const std::string text = input.substr(second + 1);
    // The comparison of the two ways to leave secrets out needs a text that parsed. A refused text
    // skips it, but the view reads below still run on the document.
    if (doc.parse(text) &&
        details::AnswerWithoutSecretMembers(doc, text) !=
            details::WithoutSecretMembers(text)) {
        __builtin_trap();
    }

    static const char* const kPaths[] = {"ID", "Name", "A", "A/B", "A[1]", "A[2]/B", "", "A/", "Device/ChannelInfo/ID",
                                         "SiteID", "Type", "Online", "A/B/C"};
    const Wirelink::CJsonObjectView view(doc, prefix);
    JsonViewReads(doc, view, prefix, path);
    JsonKeyReads(view);
    for (const char* known : kPaths) {
        JsonViewReads(doc, view, prefix, known);
    }
    // The view's own text is the node its prefix names without the last slash: for "D/" that is
    // get_string("D"). A prefix that is empty or lacks the slash names no node of its own, so the
    // default is expected.
    const std::string own = !prefix.empty() && prefix.back() == '/' ? doc.get_string(prefix.substr(0, prefix.size() - 1), "-") : "-";
    if (view.Text("-") != own) {
        __builtin_trap();
    }
    // A child continues the prefix with the path and a slash, an item with the index in between.
    // With prefix "D/" and path "A", the child's ID is compared with D/A/ID and the item's with
    // D/A[2]/ID.
    const Wirelink::CJsonObjectView child = view.Child(path);
    const Wirelink::CJsonObjectView item = view.Item(path, 2);
    SecretsLeftOut(view);
    SecretsLeftOut(child);
    SecretsLeftOut(item);
    for (const char* known : kPaths) {
        JsonViewReads(doc, child, prefix + path + "/", known);
        JsonViewReads(doc, item, prefix + path + "[2]/", known);
    }
    // The elements of a list read from the same sites one after another, as
    // a page's parser reads them.
    for (int i = 1; i <= 4; ++i) {
        // Each element is read through the same static key tables as the one before, so anything a
        // table kept from an earlier element would show up as a difference here.
        const Wirelink::CJsonObjectView element = view.Item(path, i);
        const std::string elementPrefix = prefix + path + "[" + std::to_string(i) + "]/";
        for (const char* known : kPaths) {
            JsonViewReads(doc, element, elementPrefix, known);
        }
        JsonViewReads(doc, element, elementPrefix, path);
        JsonKeyReads(element);
    }
}

// A pushed message: "type\ntext", delivered as the framework delivers it;
// its task runs on the update loop before the next input. The requests a
// task sends (a resource change synchronises) are answered with the input.
void PushedMessage(const std::string& input) {
    // A static local, so the loop is started by the first pushed message of the process and left
    // running for the later ones.
    static const bool started = CMessageLoopForUpdate::Instance().Start();
    (void)started;
    const std::size_t cut = input.find('\n');
    // At most nine characters reach atoi, so the largest type is 999999999, which fits an int; a
    // longer number is cut. A line that does not start with a number gives 0, and input without a
    // newline is all text, with type 4.
    const int type = cut == std::string::npos ? 4 : std::atoi(input.substr(0, std::min<std::size_t>(cut, 9)).c_str());
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);
    CWebSockMessMgr::Instance().OnWebSocketMessageCallback(text, type, 1);
    // Has to stay the last step. Without the wait a task could still be changing the managers
    // while the next input runs or ResetModel empties them.
    CMessageLoopForUpdate::Instance().WaitUntilIdle();
}

// The three in-camera entries ask about these fixed ids, so the requests have the same form for
// every input.
const CameraIdsBySite kCameras = {{kHostWorkstationID, {101, 102, 103}}};

// A row holds the entry's name, a flag and the function. The flag is false for the two JSON rows,
// which work on their argument alone, and true for the rows that go through the library's requests
// or messages. Names should be unique, as FindEntry returns the first match.
std::vector<FuzzEntryStruct> MakeEntries() {
    std::vector<FuzzEntryStruct> rows = {
        {"json_proto", false, JsonDocument},
        {"json_view", false, JsonView},
        {"area_list", true,
         [](const std::string&) {
             CmsAreaList list;
             // As in ElementList, the return value is dropped and the factory gets whatever the
             // request left in the list.
             CmsAreaList::DownloadAreaList(list, kHostWorkstationID, -1, kFull, true, true);
             CAreaFactory::CreateAreasFromRawData(&list, kHostWorkstationID, 3);
         }},
        {"area_custom_fields", true,
         [](const std::string&) {
             CmsAreaCustomFieldList list;
             CmsAreaCustomFieldList::GetAreaCustomFieldList(list, kFull);
             CAreaManager::Instance().SetAreaCustomFields(list.custom_field_list);
         }},
        {"camera_list", true,
         [](const std::string&) {
             // The request is passed as a function pointer, so its signature has to match
             // ElementList's parameter exactly; a list class whose request takes other arguments
             // needs a body of its own, as the radar details have.
             ElementList<CmsCameraElementList>(
                 comm_method::RESOURCE_CAMERA, &CmsCameraElementList::GetCmsCameraElementList,
                 [](const auto& list, const ElementRequest&, std::string& text) {
                     CCameraElementFactory::CreateCameraElementsFromRawData(&list, true, text, false);
                 });
         }},
        {"door_list", true,
         [](const std::string&) {
             ElementList<CmsDoorElementList>(
                 comm_method::RESOURCE_DOOR, &CmsDoorElementList::GetCmsDoorElementList,
                 [](const auto& list, const ElementRequest&, std::string& text) {
                     CDoorElementFactory::CreateDoorElementsFromRawData(&list, true, text, false);
                 });
         }},
        {"alarm_input_list", true,
         [](const std::string&) {
             ElementList<CmsAlarmInputElementList>(
                 comm_method::RESOURCE_ALARM_INPUT, &CmsAlarmInputElementList::GetCmsAlarmInputElementList,
                 [](const auto& list, const ElementRequest&, std::string&) {
                     CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(&list, true);
                 });
         }},
        {"elevator_list", true,
         [](const std::string&) {
             ElementList<CmsElevatorElementList>(
                 comm_method::RESOURCE_ELEVATOR, &CmsElevatorElementList::GetCmsElevatorElementList,
                 [](const auto& list, const ElementRequest&, std::string& text) {
                     CElevatorElementFactory::CreateElevatorElementsFromRawData(&list, true, text, false);
                 });
         }},
        {"radar_list", true,
         [](const std::string&) {
             ElementList<CmsRadarElementList>(
                 comm_method::RESOURCE_RADAR, &CmsRadarElementList::GetCmsRadarElementList,
                 [](const auto& list, const ElementRequest&, std::string& text) {
                     CRadarElementFactory::CreateRadarElementsFromRawData(&list, true, text, false);
                 });
         }},
        {"radar_details", true,
         [](const std::string&) {
             CmsRadarElementList list;
             CmsRadarElementList::GetCmsRadarDetails(list);
         }},
        {"other_element_list", true,
         [](const std::string&) {
             ElementList<CmsOtherElementList>(
                 comm_method::RESOURCE_OTHER_ELEMENT_1026, &CmsOtherElementList::GetCmsOtherElementList,
                 [](const auto& list, const ElementRequest& request, std::string& text) {
                     // The type is read from the request and not repeated as a constant, so the
                     // elements are created under the type that was asked for.
                     COtherElementFactory::CreateOtherElementsFromRawData(&list, true, request.element_type, text,
                                                                          false);
                 });
         }},
        {"third_party_list", true,
         [](const std::string&) {
             ElementList<CmsThirdPartyElementList>(
                 comm_method::RESOURCE_THIRD_PARTY_ELEMENT, &CmsThirdPartyElementList::GetCmsThirdPartyElementList,
                 [](const auto& list, const ElementRequest&, std::string& text) {
                     CThirdPartyElementFactory::CreateThirdPartyElementFromRawData(&list, true, text, false);
                 });
         }},
        {"sites", true,
         [](const std::string&) {
             CmsStationList list;
             CmsStationList::GetCmsStationList(list, kFull);
             CStationFactory::CreateStationFromRawData(&list);
         }},
        {"remote_site_changes", true,
         [](const std::string&) {
             CmsRemoteSiteResourceList list;
             CmsRemoteSiteResourceList::GetCmsRemoteSiteResourceList(list);
             CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(&list);
         }},
        {"emaps", true,
         [](const std::string&) {
             CmsEmapList list;
             // The same unchanged parameter goes to the request and to the factory, so the factory
             // works with the scope that was asked for.
             const EmapRequestParam param;
             CmsEmapList::GetCmsEmapList(list, param, kFull);
             CEmapFactory::CreateEmapFromRawData(&list, param);
         }},
        {"hot_spots", true,
         [](const std::string&) {
             CmsHotSpotsList list;
             CmsHotSpotsList::GetCmsHotSpotsList(list, kHostWorkstationID, kFull);
             CElementManagerInner::Instance().AddHotSpotsData(kHostWorkstationID, list.hot_spots);
         }},
        {"camera_serials", true,
         [](const std::string&) {
             CmsCameraSerialList list;
             // Stays false for the whole call, so this entry does not reach the path where a
             // download is told to stop.
             const std::atomic<bool> stop{false};
             CmsCameraSerialList::GetCameraSerialList(list, kFull, stop);
             CElementManagerInner::Instance().UpdateCameraSerial(list.camera_serials);
         }},
        {"search", true,
         [](const std::string&) {
             SearchElementParam param;
             param.workstation_id = kHostWorkstationID;
             param.vc_type = {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR, comm_method::RESOURCE_EMAP,
                              comm_method::RESOURCE_THIRD_PARTY_ELEMENT, comm_method::RESOURCE_AREA};
             param.page_index = 1;
             param.page_size = 100;
             // The first search runs before area_ids is set. The second uses the same parameter
             // with area 1 added and fills a list of its own, so the results of the two do not
             // mix.
             CmsElementPathList list;
             CmsElementPathList::GetCmsElementPathList(list, param);
             CmsElementPathList byArea;
             param.area_ids = {1};
             CmsElementPathList::GetCmsElementPathByArea(byArea, param);
         }},
        {"in_camera_queues", true,
         [](const std::string&) {
             CmsQueuesInCamera list;
             CmsQueuesInCamera::GetCmsQueuesInCamera(list, kCameras);
             // The rules are stored under the key's resource_id alone, without a check that this
             // is one of the cameras asked for.
             for (const auto& [key, rules] : list.camera_rules) {
                 CInnerCameraManager::Instance().SetQueues(key.resource_id, rules);
             }
         }},
        {"in_camera_thermal", true,
         [](const std::string&) {
             CmsThermalImageryInCamera list;
             CmsThermalImageryInCamera::GetCmsThermalImageryInCamera(list, kCameras);
             for (const auto& [key, rules] : list.camera_rules) {
                 CInnerCameraManager::Instance().SetThermalImagerys(key.resource_id, rules);
             }
         }},
        {"in_camera_vca_rules", true,
         [](const std::string&) {
             PMXVCARuleInCamera list;
             // The sub-type, like the 0 beside it, is used for both the request and SetVCARules,
             // so the rules are stored under the same kind they were asked for.
             const auto subType = static_cast<ResourceSubType>(1);
             PMXVCARuleInCamera::GetVCARuleInCamera(list, kCameras, 0, subType);
             for (const auto& [key, rules] : list.camera_rules) {
                 CInnerCameraManager::Instance().SetVCARules(key.resource_id, rules, 0, subType);
             }
         }},
        {"record_settings", true,
         [](const std::string&) {
             CmsRecordSettingList list;
             RecordSettingQueryParam query;
             query.camera_id = INVALID_ID;
             query.workstation_id = kHostWorkstationID;
             query.i_version = kFull;
             CmsRecordSettingList::GetPlayBackRecordSetting(list, query);
             CRecordSettingFactory::CreateRecordSettingFromRawData(&list);
         }},
        {"deploy_groups", true,
         [](const std::string&) {
             CmsDeployControlGroupList list;
             CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, kFull);
             CDeployControlGroupFactory::CreateDeployControlGroupFromRawData(&list);
         }},
        {"pushed_messages", true, PushedMessage},
        {"person_groups", true,
         [](const std::string&) {
             // Four requests in one entry, each with its own result object. The results are handed
             // to no factory or manager, so what this entry exercises is the requests and their
             // parsing.
             CmsPersonGroupList groups;
             CmsPersonGroupList::GetPersonGroupList(groups, INVALID_ID, "", true);
             CmsGetVisitorGroup visitorGroups;
             CmsGetVisitorGroup::GetCmsCmsGetVisitorGroup(visitorGroups, VisitorGroupParam());
             CmsGetVisitor visitors;
             CmsGetVisitor::GetCmsCmsGetVisitor(visitors, VisitorParam());
             CmsGetPersonCode code;
             CmsGetPersonCode::GetCmsGetPersonCode(code);
         }},
        {"status_and_tokens", true,
         [](const std::string&) {
             CmsResourceStatusVersion status;
             CmsResourceStatusVersion::GetCmsResourceStatusVersion(status, 0);
             CmsCameraElementNetworkStatus network;
             CmsCameraElementNetworkStatus::GetCmsCameraElementNetworkStatus(network);
             CmsNvrServerLoginParam token;
             CmsNvrServerLoginParam::GetCmsNvrServerLoginParam(token);
         }},
        {"person_list", true,
         [](const std::string&) {
             // The two person requests fill separate lists, so the answer to the single one is not
             // appended to the result of the search.
             CmsGetPersons search;
             CmsGetPersons::GetCmsGetPersons(search, PersonnelPoolParam());
             CmsGetPersons single;
             CmsGetPersons::GetPersonByID(single, 1, kHostWorkstationID, "4,7,20,10,11,74");
             CmsGetCustomFieldList fields;
             CmsGetCustomFieldList::GetCmsGetCustomFieldList(fields);
         }},
        {"icons", true,
         [](const std::string&) {
             CmsIconList list;
             CmsIconList::GetCmsIconList(list, {}, kFull);
             CIconFactory::CreateIconFromRawData(&list, false);
         }},
        {"views", true,
         [](const std::string&) {
             CmsViewList list;
             CmsViewList::GetCmsViewList(list, kFull);
             CViewFactory::CreateViewFromRawData(&list, kFull);
             CmsViewGroupList groups;
             CmsViewGroupList::GetCmsViewGroupList(groups, kFull);
             CViewGroupFactory::CreateViewGroupFromRawData(&groups, kFull);
         }},
        {"favorites", true,
         [](const std::string&) {
             CmsFavoritesList list;
             CmsFavoritesList::GetCmsFavoritesList(list, kFull);
             CFavoritesFactory::CreateFavoritesFromRawData(&list, kFull);
         }},
        {"resource_in_view", true,
         [](const std::string&) {
             CmsResourceInViewList list;
             CmsResourceInViewList::GetCmsResourceInViewList(list);
         }},
        {"face_human_attributes", true,
         [](const std::string&) {
             CmsFaceAttributes faces;
             CmsFaceAttributes::GetCmsFaceAttributes(faces, kHostWorkstationID, {101, 102});
             CmsHumanAttributes humans;
             CmsHumanAttributes::GetCmsHumanAttributes(humans, kHostWorkstationID, {101, 102});
         }},
        {"devices", true,
         [](const std::string&) {
             CmsEncodeDeviceList list;
             CmsEncodeDeviceList::GetCmsEncodeDeviceList(list, comm_method::RESOURCE_ENCODE_DEVICE, kFull);
             CDeviceFactory::CreateDevicesFromRawData(&list);
         }},
        {"record_servers", true,
         [](const std::string&) {
             CmsRecordServerList list;
             CmsRecordServerList::GetCmsRecordServerList(list, kFull);
             CServerFactory::CreateRecordServerFromRawData(&list);
         }},
        {"stream_media_servers", true,
         [](const std::string&) {
             CmsSMSList list;
             CmsSMSList::GetCmsSMSList(list, kFull);
             CServerFactory::CreateSMSFromRawData(&list);
         }},
        {"intelligent_servers", true,
         [](const std::string&) {
             CmsIntelligentServerList list;
             CmsIntelligentServerList::GetCmsIntelligentServerList(list, kFull);
             CServerFactory::CreateIntelligentServerFromRawData(&list);
         }},
        {"audit_servers", true,
         [](const std::string&) {
             CmsAuditSystemServerList list;
             CmsAuditSystemServerList::GetCmsAuditSystemServerList(list, kFull);
             CServerFactory::CreateAuditSystemFromRawData(&list);
         }},
    };
    return rows;
}

}  // namespace

// The table is built on the first call and not changed afterwards, so references to it and
// pointers to its rows stay valid until the process ends. C++ makes this first call safe when
// threads race for it.
const std::vector<FuzzEntryStruct>& Entries() {
    static const std::vector<FuzzEntryStruct> entries = MakeEntries();
    return entries;
}

// Compares the names in table order and returns a pointer into the static table, which the caller
// must not delete. An unknown name gives nullptr, so the result has to be checked before use.
const FuzzEntryStruct* FindEntry(const std::string& name) {
    for (const FuzzEntryStruct& entry : Entries()) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// Empties the managers that the entries fill, so that a finding depends on one input and not on
// those before it. The update loop is neither stopped nor waited for here; PushedMessage has
// already waited for it before it returns.
void ResetModel() {
    CElementManagerInner::Instance().UninitManager();
    CAreaManager::Instance().UnInit();
    CWorkStationManager::Instance().UninitManager();
    CInnerCameraManager::Instance().UninitManager();
    CServerManager::Instance().UninitManager();
    CDeviceManager::Instance().UninitManager();
    CMaterialManager::Instance().UninitManager();
    CRecordSettingManage::Instance().UninitManager();
    CDeployControlGroupManage::Instance().UninitManager();
    CViewGroupManager::Instance().UninitManager();
    CFavoritesMgr::Instance().UninitManager();
    // Follows the clearing of all the managers, so the element store starts again when the areas
    // and the rest are already empty. It is the one manager that is initialised again here.
    CElementManagerInner::Instance().InitManager();
}

}  // namespace InventoryFuzz
