#include "Download/DownloadResult.h"

#include "Download/DownloadErrors.h"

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

}  // namespace details
}  // namespace Inventory
