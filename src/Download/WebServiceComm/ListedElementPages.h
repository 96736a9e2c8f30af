#pragma once
// The pages of the door, alarm-input, elevator, radar and other-element
// lists, in the paging loop's steps (ElementListRequest.h).
//
// What the loop needs of a page to ask for the next one is the envelope,
// "TotalNum", and which elements the type check keeps, with their site and
// element id (how many records the page added, how many of them are new).
// That much is read with the answer (ReadListedPage: the JSON and four
// members an element; nothing but the page is touched), on the thread that
// fetched it. Taking the page puts a record of each kept element into the
// list with those members, so that the loop counts them and sends the next
// request; completing it then finishes the page on the caller's thread,
// while that request is in flight, in answer order: the lines the elements'
// reads write, the store look-ups for related cameras, and the records as
// one parse of the page leaves them.
//
// The elements' full reads (the common parts and the kind's part) touch
// nothing but the page either: once a page read ahead (every page after the
// first) is counted, it is read in full on a thread of its own, its lines
// held (WrenBase/LogHold.h), while the caller takes it, asks for the next
// page and completes the page before; completing it waits for that read. The
// first page is read in full when it is completed. Either way the lines
// are written on the caller's thread where a parse of the page writes them,
// each element's before its related-camera look-ups, the page's before its
// "success" line. A page's entries of its full read (their records moved
// into the list once completed) leave their vector to a next page read in
// full (CSpentPageVector, two kept), which builds its entries anew in that
// storage.
//
//   details::CListedElementPages<CmsDoorElementList, DoorStruct> pages(details::DoorRecords(missing));
//   details::ElementListKind<CmsDoorElementList> kind;
//   ...
//   pages.Into(kind);
//   details::RunElementListRequest(list, request, kind);
//
// A page that cannot be completed (an exception on the way, on either
// thread) leaves the list with the records completed before it, as a parse
// that throws would, and the exception reaches the caller once the lines
// written before it are.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/PageFullRead.h"
#include "Download/WebServiceComm/SpentPageVector.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Wirelink/JsonObjectView.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

// The members of a listed element the paging counts by, read as the common
// parts read them ("SiteID", "ID", "Type", "Method").
struct ListedIdentityStruct {
    int index = 0;  // in the element array, from 1
    ID site = kHostWorkstationID;
    ID element_id = INVALID_ID;
    comm_method::ResourceType type = static_cast<comm_method::ResourceType>(-1);
    std::int32_t method = RECORD_METHOD_ADD;
};

// One page as its answer reads, before its elements are read in full.
struct ListedPageStruct {
    std::shared_ptr<Wirelink::CRapidJsonProto> doc;
    Wren::Base::Error::ErrorCode envelope;  // as ParseError read it
    std::uint32_t total = 0xFFFFFFFF;       // "TotalNum"; 0xFFFFFFFF when missing
    int count = 0;                          // elements in the array
    std::vector<ListedIdentityStruct> kept;  // those the type check keeps, in answer order
};

// Reads the envelope, the total and what the type check against `expected`
// keeps, silently (the check's log line comes with the full read).
void ReadListedPage(ListedPageStruct& page, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                    comm_method::ResourceType expected);

// One element the full read keeps (its type check passed), in answer order.
template <typename Record>
struct ListedReadStruct {
    Record record;                // moved into the list when counted
    std::ptrdiff_t counted = -1;  // its place among the page's counted records; -1: not counted
    std::size_t lines = 0;        // the page's held lines up to its own last one
};

// A page and its elements read in full. The full read of a page read ahead
// runs on a thread of its own (`full`), which the complete step (or the
// page's end) waits for; until then only the counted part above is read
// elsewhere.
template <typename Record>
struct ListedFullPageStruct : ListedPageStruct {
    // `readInFull` reads the page's elements into `read`.
    explicit ListedFullPageStruct(std::function<void(ListedFullPageStruct&)> readInFull)
        : full([this, readInFull = std::move(readInFull)] { readInFull(*this); }, [this] { doc.reset(); }) {}

    std::vector<ListedReadStruct<Record>> read;
    CPageFullRead full;  // last: its read uses the members above
};

// What a kind reads of its elements beyond the common parts.
template <typename Record>
struct ListedRecordKind {
    comm_method::ResourceType expected = static_cast<comm_method::ResourceType>(-1);
    const char* function = "";  // heads the type check's log line
    // The kind's own part of a kept element; may be empty.
    std::function<void(Record& record, const Wirelink::CJsonObjectView& at)> read_part;
    // Collects the related cameras the store lacks; null for none.
    MissingCameraSet* missing = nullptr;
};

template <typename List, typename Record>
class CListedElementPages {
public:
    explicit CListedElementPages(ListedRecordKind<Record> kind) : m_kind(std::move(kind)) {}
    CListedElementPages(const CListedElementPages&) = delete;
    CListedElementPages& operator=(const CListedElementPages&) = delete;

    // Gives `kind` the read, take and complete steps of these pages; `kind`
    // must not outlive this object.
    void Into(ElementListKind<List>& kind) {
        kind.read = [this](std::string&& raw) { return Read(std::move(raw), false); };
        kind.read_ahead = [this](std::string&& raw) { return Read(std::move(raw), true); };
        kind.complete_page = [this](List& list) { Complete(list); };
    }

    // One page at once: the kind's page parser.
    bool Parse(List& list, const std::string& raw) {
        auto page = MakePage();
        ReadListedPage(*page, ParseAnswer(raw), m_kind.expected);
        std::int32_t total = -1;
        if (!Take(list, total, page)) {
            return false;
        }
        Complete(list);
        return true;
    }

private:
    using Page = ListedFullPageStruct<Record>;
    // Entries moved out of leave only their storage: two vectors kept, so
    // that a page read ahead before the page before is done finds one.
    using Spent = CSpentPageVector<ListedReadStruct<Record>, 2>;

    std::shared_ptr<Page> MakePage() {
        return std::make_shared<Page>([this](Page& page) { ReadInFull(page); });
    }

    // Runs where the page was fetched: touches nothing but the page. A page
    // read ahead goes on to be read in full on a thread of its own, so that
    // the next request goes out once the page is counted.
    PageTakeOf<List> Read(std::string&& raw, bool ahead) {
        auto page = MakePage();
        ReadListedPage(*page, ParseAnswer(std::move(raw)), m_kind.expected);
        if (ahead && IsServerSuccess(page->envelope)) {
            page->full.Start();
        }
        return [this, page](List& list, std::int32_t& total) { return Take(list, total, page); };
    }

    // Reads every element of the page in answer order (its lines held by
    // `full`); an exception ends the read with the elements before it. The
    // entries are made new in the vector a page before left, if any.
    void ReadInFull(Page& page) {
        page.read = m_spentReads.Take();
        page.read.clear();
        page.read.reserve(page.kept.size());
        bool open = false;  // the last entry is being read
        try {
            const Wirelink::CJsonObjectView elements(*page.doc, kElementListPrefix);
            auto kept = page.kept.cbegin();
            std::ptrdiff_t place = 0;
            for (int i = 1; i <= page.count; ++i) {
                const bool counted = kept != page.kept.cend() && kept->index == i;
                if (counted) {
                    ++kept;
                }
                const Wirelink::CJsonObjectView at = elements.Item(kElementName, i);
                ListedReadStruct<Record>& entry = page.read.emplace_back();
                open = true;
                Record& record = entry.record;
                // The same members read the same way as ReadListedPage's:
                // true exactly for the counted elements.
                const bool keeps = ReadListedElement(record.device_attribute, record.element_attribute, record.method,
                                                     at, m_kind.expected, m_kind.function);
                if (keeps && m_kind.read_part) {
                    m_kind.read_part(record, at);
                }
                open = false;
                if (keeps) {
                    entry.counted = counted ? place : -1;
                    entry.lines = page.full.Lines().Size();
                } else {
                    page.read.pop_back();
                }
                if (counted) {
                    ++place;
                }
            }
        } catch (...) {
            if (open) {
                page.read.pop_back();  // half read
            }
            throw;
        }
    }

    bool Take(List& list, std::int32_t& total, const std::shared_ptr<Page>& page) {
        CopyEnvelope(list.error_code, page->envelope);
        if (!IsServerSuccess(list.error_code)) {
            return false;
        }
        list.total_num = page->total;
        total = static_cast<std::int32_t>(page->total);
        m_from = list.element_list.size();
        list.element_list.resize(m_from + page->kept.size());
        for (std::size_t k = 0; k < page->kept.size(); ++k) {
            Record& record = list.element_list[m_from + k];
            record.device_attribute.workstation_id = page->kept[k].site;
            record.element_attribute.element_id = page->kept[k].element_id;
            record.element_attribute.element_type = page->kept[k].type;
            record.method = page->kept[k].method;
        }
        m_pending = page;
        return true;
    }

    // Each counted record read in full replaces the one the take counted
    // (the same four members).
    void PlaceRecords(List& list, Page& page) const {
        for (ListedReadStruct<Record>& entry : page.read) {
            if (entry.counted >= 0) {
                list.element_list[m_from + static_cast<std::size_t>(entry.counted)] = std::move(entry.record);
            }
        }
    }

    // Finishes the page taken last in answer order: each element's lines,
    // its related-camera look-ups, its record in place; then the lines left
    // and what the full read threw.
    void Complete(List& list) {
        const std::shared_ptr<Page> page = std::exchange(m_pending, nullptr);
        if (!page) {
            return;
        }
        page->full.Wait();
        // However the page ends, its entries' storage goes to the next page.
        struct SpendReads {
            Spent& spent;
            std::vector<ListedReadStruct<Record>>& read;
            ~SpendReads() {
                read.clear();
                spent.Keep(read);
            }
        } spend{m_spentReads, page->read};
        PlaceRecords(list, *page);
        std::size_t done = m_from;
        // The list ends with the records completed: fewer than counted only
        // when the two reads disagreed or something threw.
        const auto cut = [&list, &done] {
            list.element_list.erase(list.element_list.begin() + static_cast<std::ptrdiff_t>(done),
                                    list.element_list.end());
        };
        try {
            for (const ListedReadStruct<Record>& entry : page->read) {
                page->full.Lines().WriteUpTo(entry.lines);
                const bool counted = entry.counted >= 0;
                const std::size_t at = counted ? m_from + static_cast<std::size_t>(entry.counted) : 0;
                const Record& record = counted ? list.element_list[at] : entry.record;
                if (m_kind.missing) {
                    CollectMissingRelatedCameras(record.element_attribute, *m_kind.missing);
                }
                if (counted) {
                    if (at != done) {
                        list.element_list[done] = std::move(list.element_list[at]);
                    }
                    ++done;
                }
            }
            page->full.Lines().WriteAll();
        } catch (...) {
            cut();
            throw;
        }
        cut();
        if (page->full.Failure()) {
            std::rethrow_exception(page->full.Failure());
        }
    }

    const ListedRecordKind<Record> m_kind;
    // Before m_pending: a page going with this object may still be read.
    Spent m_spentReads;
    std::shared_ptr<Page> m_pending;  // taken, not yet completed
    std::size_t m_from = 0;           // its first record in the list
};

}  // namespace details
}  // namespace Inventory
