#pragma once
// How the lists of physical resources are fetched: in one answer (record
// and intelligent servers) or page by page by "TotalNum" (devices,
// stream-media and audit servers; see WebServicePaging.h for the bounds).
//
// RequestWholeList sends `request` once and parses the answer; it fails
// after a failed send or an empty answer (the sender logs both), or when the
// envelope is not a success ("<text> failed, [MainError: %d],[SubError:
// %d]"); otherwise it logs "<text> success".
//
// PagePhysicalList is the page loop.
//
// After each page the loop logs "<text> success" and asks for the next page
// while the total exceeds the records received. A record without an id
// (INVALID_ID) cannot be filed: it is dropped with "<text> failed, %d records
// of page %d carry no id; refused" and the list is marked incomplete; it
// still counts as received. It ends:
//   - false after a failed send (the request's sender logged it), or after
//     an answer whose envelope is not a success ("<text> failed,
//     [MainError: %d],[SubError: %d]");
//   - after an empty answer: false on the first page; on a later page true
//     with the list marked incomplete, unless `emptyLaterPageFails`;
//   - after a page shorter than the page size while more are announced:
//     true with the list marked incomplete, or, with `shortPageFails`, false
//     with the own error kIncompleteAnswer and "<text> failed, page size:%d,
//     camera size: %d, camera list size: %d" (page size, records held before
//     and after the page);
//   - false with kIncompleteAnswer when full pages stop bringing new
//     records or outrun what the total can fill.
// Records of the pages before a failure stay in the list.

#include <cstddef>
#include <functional>
#include <string>

#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

struct PhysicalPagingStruct {
    const char* function = "";  // short name heading the log lines
    std::string text;           // "[CmsSMSList::GetCmsSMSList]"
    int pageSize = 1;
    bool emptyLaterPageFails = false;
    bool shortPageFails = false;

    // Sends page `pageIndex` (from 1); the answer's body goes to `raw`.
    std::function<SendOutcome(int pageIndex, std::string& raw)> send;
    // Parses one answer into the list (appending) and `total` (-1 when
    // missing); false when the envelope is not a success.
    std::function<bool(const std::string& raw, int& total)> parse;
    // The records the list holds, the id of record `i`, and removing it.
    std::function<std::size_t()> size;
    std::function<ID(std::size_t i)> idAt;
    std::function<void(std::size_t i)> eraseAt;
};

bool PagePhysicalList(const PhysicalPagingStruct& paging, Wren::Base::Error::ErrorCode& error);

// The paging of a list held in `records`, a vector whose elements give their
// id through `idOf`.
template <typename Vector, typename IdOf>
void BindPhysicalList(PhysicalPagingStruct& paging, Vector& records, IdOf idOf) {
    paging.size = [&records] { return records.size(); };
    paging.idAt = [&records, idOf](std::size_t i) { return idOf(records[i]); };
    paging.eraseAt = [&records](std::size_t i) { records.erase(records.begin() + static_cast<std::ptrdiff_t>(i)); };
}

bool RequestWholeList(const WebServiceRequestStruct& request, const char* text,
                      const std::function<bool(const std::string& raw)>& parse, Wren::Base::Error::ErrorCode& error);

}  // namespace details
}  // namespace Inventory
