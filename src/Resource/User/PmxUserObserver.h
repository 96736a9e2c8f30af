#pragma once
// The notices of the users download: finished with data, or failed with the
// reason.

#include <memory>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct IPmxUserObserverParam {
    enum State : int {
        USER_DOWNLOAD_FINISH = 0,  // error (1, -1, -1)
        USER_DOWNLOAD_FAIL = 1,    // the error tells why
    };

    IPmxUserObserverParam() = default;
    // A cleared error code with the sub-system code, then the main and sub
    // error set.
    IPmxUserObserverParam(int state, int subSystem, int mainError, int subError) : enumState(static_cast<State>(state)) {
        stru_error_code.SetSubSystemErrorCode(subSystem);
        stru_error_code.SetMainError(mainError);
        stru_error_code.SetSubError(subError);
    }

    State enumState = USER_DOWNLOAD_FINISH;
    Wren::Base::Error::ErrorCode stru_error_code;
};

class CIPmxUserObserverParam : public CWrapperRecord<IPmxUserObserverParam> {
public:
    using State = IPmxUserObserverParam::State;
    static constexpr State USER_DOWNLOAD_FINISH = IPmxUserObserverParam::USER_DOWNLOAD_FINISH;
    static constexpr State USER_DOWNLOAD_FAIL = IPmxUserObserverParam::USER_DOWNLOAD_FAIL;

    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(stru_error_code)
};

// Implemented by the other plug-ins; called on the notification loop.
class IPmxUserObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CIPmxUserObserverParam>;

    virtual void UpdatePmxUserState(const Param& param) = 0;

protected:
    ~IPmxUserObserver() = default;
};

}  // namespace Inventory
