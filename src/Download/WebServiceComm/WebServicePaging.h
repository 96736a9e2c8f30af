#pragma once
// Paging by "TotalNum" (the area and element-list requests), with bounds.
//
// After each parsed page the request reports the total the page announced,
// the records now held, and how many records the page brought and how many of
// those were new. The pager then says what comes next:
//   kComplete   the total is reached (or was not given): done, true;
//   kShortPage  more are expected, but the page was shorter than the page
//               size: the server has no more to give; done, true, and the
//               list is incomplete;
//   kNextPage   ask for the next page (PageIndex() has moved on);
//   kRunaway    more are expected, the page was full, but it brought no
//               record not already held, or the pages asked for exceed what
//               the first total announced could fill (plus kExtraPages): a
//               server that ignores PageIndex or keeps announcing more than
//               it gives; done, false.
// Without the last rule such a server would keep the download thread paging,
// and the list growing, for ever.
//
// A list that ends incomplete says so in its error code's detail map, so that
// the download objects do not mark the resource downloaded: the missing
// records are then fetched by the next on-demand download.

#include <cstddef>
#include <cstdint>

#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

class CTotalNumPager {
public:
    // Pages allowed beyond ceil(total / page size), for a list that grows a
    // little while it is being paged.
    static constexpr int kExtraPages = 2;

    enum class Step { kNextPage, kComplete, kShortPage, kRunaway };

    explicit CTotalNumPager(int pageSize) : m_pageSize(pageSize > 0 ? pageSize : 1) {}

    int PageIndex() const { return m_pageIndex; }
    int PageSize() const { return m_pageSize; }

    // `total`: the page's "TotalNum" (-1 when missing); `held`: distinct
    // records held now; `added`: records this page brought; `fresh`: those of
    // them whose id was not held before.
    Step AfterPage(std::int64_t total, std::size_t held, std::size_t added, std::size_t fresh);

private:
    const int m_pageSize;
    int m_pageIndex = 1;
    std::int64_t m_pageLimit = 0;  // set by the first page that expects more
};

// The detail-map entry that marks a list as incomplete.
inline constexpr const char* kPartialListDetail = "partial_list";

void MarkPartialList(Wren::Base::Error::ErrorCode& error);
bool IsPartialList(const Wren::Base::Error::ErrorCode& error);

}  // namespace details
}  // namespace Inventory
