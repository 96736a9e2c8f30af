#include "Download/DownloadResult.h"

#include <utility>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/WebServicePaging.h"

namespace Inventory {
namespace details {

namespace {
constexpr const char* kRequestFailedDetail = "request_failed";
}  // namespace

bool RectifyErrorCode(const Wren::Base::Error::ErrorCode& error) {
    switch (error.GetSubError()) {
        case 0:
        case 10:
        case 217:
        case 1126:
            return true;
        default:
            return false;
    }
}

void MarkRequestOutcome(bool succeeded, Wren::Base::Error::ErrorCode& error) {
    if (succeeded) {
        return;
    }
    if (error.GetSubError() == 0) {
        DownloadError::SetOwnError(error, DownloadError::kIncompleteAnswer, "the request failed without an error");
    }
    error.SetDetail(kRequestFailedDetail, "1");
}

bool IsRequestFailed(const Wren::Base::Error::ErrorCode& error) { return !error.GetDetail(kRequestFailedDetail).empty(); }

bool MayApplyRectifiedList(const Wren::Base::Error::ErrorCode& error) {
    return !IsRequestFailed(error) && RectifyErrorCode(error);
}

bool MayApplyList(const Wren::Base::Error::ErrorCode& error) {
    return !IsRequestFailed(error) && error.GetSubError() == 0;
}

Wren::Base::Error::ErrorCode ReportedListError(const Wren::Base::Error::ErrorCode& listError) {
    Wren::Base::Error::ErrorCode reported = listError;
    if (IsPartialList(listError) && listError.GetSubError() == 0) {
        DownloadError::SetOwnError(reported, DownloadError::kIncompleteAnswer, "the list came incomplete");
    }
    return reported;
}

void CallSynchCallbackOnce(std::function<void()>& callback) {
    if (std::function<void()> once = std::exchange(callback, nullptr)) {
        once();
    }
}

}  // namespace details
}  // namespace Inventory
