#pragma once
// The bounds of every paged list request, and paging by "TotalNum".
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
//               the first total announced could fill (plus kExtraPages), or
//               the loop's hard page limit: a server that ignores PageIndex,
//               keeps announcing more than it gives or sends full pages of
//               new records for ever; done, false.
// Without the last rule such a server would keep the download thread paging,
// and the list growing, for ever.
//
// A list that announces no total (AfterPageWithoutTotal) ends normally on a
// page shorter than the page size, and runs away on the same rules.
//
// A list that ends incomplete says so in its error code's detail map, so that
// the download objects do not mark the resource downloaded: the missing
// records are then fetched by the next on-demand download.

#include <cstddef>
#include <cstdint>

#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

// The most records one paged list is allowed to bring, whatever its server
// announces: many times what the largest installation holds in one list
// (beyond 15000 cameras the full camera download is not even asked for),
// and few enough that a server sending full pages of new records for ever is
// stopped within seconds.
inline constexpr std::int64_t kMaxPagedRecords = 100000;

// The hard page limit of a loop asking pages of `pageSize` records.
constexpr int MaxPagesFor(int pageSize) {
    const std::int64_t size = pageSize > 0 ? pageSize : 1;
    return static_cast<int>((kMaxPagedRecords + size - 1) / size);
}

// Pages of `pageSize` records that `total` records fill, saturated at
// INT64_MAX (no overflow for any total).
std::int64_t PagesToHold(std::int64_t total, int pageSize);

class CTotalNumPager {
public:
    // Pages allowed beyond ceil(total / page size), for a list that grows a
    // little while it is being paged.
    static constexpr int kExtraPages = 2;

    enum class Step { kNextPage, kComplete, kShortPage, kRunaway };

    explicit CTotalNumPager(int pageSize) : CTotalNumPager(pageSize, MaxPagesFor(pageSize)) {}
    CTotalNumPager(int pageSize, int maxPages)
        : m_pageSize(pageSize > 0 ? pageSize : 1), m_maxPages(maxPages > 0 ? maxPages : 1) {}

    int PageIndex() const { return m_pageIndex; }
    int PageSize() const { return m_pageSize; }
    int MaxPages() const { return m_maxPages; }

    // `total`: the page's "TotalNum" (-1 when missing); `held`: records held
    // now; `added`: records this page brought; `fresh`: those of them whose
    // id was not held before.
    Step AfterPage(std::int64_t total, std::size_t held, std::size_t added, std::size_t fresh);

    // For a list without a total: a short page is its normal end.
    Step AfterPageWithoutTotal(std::size_t added, std::size_t fresh);

private:
    // kRunaway or kNextPage for a full page that leaves more to fetch.
    Step AfterFullPage(std::size_t fresh);

    const int m_pageSize;
    const int m_maxPages;
    int m_pageIndex = 1;
    std::int64_t m_pageLimit = 0;  // set by the first page that expects more
};

// The detail-map entry that marks a list as incomplete.
inline constexpr const char* kPartialListDetail = "partial_list";

void MarkPartialList(Wren::Base::Error::ErrorCode& error);
bool IsPartialList(const Wren::Base::Error::ErrorCode& error);

// A list whose request succeeded without an answer that shows what the
// server holds (an empty first answer taken as "nothing"): it is applied and
// reported as it is, but it proves no more than an incomplete list, so the
// resource is not marked downloaded either.
inline constexpr const char* kUnprovenListDetail = "unproven_list";

void MarkUnprovenList(Wren::Base::Error::ErrorCode& error);
// Neither incomplete nor unproven: the list may mark its resource downloaded.
bool ProvesCompleteList(const Wren::Base::Error::ErrorCode& error);

}  // namespace details
}  // namespace Inventory
