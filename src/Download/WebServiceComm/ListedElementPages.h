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
// request; completing it then reads every element in full, in answer order,
// on the caller's thread, while that request is in flight: the kind's reads,
// their log lines, the store look-ups for related cameras and the records
// end as one parse of the page leaves them.
//
//   details::CListedElementPages<CmsDoorElementList, DoorStruct> pages(details::DoorRecords(missing));
//   details::ElementListKind<CmsDoorElementList> kind;
//   ...
//   pages.Into(kind);
//   details::RunElementListRequest(list, request, kind);
//
// A page that cannot be completed (an exception on the way) leaves the list
// with the records completed before it, as a parse that throws would.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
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
        const comm_method::ResourceType expected = m_kind.expected;
        kind.read = [this, expected](std::string&& raw) -> PageTakeOf<List> {
            auto page = std::make_shared<ListedPageStruct>();
            ReadListedPage(*page, ParseAnswer(std::move(raw)), expected);
            return [this, page](List& list, std::int32_t& total) { return Take(list, total, page); };
        };
        kind.complete_page = [this](List& list) { Complete(list); };
    }

    // One page at once: the kind's page parser.
    bool Parse(List& list, const std::string& raw) {
        auto page = std::make_shared<ListedPageStruct>();
        ReadListedPage(*page, ParseAnswer(raw), m_kind.expected);
        std::int32_t total = -1;
        if (!Take(list, total, page)) {
            return false;
        }
        Complete(list);
        return true;
    }

private:
    bool Take(List& list, std::int32_t& total, const std::shared_ptr<ListedPageStruct>& page) {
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

    // Reads every element of the page taken last, in answer order; each kept
    // one replaces its counted record.
    void Complete(List& list) {
        const std::shared_ptr<ListedPageStruct> page = std::exchange(m_pending, nullptr);
        if (!page) {
            return;
        }
        std::size_t done = m_from;
        // On an exception, the list ends with the records completed.
        const auto cut = [&list, &done] {
            list.element_list.erase(list.element_list.begin() + static_cast<std::ptrdiff_t>(done),
                                    list.element_list.end());
        };
        try {
            const Wirelink::CJsonObjectView elements(*page->doc, kElementListPrefix);
            auto kept = page->kept.cbegin();
            for (int i = 1; i <= page->count; ++i) {
                const bool counted = kept != page->kept.cend() && kept->index == i;
                if (counted) {
                    ++kept;
                }
                const Wirelink::CJsonObjectView at = elements.Item(kElementName, i);
                Record record;
                // The same members read the same way as ReadListedPage's:
                // true exactly for the counted elements.
                if (!ReadListedElement(record.device_attribute, record.element_attribute, record.method, at,
                                       m_kind.expected, m_kind.function)) {
                    continue;
                }
                if (m_kind.read_part) {
                    m_kind.read_part(record, at);
                }
                if (m_kind.missing) {
                    CollectMissingRelatedCameras(record.element_attribute, *m_kind.missing);
                }
                if (counted) {
                    list.element_list[done++] = std::move(record);
                }
            }
        } catch (...) {
            cut();
            throw;
        }
        cut();  // nothing, unless the two reads disagreed
    }

    const ListedRecordKind<Record> m_kind;
    std::shared_ptr<ListedPageStruct> m_pending;  // taken, not yet completed
    std::size_t m_from = 0;                       // its first record in the list
};

}  // namespace details
}  // namespace Inventory
