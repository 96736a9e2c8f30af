#pragma once
// The element-list request family: every logical element kind is fetched with
// one request form (an ElementRequest turned into an "ElementsRequest" body,
// or a "ThirdPartyElementRequest" body for type 15000) and paged by one loop.
//
// Adding a kind
// -------------
// A kind's list request is this loop plus a small table. Its result class
// holds `element_list` (records with device_attribute and element_attribute),
// `error_code`, and whatever the kind adds. Its page parser reads the
// envelope (ParseError; false on an error answer), appends the page's records
// (XmlElementAttribute for the common parts, AcceptElementType for the type
// check) and reports the page's "TotalNum". Then:
//
//   bool CmsProbeElementList::GetCmsProbeElementList(CmsProbeElementList& list, const ElementRequest& request) {
//       std::set<ID> missing;
//       details::ElementListKind<CmsProbeElementList> kind;
//       kind.function = "GetCmsProbeElementList";
//       kind.request = "CmsProbeElementList::GetCmsProbeElementList";
//       kind.noun = "probe";                                 // "failed, probe total: %d, probe list size: %d"
//       kind.element_type = comm_method::RESOURCE_DOOR;      // unset: the caller's type is kept
//       kind.comparison = details::TotalComparison::kUnsigned;
//       kind.parse = [&](CmsProbeElementList& l, const std::string& raw, std::int32_t& total) {
//           const bool ok = details::ParseRawProbeElementData(l, raw, missing);
//           total = static_cast<std::int32_t>(l.total_num);  // the page's "TotalNum" as read (-1: none)
//           return ok;
//       };
//       if (!details::RunElementListRequest(list, request, kind)) {
//           return false;
//       }
//       ...the kind's own step after the loop (related cameras)...
//   }
//
// The door, alarm-input, elevator, radar and other-element lists give their
// pages through CListedElementPages instead (ListedElementPages.h): the same
// parse, in the `read` and `complete_page` steps below.
//
// `apply_page` (optional) runs after every complete page and may consume
// the page's records (the camera request applies them to the element store
// and clears element_list); a short last page is never passed to it.
//
// `read` (optional, instead of `parse`, for a kind that applies its pages)
// splits the parse in two: `read` turns a body into a page of its own,
// touching nothing else (no list, no store, no request), and the step it
// hands back takes that page into the list as `parse` would. The loop then
// reads page N+1 on the thread that fetches it while page N is applied, and
// takes it on the caller's thread once page N is done: the requests, their
// order and every effect on the list and the store stay those of `parse`.
// The body is the reader's to keep (it is parsed where it stands).
//
// `read_ahead` (optional, with `read`) is the read of a page fetched on a
// thread of its own (every page after the first): it may do there more of
// the page's work than `read`, as long as it touches nothing but the page.
// Without it, `read` reads those pages too.
//
// `complete_page` (optional, with `read`) finishes the page taken last: its
// take has put the page's records into the list as far as the paging counts
// them (or has only counted them, see `counted`), and complete_page reads
// the rest of them. It runs on the caller's thread before the page's
// "success" line, once the next page's request (when the paging asks for
// one) has gone out; that request's "send info" line follows the page's
// "success" line, as when the page is parsed at once. A kind that applies
// its pages applies each once it is completed.
//
// `quiet_take` (optional, with `read` and `apply_page`) says whether the
// take of the page fetched last writes no line and sends nothing, and the
// kind's apply_page sends nothing either. Such a page is taken, and the page
// after it asked for, before the page before it is applied: that page is
// applied once the next is taken quietly (before the next is completed), or
// else before the next is taken, or before the loop ends however it ends. A
// page after which one more page fills the total is applied at once, as
// before, while that page is fetched.
// The requests, the lines and the effects on the list keep their order;
// only the store's effects of a page come after the request two pages on.
//
// `counted` (optional, with `complete_page`) gives the (site, element id) of
// the records the page taken last puts into element_list only when it is
// completed: the loop counts them as held until then (empty once the page
// is completed, or when its take put its records in).
//
// The loop
// --------
// The caller's request is copied (its type set to the kind's). Page -1 with
// size -1 pages from page 1 with size 300 (the body always asks 1000: the
// short-page test uses 300); anything else fetches that one page. Each pass
// sends to the central server (site 0) and ends in one of:
//   send failed       error_code = the transport's error; false
//   empty body        "failed, strRawData empty"; the result so far
//                     (false on the first page; a later page marks the list
//                     incomplete, WebServicePaging.h)
//   parse false       error_code = the envelope; false
//   parsed            "success"; then by the held count against "TotalNum":
//                     reached -> true; a page shorter than the page size ->
//                     the short-page error, true, list marked incomplete;
//                     a single-page request -> "b_singel_page success", true;
//                     else the next page.
// `comparison` says whether the total is read as signed (-1 ends the loop)
// or unsigned (-1 is no limit: paging goes on while pages are full). A server
// whose full pages bring no record not already held, that pages past what
// its total can fill, or past the hard page limit (WebServicePaging.h), ends
// the request with false and kIncompleteAnswer instead of paging for ever.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CClientSendInfo;
}

namespace Inventory {
namespace details {

inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
inline constexpr const char* kThirdPartyElementsPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements";
inline constexpr const char* kThirdPartyModule = "integration.s";
inline constexpr unsigned int kElementsTimeoutMs = 60000;

// The element array of an element-list answer and its total.
inline constexpr const char* kElementArrayPath = "/ResponseStatus/Data/ElementList/Element";
inline constexpr const char* kElementTotalPath = "/ResponseStatus/Data/ElementList/TotalNum";
// The object that holds them: CJsonObjectView(doc, kElementListPrefix).Item(kElementName, i) is the view
// of ArrayItemPrefix(kElementArrayPath, i), found from the list instead of from the document's root.
inline constexpr const char* kElementListPrefix = "/ResponseStatus/Data/ElementList/";
inline constexpr const char* kElementName = "Element";

// The page size the loop tests short pages against when it pages itself,
// and the page size every element body asks for.
inline constexpr int kElementLoopPageSize = 300;
inline constexpr int kElementBodyPageSize = 1000;

// Fills `send` for `request`: the "ElementsRequest" body, or for element
// type 15000 the "ThirdPartyElementRequest" body of ThirdPartyRequestSend.
// Always true.
bool ElementsRequestSend(const std::shared_ptr<Wirelink::CClientSendInfo>& send, const ElementRequest& request);
bool ThirdPartyRequestSend(const std::shared_ptr<Wirelink::CClientSendInfo>& send, const ElementRequest& request);

// The same requests as WebServiceRequestStruct, for SendWebServiceRequest;
// `function` heads the log lines of the send. Each logs its "send info" line.
WebServiceRequestStruct MakeElementsRequest(const ElementRequest& request, const char* function);
WebServiceRequestStruct MakeThirdPartyRequest(const ElementRequest& request, const char* function);
// MakeElementsRequest in two steps: the request without its line, and the
// line, for a request sent before the page ahead of it is done.
WebServiceRequestStruct BuildElementsRequest(const ElementRequest& request, const char* function);
void LogElementsRequest(const ElementRequest& request, const WebServiceRequestStruct& send);

// The parsers' type check: true when an element whose type reads `read`
// belongs in a list of `expected`, or is a deletion (method 2) of any type;
// else logs "element_type miss match, get type:%d, response type:%d" under
// `function` and returns false.
bool AcceptElementType(comm_method::ResourceType expected, comm_method::ResourceType read, std::int32_t method,
                       const char* function);
// The same verdict without the line.
bool KeepsElementType(comm_method::ResourceType expected, comm_method::ResourceType read, std::int32_t method);

enum class TotalComparison { kSigned, kUnsigned };

// A record as the paging counts it: by its site and element id.
struct CountedRecordStruct {
    ID site = kHostWorkstationID;
    ID element_id = INVALID_ID;
};

// The (site, element id) of every record a list received, to tell how many
// of a page's records are new. Kept sorted: the pages of a list usually come
// in (site, id) order, so that a page is checked and added in one pass,
// without a node per record.
class CReceivedRecords {
public:
    // Adds the page's records and returns how many of them (duplicates
    // counted once) were not received before. `page` is scratch: its order
    // and contents are not kept.
    std::size_t Add(std::vector<std::uint64_t>& page);

    static std::uint64_t Key(ID site, ID elementId) {
        return (static_cast<std::uint64_t>(site) << 32) | static_cast<std::uint32_t>(elementId);
    }

private:
    std::vector<std::uint64_t> m_sorted;
    std::vector<std::uint64_t> m_fresh;  // scratch of Add
};

// The second step of a split parse: takes the page read into the list, sets
// `total` and returns what `parse` would have.
template <typename List>
using PageTakeOf = std::function<bool(List& list, std::int32_t& total)>;
using PageTake = std::function<bool(std::int32_t& total)>;

// The request's own log texts. Empty members take the headed form
// "[<Class>::<Request>] failed", "... failed, strRawData empty", "... success"
// and "... b_singel_page success"; kinds whose lines carry no head (or a blank
// in front) give their texts here. A failure text is followed by
// ", [MainError: %d],[SubError: %d]".
struct ElementListTextsStruct {
    std::string send_failed;
    std::string empty_body;
    std::string parse_failed;
    std::string page_success;
    std::string single_page;
};

// The texts of the kinds whose lines carry only the short name: "failed",
// " failed, strRawData empty", "failed", " success", "b_singel_page success".
ElementListTextsStruct UnheadedListTexts();

template <typename List>
struct ElementListKind {
    const char* function = "";  // short name of the log lines
    const char* request = "";   // "<Class>::<Request>" heading the request's texts
    const char* noun = "";      // "<noun> total: %d, <noun> list size: %d"
    ElementListTextsStruct texts;
    std::optional<comm_method::ResourceType> element_type;  // unset: keep the caller's
    TotalComparison comparison = TotalComparison::kUnsigned;
    // Parses one body into the list, appending its records, and sets `total`
    // to the page's "TotalNum" as read (-1 when missing). False on an error
    // answer, with the envelope in list.error_code.
    std::function<bool(List& list, const std::string& raw, std::int32_t& total)> parse;
    // Optional, instead of `parse`: the same parse in two steps (see the top
    // of this file). Runs on another thread than the caller's.
    std::function<PageTakeOf<List>(std::string&& raw)> read;
    // Optional, with `read`: the read of a page fetched on a thread of its
    // own (see the top of this file).
    std::function<PageTakeOf<List>(std::string&& raw)> read_ahead;
    // Optional, with `read`: finishes the page taken last (see the top of
    // this file).
    std::function<void(List& list)> complete_page;
    // Optional, with `complete_page`: the records the page taken last has
    // counted but not yet put into element_list (see the top of this file).
    std::function<const std::vector<CountedRecordStruct>&()> counted;
    // Optional, with `read` and `apply_page`: whether the page fetched last
    // is taken quietly (see the top of this file). Asked on the caller's
    // thread once that page is read.
    std::function<bool()> quiet_take;
    // Optional: runs after each complete page; may clear element_list.
    std::function<void(List& list)> apply_page;
};

// What the loop needs of one kind, without the list type.
struct ElementPagingStruct {
    const char* function = "";
    const char* request = "";
    const char* noun = "";
    ElementListTextsStruct texts;
    std::optional<comm_method::ResourceType> element_type;
    TotalComparison comparison = TotalComparison::kUnsigned;
    Wren::Base::Error::ErrorCode* error = nullptr;  // the list's error_code
    std::function<bool(std::string&& raw, std::int32_t& total)> parse;
    std::function<PageTake(std::string&& raw)> read;        // may be empty; see ElementListKind
    std::function<PageTake(std::string&& raw)> read_ahead;  // may be empty
    std::function<void()> complete_page;                    // may be empty
    std::function<bool()> quiet_take;                       // may be empty
    std::function<std::size_t()> records;                   // element_list.size()
    std::function<std::size_t(std::size_t from)> fresh;     // records from `from` on not seen before
    std::function<void()> apply_page;                       // may be empty
};

// The loop itself; see the top of this file.
bool PageElementList(const ElementRequest& request, const ElementPagingStruct& paging);

template <typename List>
bool RunElementListRequest(List& list, const ElementRequest& request, const ElementListKind<List>& kind) {
    CReceivedRecords seen;
    std::vector<std::uint64_t> pageKeys;  // scratch of `fresh`
    ElementPagingStruct paging;
    paging.function = kind.function;
    paging.request = kind.request;
    paging.noun = kind.noun;
    paging.texts = kind.texts;
    paging.element_type = kind.element_type;
    paging.comparison = kind.comparison;
    paging.error = &list.error_code;
    if (kind.read) {
        const auto onList = [&list](PageTakeOf<List> take) -> PageTake {
            return [&list, take = std::move(take)](std::int32_t& total) { return take(list, total); };
        };
        paging.read = [&kind, onList](std::string&& raw) { return onList(kind.read(std::move(raw))); };
        paging.parse = [&](std::string&& raw, std::int32_t& total) { return paging.read(std::move(raw))(total); };
        if (kind.read_ahead) {
            paging.read_ahead = [&kind, onList](std::string&& raw) { return onList(kind.read_ahead(std::move(raw))); };
        }
        if (kind.complete_page) {
            paging.complete_page = [&] { kind.complete_page(list); };
        }
        paging.quiet_take = kind.quiet_take;
    } else {
        paging.parse = [&](std::string&& raw, std::int32_t& total) { return kind.parse(list, raw, total); };
    }
    static const std::vector<CountedRecordStruct> kNoneCounted;
    const auto counted = [&kind]() -> const std::vector<CountedRecordStruct>& {
        return kind.counted ? kind.counted() : kNoneCounted;
    };
    paging.records = [&] { return list.element_list.size() + counted().size(); };
    // The records from `from` on: those in the list, then those counted.
    paging.fresh = [&](std::size_t from) {
        pageKeys.clear();
        for (std::size_t i = from; i < list.element_list.size(); ++i) {
            const auto& record = list.element_list[i];
            pageKeys.push_back(
                CReceivedRecords::Key(record.device_attribute.workstation_id, record.element_attribute.element_id));
        }
        const std::vector<CountedRecordStruct>& taken = counted();
        const std::size_t held = list.element_list.size();
        for (std::size_t i = from > held ? from - held : 0; i < taken.size(); ++i) {
            pageKeys.push_back(CReceivedRecords::Key(taken[i].site, taken[i].element_id));
        }
        return seen.Add(pageKeys);
    };
    if (kind.apply_page) {
        paging.apply_page = [&] { kind.apply_page(list); };
    }
    return PageElementList(request, paging);
}

}  // namespace details
}  // namespace Inventory
