#include "Download/WebServiceComm/WebServicePaging.h"

#include <algorithm>
#include <limits>

namespace Inventory {
namespace details {

std::int64_t PagesToHold(std::int64_t total, int pageSize) {
    if (total <= 0) {
        return 0;
    }
    const std::int64_t size = pageSize > 0 ? pageSize : 1;
    return total / size + (total % size != 0 ? 1 : 0);
}

CTotalNumPager::Step CTotalNumPager::AfterPage(std::int64_t total, std::size_t held, std::size_t added,
                                               std::size_t fresh) {
    if (total <= 0 || static_cast<std::uint64_t>(total) <= held) {
        return Step::kComplete;
    }
    ++m_pageIndex;
    if (added < static_cast<std::size_t>(m_pageSize)) {
        return Step::kShortPage;
    }
    if (m_pageLimit == 0) {
        // Fixed by the first total: a total that keeps growing with the pages
        // must not move the bound along.
        const std::int64_t needed = PagesToHold(total, m_pageSize);
        m_pageLimit = needed > std::numeric_limits<std::int64_t>::max() - kExtraPages ? needed : needed + kExtraPages;
    }
    if (m_pageIndex > m_pageLimit) {
        return Step::kRunaway;
    }
    return AfterFullPage(fresh);
}

CTotalNumPager::Step CTotalNumPager::AfterPageWithoutTotal(std::size_t added, std::size_t fresh) {
    if (added < static_cast<std::size_t>(m_pageSize)) {
        return Step::kComplete;
    }
    ++m_pageIndex;
    return AfterFullPage(fresh);
}

CTotalNumPager::Step CTotalNumPager::AfterFullPage(std::size_t fresh) {
    if (fresh == 0 || m_pageIndex > m_maxPages) {
        return Step::kRunaway;
    }
    return Step::kNextPage;
}

void MarkPartialList(Wren::Base::Error::ErrorCode& error) { error.SetDetail(kPartialListDetail, "1"); }

bool IsPartialList(const Wren::Base::Error::ErrorCode& error) { return !error.GetDetail(kPartialListDetail).empty(); }

void MarkUnprovenList(Wren::Base::Error::ErrorCode& error) { error.SetDetail(kUnprovenListDetail, "1"); }

bool ProvesCompleteList(const Wren::Base::Error::ErrorCode& error) {
    return !IsPartialList(error) && error.GetDetail(kUnprovenListDetail).empty();
}

}  // namespace details
}  // namespace Inventory
