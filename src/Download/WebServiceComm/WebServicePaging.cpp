#include "Download/WebServiceComm/WebServicePaging.h"

namespace Inventory {
namespace details {

CTotalNumPager::Step CTotalNumPager::AfterPage(std::int64_t total, std::size_t held, std::size_t added,
                                               std::size_t fresh) {
    if (total <= static_cast<std::int64_t>(held)) {
        return Step::kComplete;
    }
    ++m_pageIndex;
    if (added < static_cast<std::size_t>(m_pageSize)) {
        return Step::kShortPage;
    }
    if (m_pageLimit == 0) {
        // Fixed by the first total: a total that keeps growing with the pages
        // must not move the bound along.
        m_pageLimit = (total + m_pageSize - 1) / m_pageSize + kExtraPages;
    }
    if (fresh == 0 || m_pageIndex > m_pageLimit) {
        return Step::kRunaway;
    }
    return Step::kNextPage;
}

void MarkPartialList(Wren::Base::Error::ErrorCode& error) { error.SetDetail(kPartialListDetail, "1"); }

bool IsPartialList(const Wren::Base::Error::ErrorCode& error) { return !error.GetDetail(kPartialListDetail).empty(); }

}  // namespace details
}  // namespace Inventory
