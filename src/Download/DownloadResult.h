#pragma once
// When a downloaded list may be applied.
//
// The area, element, e-map and hot-spot lists are applied when their error
// code passes RectifyErrorCode, every other list only when its sub error is
// 0. A list whose request returned false is never applied, whatever its sub
// error: before reporting, the download object marks such a result with
// MarkRequestOutcome, which also gives a failure that left the sub error at 0
// (an empty first answer, say) an own error, so that neither the framework
// nor the apply step takes it for a success.

#include <functional>

#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

// True when the sub error is 0, 10, 217 or 1126; the main error is not
// looked at.
bool RectifyErrorCode(const Wren::Base::Error::ErrorCode& error);

// Records in `error` that its request returned false (nothing for true). A
// sub error still 0 becomes DownloadError::kIncompleteAnswer; the detail map
// is kept.
void MarkRequestOutcome(bool succeeded, Wren::Base::Error::ErrorCode& error);
bool IsRequestFailed(const Wren::Base::Error::ErrorCode& error);

// The rule of the area, element, e-map and hot-spot lists: the request did
// not fail and the sub error passes RectifyErrorCode.
bool MayApplyRectifiedList(const Wren::Base::Error::ErrorCode& error);
// The rule of every other list: the request did not fail and the sub error
// is 0.
bool MayApplyList(const Wren::Base::Error::ErrorCode& error);

// The error a download object reports for its list: the list's own, except
// that a list that came incomplete (pages announced but never received,
// WebServicePaging.h) is reported as DownloadError::kIncompleteAnswer when
// its sub error is 0. What arrived is still applied (the list's own error
// code is not changed), but the framework does not count the download a
// success, so the client's resource version stays and the next
// synchronisation asks for the missing records again.
Wren::Base::Error::ErrorCode ReportedListError(const Wren::Base::Error::ErrorCode& listError);

// What every download object does with its fetched list's error code before
// it reports: a failed request is marked (MarkRequestOutcome) and logged with
// `logFailure(sub error)`, the kind is named in the "description" detail
// (not for a null `description`). Returns the error to report
// (ReportedListError).
template <typename LogFailure>
Wren::Base::Error::ErrorCode PrepareListReport(bool succeeded, Wren::Base::Error::ErrorCode& listError,
                                               const char* description, LogFailure&& logFailure) {
    MarkRequestOutcome(succeeded, listError);
    if (!succeeded) {
        logFailure(listError.GetSubError());
    }
    if (description != nullptr) {
        listError.SetDetail("description", description);
    }
    return ReportedListError(listError);
}

// Calls a synch object's callback and empties it: once per run, also if the
// synch object were run again.
void CallSynchCallbackOnce(std::function<void()>& callback);

}  // namespace details
}  // namespace Inventory
