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
    const std::int64_t pagesForTotal = (total + m_pageSize - 1) / m_pageSize;
    if (fresh == 0 || m_pageIndex > pagesForTotal + kExtraPages) {
        return Step::kRunaway;
    }
    return Step::kNextPage;
}

void MarkPartialList(Wren::Base::Error::ErrorCode& error) { error.SetDetail(kPartialListDetail, "1"); }

bool IsPartialList(const Wren::Base::Error::ErrorCode& error) { return !error.GetDetail(kPartialListDetail).empty(); }

}  // namespace details
}  // namespace Inventory
