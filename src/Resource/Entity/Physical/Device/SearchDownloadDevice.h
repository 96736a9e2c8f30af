#pragma once
// CSearchDownloadDevice: lets other plug-ins search the server's devices
// page by page without holding them (brief records: id, name, online), and
// download chosen devices into the device manager.
//
// Each operation exists synchronously, on the caller's thread, and
// asynchronously, on the object's one worker thread; an asynchronous result
// reaches the observers on the notification loop (state 0 success, 1
// failure with the error). Downloads always ask the central server.
//
// Threads: an asynchronous start waits for the previous operation of the
// same object to finish, then starts the next one. Starts are meant to come
// from one thread at a time; the worker slot is guarded all the same, so two
// threads starting at once are served one after the other instead of ending
// the process.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/PhysicalSearch.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Util/WorkerThread.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct SearchDownloadDeviceObserverStates {
    enum StateType : std::int32_t {
        REQUEST_SUCCEEDED = 0,
        REQUEST_FAILED = 1,  // with the error
    };
};

struct SearchDownloadDeviceObserverParam : SearchDownloadDeviceObserverStates {
    StateType enumStateType = REQUEST_SUCCEEDED;
    Wren::Base::Error::ErrorCode error_code_;
    int total_num = 0;
    std::vector<std::shared_ptr<CDeviceBriefInfo>> device_data;
};

class CSearchDownloadDeviceObserverParam : public CWrapperRecord<SearchDownloadDeviceObserverParam>,
                                           public SearchDownloadDeviceObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumStateType)
    INVENTORY_RECORD_FIELD(error_code_)
    INVENTORY_RECORD_FIELD(total_num)
    // "Dta" is the published name of the getter.
    INVENTORY_RECORD_OUT_ACCESSORS(device_data, GetDeviceDta, SetDeviceData)
};

// Implemented by the other plug-ins; called on the notification loop.
class CSearchDownloadDeviceObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CSearchDownloadDeviceObserverParam>;

    virtual void UpdateSearchDownloadDeviceState(const Param& param) = 0;

protected:
    ~CSearchDownloadDeviceObserver() = default;
};

class CSearchDownloadDevice : public Wren::Base::CObserverableWrap<CSearchDownloadDevice, CSearchDownloadDeviceObserver> {
public:
    CSearchDownloadDevice();
    // Waits for an operation still running.
    virtual ~CSearchDownloadDevice();

    // Starts a search; false for a null search or when no worker could start.
    bool AsynSearchDevice(const std::shared_ptr<CSearchPhysicalResource>& search);
    // `response` always receives a new response: the page and total on
    // success, the error on failure.
    bool SynSearchDevice(const std::shared_ptr<CSearchPhysicalResource>& search,
                         std::shared_ptr<CSearchPhysicalResourceResponse>& response);

    // Fetches the devices of `ids` of category `type` that are not held yet
    // and creates them; the site argument is not used (devices come from the
    // central server).
    bool ASynDownloadDevice(const std::vector<ID>& ids, ID site, comm_method::ResourceType type);
    bool SynDownloadDevice(const std::vector<ID>& ids, ID site, comm_method::ResourceType type,
                           Wren::Base::Error::ErrorCode& error);

    // The worker bodies of the asynchronous forms.
    void SearchDeviceEIT(const std::shared_ptr<CSearchPhysicalResource>& search);
    void DownloadDeviceEIT(const std::vector<ID>& ids, ID site, comm_method::ResourceType type);

    // Waits until the operation started last has finished (its notice is
    // then queued).
    void WaitForIdle() { m_worker->Join(); }

    // Runs on the notification loop; calls every registered observer.
    void NotifyObserversEIT(const CSearchDownloadDeviceObserver::Param& param);

private:
    std::shared_ptr<CWorkerThread> m_worker;
};

namespace details {

// Lower-cases one byte (ASCII letters only; other bytes stay).
char toLower(char c);
// True when the two bytes are equal after lower-casing.
bool caseInsensitiveCompare(char a, char b);
// The first position of `needle` in `haystack`, comparing bytes after
// lower-casing, or std::string::npos; an empty needle is found at 0.
std::size_t CaseInsensitiveFind(const std::string& haystack, const std::string& needle);

}  // namespace details
}  // namespace Inventory
