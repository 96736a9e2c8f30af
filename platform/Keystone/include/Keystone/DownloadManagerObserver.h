#pragma once
// What the download manager tells its observers: a download has finished or
// failed. Delivered on the notification loop (CBaseDownloadManager's
// AddToNotifyQueue and NotifyObserversEIT).

#include <memory>

#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Keystone {

class CDownloadManagerObserverParam {
public:
    enum State : int {
        kStateNone = 0,
        kStateFinished = 1,
        kStateFailed = 2,
    };

    void SetVal_enum_state_(int state) { m_state = state; }
    int GetVal_enum_state_() const { return m_state; }

    void SetVal_error_code(const Wren::Base::Error::ErrorCode& error) { m_error = error; }
    const Wren::Base::Error::ErrorCode& GetVal_error_code() const { return m_error; }

    // Whether the download was a change synchronisation.
    void SetVal_is_update_resource_(bool isUpdate) { m_isUpdateResource = isUpdate; }
    bool GetVal_is_update_resource_() const { return m_isUpdateResource; }

private:
    int m_state = kStateNone;
    Wren::Base::Error::ErrorCode m_error;
    bool m_isUpdateResource = false;
};

class CDownloadManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CDownloadManagerObserverParam>;

    // Called on the notification loop for every notice of the manager.
    virtual void UpdateDownloadManagerState(const Param& param) = 0;

protected:
    ~CDownloadManagerObserver() = default;
};

}  // namespace Keystone
