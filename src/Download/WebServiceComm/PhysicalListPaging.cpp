#include "Download/WebServiceComm/PhysicalListPaging.h"

#include <unordered_set>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServicePaging.h"

namespace Inventory {
namespace details {

namespace {

// Inserts the ids of the records from `begin` on into `held`; returns how
// many were not there yet.
std::size_t CountFresh(const PhysicalPagingStruct& paging, std::size_t begin, std::unordered_set<ID>& held) {
    std::size_t fresh = 0;
    const std::size_t end = paging.size();
    for (std::size_t i = begin; i < end; ++i) {
        fresh += held.insert(paging.idAt(i)).second ? 1 : 0;
    }
    return fresh;
}

// Drops the records from `begin` on that carry no id; returns how many.
std::size_t RefuseWithoutId(const PhysicalPagingStruct& paging, std::size_t begin) {
    std::size_t refused = 0;
    for (std::size_t i = paging.size(); i > begin; --i) {
        if (paging.idAt(i - 1) == INVALID_ID) {
            paging.eraseAt(i - 1);
            ++refused;
        }
    }
    return refused;
}

}  // namespace

bool PagePhysicalList(const PhysicalPagingStruct& paging, Wren::Base::Error::ErrorCode& error) {
    const char* text = paging.text.c_str();
    CTotalNumPager pager(paging.pageSize);
    std::unordered_set<ID> held;
    CountFresh(paging, 0, held);
    std::size_t received = paging.size();
    bool result = false;
    for (;;) {
        std::string raw;
        switch (paging.send(pager.PageIndex(), raw)) {
            case SendOutcome::kSendFailed:
                return false;
            case SendOutcome::kEmptyBody:
                if (!result || paging.emptyLaterPageFails) {
                    return false;
                }
                MarkPartialList(error);  // the pages announced after this one never came
                return true;
            case SendOutcome::kAnswered:
                break;
        }

        const std::size_t before = paging.size();
        int total = -1;
        if (!paging.parse(raw, total)) {
            REQUEST_LOG_ERROR_AS(paging.function, "%s failed, [MainError: %d],[SubError: %d]", text,
                                 error.GetMainError(), error.GetSubError());
            return false;
        }
        REQUEST_LOG_INFO_AS(paging.function, "%s success", text);
        result = true;

        const std::size_t added = paging.size() - before;
        received += added;
        if (const std::size_t refused = RefuseWithoutId(paging, before)) {
            REQUEST_LOG_ERROR_AS(paging.function, "%s failed, %d records of page %d carry no id; refused", text,
                                 static_cast<int>(refused), pager.PageIndex());
            MarkPartialList(error);
        }
        const std::size_t now = paging.size();
        const std::size_t fresh = CountFresh(paging, before, held);
        switch (pager.AfterPage(total, received, added, fresh)) {
            case CTotalNumPager::Step::kComplete:
                return true;
            case CTotalNumPager::Step::kShortPage:
                if (paging.shortPageFails) {
                    DownloadError::SetOwnError(error, DownloadError::kIncompleteAnswer,
                                               "a page came short of the announced total");
                    REQUEST_LOG_ERROR_AS(paging.function,
                                         "%s failed, page size:%d, camera size: %d, camera list size: %d", text,
                                         paging.pageSize, static_cast<int>(before), static_cast<int>(now));
                    return false;
                }
                REQUEST_LOG_ERROR_AS(paging.function, "%s failed, total: %d, list size: %d", text, total,
                                     static_cast<int>(now));
                MarkPartialList(error);
                return true;
            case CTotalNumPager::Step::kRunaway:
                REQUEST_LOG_ERROR_AS(paging.function,
                                     "%s failed, total: %d, list size: %d, page %d brought %d new records; "
                                     "paging stopped",
                                     text, total, static_cast<int>(now), pager.PageIndex() - 1,
                                     static_cast<int>(fresh));
                DownloadError::SetOwnError(error, DownloadError::kIncompleteAnswer,
                                           "the pages do not add up to their total");
                return false;
            case CTotalNumPager::Step::kNextPage:
                break;
        }
    }
}

bool RequestWholeList(const WebServiceRequestStruct& request, const char* text,
                      const std::function<bool(const std::string& raw)>& parse, Wren::Base::Error::ErrorCode& error) {
    std::string raw;
    if (SendWebServiceRequest(request, raw, error) != SendOutcome::kAnswered) {
        return false;
    }
    if (!parse(raw)) {
        REQUEST_LOG_ERROR_AS(request.function, "%s failed, [MainError: %d],[SubError: %d]", text,
                             error.GetMainError(), error.GetSubError());
        return false;
    }
    REQUEST_LOG_INFO_AS(request.function, "%s success", text);
    return true;
}

}  // namespace details
}  // namespace Inventory
