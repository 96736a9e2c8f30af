// The course every incremental download takes once its request was checked:
// asynchronously on the incremental thread, one download at a time, or
// synchronously on the caller's thread with a download resource of its own.

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "Download/DownloadIncrementalSupport.h"
#include "Download/DownloadInventory.h"
#include "Keystone/DownloadManagerObserver.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

bool CDownloadInventory::StartIncrementalDownload(const IncrementalPlanner& plan, bool& nothingToDo) {
    // The busy test and the claim are one step: of two starts, one wins.
    bool idle = false;
    if (!m_data->downloading.compare_exchange_strong(idle, true)) {
        const Wren::Base::Error::ErrorCode refused = details::RefusedDownloadError();
        Wren::Base::Error::SetLastError(refused);
        nothingToDo = false;
        details::LogRefusedStart("StartIncrementalDownload", refused);
        return false;
    }
    std::lock_guard<std::mutex> threads(m_data->thread_mutex);
    if (m_data->incremental_resource) {
        m_data->incremental_resource->StopDownload();
    } else {
        m_data->incremental_resource = std::make_unique<Keystone::CDownloadResource>();
    }
    Keystone::CDownloadResource* owner = m_data->incremental_resource.get();
    Keystone::DownloadObjectList list;
    PendingAreaStruct pending;
    plan(list, owner, pending);
    nothingToDo = list.empty();
    if (list.empty()) {
        m_data->downloading.store(false);
        return true;
    }
    m_data->pending_area_id.store(pending.area_id);
    m_data->pending_area_depth.store(pending.depth_traversal);
    owner->AddDownloadResourceObject(list);
    // The previous download cleared the flag as its last step: this join only
    // waits for its thread to return.
    if (m_data->incremental_thread.joinable()) {
        m_data->incremental_thread.join();
    }
    try {
        m_data->incremental_thread = std::thread(&CDownloadInventory::IncrementalDownloadEIT, this);
    } catch (const std::system_error& failure) {
        // The objects added go with the resource, so that no later run
        // picks them up.
        m_data->incremental_resource.reset();
        m_data->pending_area_id.store(INVALID_ID);
        m_data->downloading.store(false);
        Wren::Base::Error::SetLastError(details::RefusedDownloadError());
        INVENTORY_LOG_ERROR_NARROW("no incremental thread: %s", failure.what());
        return false;
    }
    return true;
}

void CDownloadInventory::IncrementalDownloadEIT() {
    // Created before this thread and released only after it was joined.
    Keystone::CDownloadResource* resource = m_data->incremental_resource.get();
    Wren::Base::Error::ErrorCode error;
    const bool succeeded = resource->StartSynDownload(error);
    if (succeeded) {
        WREN_LOG_NARROW(Info, Wren::Base::LoggerName::kCommLayer, ", Download Resource success.");
        CDeviceNetworkDetectManager::Instance().StartNetworkDetect();
    } else {
        WREN_LOG_NARROW(Info, Wren::Base::LoggerName::kCommLayer, ", Download Resource failed. second error :%d",
                        error.GetSubError());
    }
    NotifyDownloadOutcome(succeeded, error);

    const ID area = m_data->pending_area_id.exchange(INVALID_ID);
    if (area != INVALID_ID) {
        const CAreaManager::AreaRef held = CAreaManager::Instance().FindAreaByID(area);
        if (held) {
            held->SendResourceDownloadMessage(error, m_data->pending_area_depth.load());
        }
    }
    m_data->downloading.store(false);
}

void CDownloadInventory::NotifyDownloadOutcome(bool succeeded, const Wren::Base::Error::ErrorCode& error) {
    auto notice = std::make_shared<Keystone::CDownloadManagerObserverParam>();
    notice->SetVal_enum_state_(succeeded ? Keystone::CDownloadManagerObserverParam::kStateFinished
                                         : Keystone::CDownloadManagerObserverParam::kStateFailed);
    notice->SetVal_error_code(error);
    notice->SetVal_is_update_resource_(false);
    AddToNotifyQueue(notice);
}

bool CDownloadInventory::SynIncrementalDownload(Wren::Base::Error::ErrorCode& error, const IncrementalPlanner& plan,
                                                bool logSteps) {
    Keystone::CDownloadResource resource;
    Keystone::DownloadObjectList list;
    PendingAreaStruct unannounced;  // a synchronous download tells no area
    plan(list, &resource, unannounced);
    bool succeeded = true;
    if (!list.empty()) {
        resource.AddDownloadResourceObject(list);
        succeeded = resource.StartSynDownload(error);
        if (succeeded) {
            Wren::Base::Error::ErrorCode syncError;
            StartSynResource(syncError);
        } else if (error.GetSubError() == 0) {
            // The caller must always see a failure code.
            error = details::RefusedDownloadError();
            INVENTORY_LOG_ERROR_NARROW("band error code, error code:%d", error.GetSubError());
        }
    }
    if (logSteps) {
        INVENTORY_LOG_INFO_NARROW("End Download.");
    }
    return succeeded;
}

}  // namespace Inventory
