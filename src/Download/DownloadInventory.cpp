#include "Download/DownloadInventory.h"

#include <mutex>

#include <boost/thread/locks.hpp>

#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/SpareMemoryHold.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

void JoinIfJoinable(std::thread& thread) {
    if (thread.joinable()) {
        thread.join();
    }
}

}  // namespace
}  // namespace details

CDownloadInventory::CDownloadInventory()
    : CSingleBaseThread("CDownloadInventory"), m_data(std::make_shared<CDownloadInventoryData>()) {}

CDownloadInventory::~CDownloadInventory() {
    EndThread();
    Keystone::CBaseDownloadManager::UninitManager();
}

void CDownloadInventory::InitManager() {
    {
        // A new start (a new login or site switch) is not done until its own
        // remote-site phase has run: a Run of the start before, still in
        // that phase, files nothing once the generation has moved on. The
        // framework's finished state is reset under the same lock, so that a
        // Run never pairs the new generation with the old start's end.
        std::lock_guard<std::mutex> lock(m_data->outcome_mutex);
        ResetInitDownloadOutcomeLocked();
        Keystone::CBaseDownloadManager::InitManager();
    }
    BeginThread(kThreadPeriodMs);
}

void CDownloadInventory::ResetInitDownloadOutcome() {
    std::lock_guard<std::mutex> lock(m_data->outcome_mutex);
    ResetInitDownloadOutcomeLocked();
}

void CDownloadInventory::ResetInitDownloadOutcomeLocked() {
    ++m_data->start_generation;
    m_data->init_download_success.exchange(false);
    m_data->camera_serials_missing.exchange(false);
    m_data->init_download_succeeded = false;
    m_data->init_download_error = Wren::Base::Error::ErrorCode();
}

void CDownloadInventory::UninitManager() {
    CElementManagerInner::Instance().UninitManager();
    Keystone::CBaseDownloadManager::UninitManager();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->remote_resource_mutex);
        if (m_data->remote_resource) {
            m_data->remote_resource->StopDownload();
        }
    }
    EndThread();
    {
        std::lock_guard<std::mutex> inCamera(m_data->in_camera_mutex);
        details::JoinIfJoinable(m_data->in_camera_thread);
    }
    {
        std::lock_guard<std::mutex> threads(m_data->thread_mutex);
        if (m_data->incremental_resource) {
            // Objects not yet started are skipped, so the join waits for one
            // object at most.
            m_data->incremental_resource->StopDownload();
        }
        details::JoinIfJoinable(m_data->incremental_thread);
        m_data->incremental_resource.reset();
    }
    m_data->downloading.exchange(false);
    ResetInitDownloadOutcome();
}

bool CDownloadInventory::Run() {
    if (m_data->camera_serials_missing.load()) {
        return !FetchCameraSerialNumbersEIT();
    }
    std::uint64_t start = 0;
    Wren::Base::Error::ErrorCode error;
    bool succeeded = false;
    {
        std::lock_guard<std::mutex> lock(m_data->outcome_mutex);
        if (!IsAsynStartInitDownloadFinish()) {
            return true;
        }
        start = m_data->start_generation;
        succeeded = GetAsynInitDownloadResult(error);
    }
    Wren::Base::Error::ErrorCode remoteError;
    bool remoteSucceeded = false;
    {
        // The remote sites' lists reuse the memory of the answers parsed
        // before them; it goes back once the phase is over.
        const Wirelink::CSpareMemoryHold spares;
        remoteSucceeded = DownloadRemoteSitesEIT(remoteError);
    }
    if (!remoteSucceeded && succeeded) {
        succeeded = false;
        error = remoteError;
    }
    {
        std::lock_guard<std::mutex> lock(m_data->outcome_mutex);
        if (m_data->start_generation == start) {
            m_data->init_download_succeeded = succeeded;
            m_data->init_download_error = succeeded ? Wren::Base::Error::ErrorCode() : error;
            m_data->init_download_success.exchange(true);
        } else {
            INVENTORY_LOG_INFO("remote-site phase of a superseded start ended; the new start's phase follows.");
        }
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->remote_resource_mutex);
        m_data->remote_resource.reset();
    }
    return !FetchCameraSerialNumbersEIT();
}

bool CDownloadInventory::FetchCameraSerialNumbersEIT() {
    // One round retries with a bounded back-off; an outage that outlasts it
    // leaves the numbers missing, and the next call starts another round, so
    // that lookups by serial number do not stay empty until the next start.
    CElementManagerInner& store = CElementManagerInner::Instance();
    const bool fetched = store.SynGetAllCameraSerialNumber();
    const bool missing = !fetched && store.IsInitialised() && !store.IsStopping();
    m_data->camera_serials_missing.exchange(missing);
    if (missing) {
        INVENTORY_LOG_ERROR_NARROW("camera serial numbers could not be fetched, asked again in %u ms",
                                   static_cast<unsigned>(kThreadPeriodMs));
    }
    return !missing;
}

bool CDownloadInventory::DownloadRemoteSitesEIT(Wren::Base::Error::ErrorCode& error) {
    Keystone::CDownloadResource* resource = nullptr;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->remote_resource_mutex);
        if (!m_data->remote_resource) {
            m_data->remote_resource = std::make_unique<Keystone::CDownloadResource>();
        }
        resource = m_data->remote_resource.get();
    }
    Keystone::DownloadObjectList list;
    CreateRemoteInitDownloadObjects(list, resource);
    if (list.empty()) {
        return true;
    }
    resource->AddDownloadResourceObject(list);
    if (!resource->StartSynDownload(error)) {
        // The phase still counts as done; the failure must not pass unseen.
        INVENTORY_LOG_ERROR_NARROW("remote-site download failed, error: %s", error.ToString().c_str());
        return false;
    }
    if (!StartSynResource(error)) {
        INVENTORY_LOG_ERROR_NARROW("change synchronisation after the remote-site download failed, error: %s",
                                   error.ToString().c_str());
        return false;
    }
    return true;
}

void CDownloadInventory::SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types) {
    std::vector<comm_method::ResourceType> copy = types;  // copied first: `types` may be our own list
    std::lock_guard<std::mutex> lock(m_data->types_mutex);
    m_data->types_to_download.swap(copy);
}

std::vector<comm_method::ResourceType> CDownloadInventory::GetDownloadResourceTypes() const {
    std::lock_guard<std::mutex> lock(m_data->types_mutex);
    return m_data->types_to_download;
}

bool CDownloadInventory::CheckAlreadyDownload(std::shared_ptr<CDownloadLogicalResource>& request) {
    if (!request) {
        INVENTORY_LOG_ERROR_NARROW("CheckAlreadyDownload request is null.");
        return false;
    }
    for (comm_method::ResourceType type : request->GetVal_source_type()) {
        if (type == comm_method::RESOURCE_NONE || type == comm_method::RESOURCE_EMAP_CHANGE) {
            INVENTORY_LOG_ERROR_NARROW("NoneSourceType wrong param.");
            continue;
        }
        if (!CWorkStationManager::Instance().HostLogicalResourceIsDownload(type, request)) {
            return false;
        }
    }
    return true;
}

bool CDownloadInventory::IsDownloading() const { return m_data->downloading.load(); }

bool CDownloadInventory::IsResourceInitDownloadSuccess() const { return m_data->init_download_success.load(); }

bool CDownloadInventory::GetResourceInitDownloadOutcome(Wren::Base::Error::ErrorCode& error) const {
    std::lock_guard<std::mutex> lock(m_data->outcome_mutex);
    if (!m_data->init_download_success.load()) {
        error = Wren::Base::Error::ErrorCode(2, 20, 2);
        return false;
    }
    error = m_data->init_download_error;
    return m_data->init_download_succeeded;
}

bool CDownloadInventory::IsResourceAllDownloadMode() const { return m_data->all_download_mode.load(); }

}  // namespace Inventory
