#include "Resource/WorkStation/WorkStationManager.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Download/ResourceFactory.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/DestroyEntityTask.h"
#include "Keystone/UserCommonManager.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/Entity/Logical/SharedCodeList.h"
#include "Resource/WorkStation/PermissionTable.h"
#include "Resource/WorkStation/WorkStationRecords.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;
// The permission table is written once per element made, so its lock is the
// lighter standard one (no interruption points to set up on every lock).
using PermissionReadLock = std::shared_lock<std::shared_mutex>;
using PermissionWriteLock = std::unique_lock<std::shared_mutex>;

// Who the permission codes were registered for.
struct PermissionOwner {
    std::string user_name;
    std::int64_t user_id = 0;

    bool operator==(const PermissionOwner& other) const {
        return user_id == other.user_id && user_name == other.user_name;
    }
    bool operator!=(const PermissionOwner& other) const { return !(*this == other); }
};

// The user logged in now; nothing while nobody is (between a logout and the
// next login nothing is dropped).
std::optional<PermissionOwner> CurrentUser() {
    Keystone::LoginInfoStruct info = Keystone::CUserCommonManager::Instance().GetLoginInfo();
    if (info.user_id == 0 && info.user_name.empty()) {
        return std::nullopt;
    }
    return PermissionOwner{std::move(info.user_name), info.user_id};
}

// Child type of the manager's records about one site.
std::int32_t SiteChildType(ID site) {
    return site == kHostWorkstationID ? comm_method::RESOURCE_HOST_WORKSTATION_CHANGE
                                      : comm_method::RESOURCE_WORKSTATION_CHANGE;
}

ResourceData::IResourceObserver::Param NewManagerRecord(std::int32_t enumState) {
    return NewWorkStationRecord(kAllWorkStationsRecordId, enumState);
}

// "797,798," for {797, 798}; "" for none.
std::string PermissionText(const std::vector<unsigned int>& codes) {
    std::string text;
    for (unsigned int code : codes) {
        text += std::to_string(code);
        text += ',';
    }
    return text;
}

bool Contains(const std::vector<unsigned int>& codes, unsigned int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

constexpr unsigned int kPreviewPermission = 0;
constexpr unsigned int kStreamPermissions[] = {797, 798, 799};

// --- What memory holds, asked of the stores ---------------------------------

// The cameras a request concerns: those of its device, else of its area
// (deep or not), else, deep, all of its site; none otherwise.
std::vector<Wren::Base::CScopedRefptr<CCameraElement>> CamerasOfRequest(const CWorkStationManager& stations,
                                                                        const DownloadLogicalResource& request) {
    const ID site = static_cast<ID>(request.site_id);
    const ID area = static_cast<ID>(request.area_id);
    const ID device = static_cast<ID>(request.device_id);
    std::vector<Wren::Base::CScopedRefptr<CCameraElement>> cameras;
    if (device != INVALID_ID) {
        CElementManagerInner::Instance().GetCameraElementByEncodeDeviceID(site, device, cameras);
    } else if (area != INVALID_ID) {
        stations.GetCameraElementByAreaID(area, cameras, request.is_depth_traversal);
    } else if (request.is_depth_traversal) {
        CElementManagerInner::Instance().GetAllCameraElements(site, cameras);
    }
    return cameras;
}

// Whether every asked kind of in-camera data is cached fresh for every
// camera; any miss, or a kind the cache does not hold, asks for the download.
bool InCameraDataFresh(const std::vector<Wren::Base::CScopedRefptr<CCameraElement>>& cameras,
                       const DownloadLogicalResource& request) {
    const CInnerCameraManager& cache = CInnerCameraManager::Instance();
    for (const auto& camera : cameras) {
        for (ResourceTypeInCamera kind : request.inner_camera_type) {
            if (!cache.IsFresh(camera->GetID(), kind, request.rule_kind).value_or(false)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace details

class CWorkStationManagerData {
public:
    using WorkStationRef = CWorkStationManager::WorkStationRef;

    mutable boost::shared_mutex site_mutex;
    std::map<ID, WorkStationRef> sites;

    mutable std::shared_mutex permission_mutex;
    details::CPermissionTable permissions;
    std::optional<details::PermissionOwner> permission_owner;
    // The login's count of changes when permission_owner was last found to
    // be the login (kOwnerNotChecked: not since it was set).
    static constexpr std::uint64_t kOwnerNotChecked = ~std::uint64_t{0};
    std::uint64_t owner_checked_at = kOwnerNotChecked;

    // With the permission lock held exclusively: forgets the codes of a
    // previous user once another one is logged in.
    void AdoptUserNTS(const std::optional<details::PermissionOwner>& user) {
        if (!user) {
            return;
        }
        if (permission_owner && *permission_owner != *user) {
            permissions.Clear();
        }
        permission_owner = user;
        owner_checked_at = kOwnerNotChecked;
    }

    // With the permission lock held exclusively: whether the codes belong to
    // the user logged in now (adopting that user would change nothing). Every
    // element made asks: the login is compared again only once it changed.
    bool HeldForCurrentUserNTS() {
        if (!permission_owner) {
            return false;
        }
        const Keystone::CUserCommonManager& users = Keystone::CUserCommonManager::Instance();
        const std::uint64_t changes = users.LoginChanges();  // read first: a change after it is seen next time
        if (changes == owner_checked_at) {
            return true;
        }
        if (!users.IsLoggedInAs(permission_owner->user_name, permission_owner->user_id)) {
            return false;
        }
        owner_checked_at = changes;
        return true;
    }

    // With the permission lock held (shared is enough): whether the codes
    // belong to someone other than `user`.
    bool HeldForAnotherUserNTS(const std::optional<details::PermissionOwner>& user) const {
        return user && permission_owner && *permission_owner != *user;
    }

    std::vector<WorkStationRef> SitesInOrder() const {
        details::ReadLock lock(site_mutex);
        std::vector<WorkStationRef> out;
        out.reserve(sites.size());
        for (const auto& entry : sites) {
            out.push_back(entry.second);
        }
        return out;
    }
};

CWorkStationManager::CWorkStationManager() : m_data(std::make_shared<CWorkStationManagerData>()) {}

CWorkStationManager::~CWorkStationManager() {
    // Queued notices read nothing of the manager but its observers; deliver
    // what is queued (with a bound: the loop may be gone at exit), then revoke.
    WaitForPendingNotices();
    RevokeNotices();
}

// --- Sites and lifecycle -------------------------------------------------------

void CWorkStationManager::InitManager() {}

void CWorkStationManager::UninitManager() {
    for (const WorkStationRef& site : m_data->SitesInOrder()) {
        auto notice = NewNotice(State::WORKSTATION_DELETE);
        notice->SetVal_workstation_id(site->GetID());
        AddToNotifyQueue(notice);
        Keystone::PostDestroyEntity(site);
    }
    {
        details::WriteLock lock(m_data->site_mutex);
        m_data->sites.clear();
    }
    {
        details::PermissionWriteLock lock(m_data->permission_mutex);
        m_data->permissions.Clear();
        m_data->permission_owner.reset();
        m_data->owner_checked_at = CWorkStationManagerData::kOwnerNotChecked;
    }
    CAreaManager::Instance().UnInit();
    CElementManagerInner::Instance().UninitManager();
}

bool CWorkStationManager::GetAllWorkStations(std::vector<WorkStationRef>& out) const {
    out = m_data->SitesInOrder();
    if (!out.empty()) {
        return true;
    }
    Wren::Base::Error::ErrorCode ignored;
    if (DownloadWorkstations(ignored)) {
        out = m_data->SitesInOrder();
    }
    return true;
}

bool CWorkStationManager::DownloadWorkstations(Wren::Base::Error::ErrorCode& error) const {
    CmsStationList list;
    const bool succeeded = CmsStationList::GetCmsStationList(list, -1);
    if (succeeded) {
        CStationFactory::CreateStationFromRawData(&list);
    }
    error = list.error_code;
    return succeeded;
}

CWorkStationManager::WorkStationRef CWorkStationManager::FindWorkStationByID(ID id) const {
    details::ReadLock lock(m_data->site_mutex);
    const auto found = m_data->sites.find(id);
    return found == m_data->sites.end() ? WorkStationRef() : found->second;
}

bool CWorkStationManager::GetRemoteWorkStations(std::vector<WorkStationRef>& out) const {
    details::ReadLock lock(m_data->site_mutex);
    for (const auto& entry : m_data->sites) {
        if (entry.first != kHostWorkstationID) {
            out.push_back(entry.second);
        }
    }
    return true;
}

ID CWorkStationManager::FindSameWorkstationName(const std::string& name) {
    details::ReadLock lock(m_data->site_mutex);
    for (const auto& entry : m_data->sites) {
        if (entry.second->GetName() == name) {
            return entry.first;
        }
    }
    return INVALID_ID;
}

void CWorkStationManager::CreateWorkStation(const WorkStationStruct& record) {
    if (FindWorkStationByID(record.workstation_id)) {
        ModifyWorkStation(record);
        return;
    }
    WorkStationRef site(new CWorkStation(record));
    bool inserted = false;
    {
        details::WriteLock lock(m_data->site_mutex);
        inserted = m_data->sites.emplace(record.workstation_id, site).second;
    }
    if (!inserted) {
        // Another thread added the id meanwhile: the site is known now.
        ModifyWorkStation(record);
        return;
    }
    auto notice = NewNotice(State::WORKSTATION_ADD);
    notice->SetVal_workstation_id(record.workstation_id);
    AddToNotifyQueue(notice);

    auto resourceRecord = details::NewManagerRecord(ResourceData::IResourceObserver::CHILD_ADDED);
    resourceRecord.child_id = std::to_string(record.workstation_id);
    resourceRecord.child_type = details::SiteChildType(record.workstation_id);
    details::SendWorkStationRecord(resourceRecord);
}

void CWorkStationManager::ModifyWorkStation(const WorkStationStruct& record) {
    if (WorkStationRef site = FindWorkStationByID(record.workstation_id)) {
        site->ModifyBasicInfor(record);
    }
}

void CWorkStationManager::DeleteWorkStation(ID id) {
    WorkStationRef site;
    {
        details::WriteLock lock(m_data->site_mutex);
        const auto found = m_data->sites.find(id);
        if (found == m_data->sites.end()) {
            return;
        }
        site = found->second;
        m_data->sites.erase(found);
    }
    // A site that is gone grants nothing any more.
    {
        details::PermissionWriteLock lock(m_data->permission_mutex);
        m_data->permissions.Erase(comm_method::RESOURCE_WORKSTATION, id);
    }
    // Released on the notification loop, after the notices queued before.
    Keystone::PostDestroyEntity(site);

    auto notice = NewNotice(State::WORKSTATION_DELETE);
    notice->SetVal_workstation_id(id);
    AddToNotifyQueue(notice);

    auto record = details::NewManagerRecord(ResourceData::IResourceObserver::CHILD_REMOVED);
    record.child_id = std::to_string(id);
    record.child_type = details::SiteChildType(id);
    details::SendWorkStationRecord(record);

    CDeviceManager::Instance().DeleteDeviceBySiteID(id);
}

void CWorkStationManager::SetHostWorkstationName(const std::string& name) {
    if (WorkStationRef host = GetHostWorkStation()) {
        host->SetWorkStationName(name);
    }
}

bool CWorkStationManager::SetThirdPartyConfiged(ID siteId, bool configured, bool notify) {
    WorkStationRef site = FindWorkStationByID(siteId);
    if (!site) {
        return false;
    }
    if (site->IsThirdPartyConfiged() == configured) {
        return true;
    }
    site->SetThirdPartyConfiged(configured, !notify);
    if (notify) {
        auto notice = NewNotice(State::THIRD_PARTY_CONFIG_CHANGE);
        notice->SetVal_workstation_id(siteId);
        notice->SetVal_b_final_config_(configured);
        notice->SetVal_b_config_changed_(site->IsThirdPartyConfigChanged());
        AddToNotifyQueue(notice);
        details::SendWorkStationRecord(
            details::NewManagerRecord(ResourceData::IResourceObserver::THIRD_PARTY_CONFIG_CHANGED));
    }
    return true;
}

bool CWorkStationManager::IsThirdPartyConfiged(ID siteId) const {
    const WorkStationRef site = FindWorkStationByID(siteId);
    return site && site->IsThirdPartyConfiged();
}

void CWorkStationManager::NotifyObserversEIT(const CWorkStationManagerObserver::Param& param) {
    Notify(&CWorkStationManagerObserver::UpdateWorkStationManagerState, param);
}

// --- Permissions -------------------------------------------------------------

void CWorkStationManager::SetPermission(comm_method::ResourceType type, ID id,
                                        const std::vector<unsigned int>& codes) {
    SetPermission(type, id, details::SharedPermissionCodes(codes));
}

void CWorkStationManager::SetPermission(comm_method::ResourceType type, ID id, details::SharedCodes codes) {
    details::PermissionWriteLock lock(m_data->permission_mutex);
    // Every element made registers its codes, and the user rarely changes:
    // the login is copied only when it is not the codes' owner. (The login's
    // own lock is held for a comparison and calls out of nothing.)
    if (!m_data->HeldForCurrentUserNTS()) {
        m_data->AdoptUserNTS(details::CurrentUser());
    }
    m_data->permissions.Set(type, id, std::move(codes));
}

void CWorkStationManager::GetPermission(std::vector<unsigned int>& out, comm_method::ResourceType type,
                                        ID id) const {
    const auto user = details::CurrentUser();
    {
        details::PermissionReadLock lock(m_data->permission_mutex);
        if (!m_data->HeldForAnotherUserNTS(user)) {
            if (const details::CodeList* const codes = m_data->permissions.Find(type, id)) {
                out = *codes;
            }
            return;
        }
    }
    // The codes are another user's: nothing is held for this one.
    details::PermissionWriteLock lock(m_data->permission_mutex);
    m_data->AdoptUserNTS(user);
}

bool CWorkStationManager::CheckPermission(comm_method::ResourceType type, ID id, unsigned int code) const {
    INVENTORY_LOG_INFO("Check Permission resource type:%d, resource id:%d, permission type:%d", static_cast<int>(type),
                       static_cast<int>(id), static_cast<int>(code));
    std::vector<unsigned int> codes;
    GetPermission(codes, type, id);
    if (details::Contains(codes, code)) {
        return true;
    }
    if (code == details::kPreviewPermission) {
        INVENTORY_LOG_INFO(
            "Special treatment for preview(0) permission. If had stream(797 798 799) permission, it is considered to "
            "have preview(0) permission. resource type:%d, resource id:%d, permission type:%d",
            static_cast<int>(type), static_cast<int>(id), static_cast<int>(details::kPreviewPermission));
        for (unsigned int stream : details::kStreamPermissions) {
            if (details::Contains(codes, stream)) {
                return true;
            }
        }
    }
    INVENTORY_LOG_INFO("Check Permission resource type:%d, resource id:%d, permission type:%d failed[Permission: %s]",
                       static_cast<int>(type), static_cast<int>(id), static_cast<int>(code),
                       details::PermissionText(codes).c_str());
    return false;
}

// --- Messages to the other plug-ins -------------------------------------------

void CWorkStationManager::SendAllPluginsUpdateResourceFinish() {
    auto record = details::NewManagerRecord(ResourceData::IResourceObserver::OTHER_CHANGE);
    record.other_change_info = details::JsonFlagText("/AllPluginsUpdateResourceFinish");
    details::SendWorkStationRecord(record);
    AddToNotifyQueue(NewNotice(State::ALL_PLUGINS_UPDATE_RESOURCE_FINISH));
}

void CWorkStationManager::SendAreaUpdateFinish(const std::string& text) {
    if (text.empty()) {
        return;
    }
    auto record = details::NewManagerRecord(ResourceData::IResourceObserver::OTHER_CHANGE);
    record.other_change_info = text;
    details::SendWorkStationRecord(record);
    auto notice = NewNotice(State::AREA_UPDATE_FINISH);
    notice->SetVal_other_info(text);
    AddToNotifyQueue(notice);
}

// --- Downloads -------------------------------------------------------------------

bool CWorkStationManager::HostLogicalResourceIsDownload(comm_method::ResourceType sourceType,
                                                        std::shared_ptr<CDownloadLogicalResource>& request) {
    if (!request) {
        INVENTORY_LOG_INFO("HostLogicalResourceIsDownload ptr_param is null");
        return false;
    }
    const DownloadLogicalResource& asked = *request->GetDataPtr();
    const ID site = static_cast<ID>(asked.site_id);
    const ID area = static_cast<ID>(asked.area_id);
    const ID device = static_cast<ID>(asked.device_id);

    // Types that remote sites never serve are never downloaded from them.
    if (site != kHostWorkstationID && site != INVALID_ID &&
        !CIndustryConnectManager::Instance().CheckSupportRemoteRes(sourceType)) {
        return true;
    }
    if (asked.b_force_update) {
        return false;
    }
    INVENTORY_LOG_INFO("HostLogicalResourceIsDownload source_type:%d, extra_request_type:%d",
                       static_cast<int>(sourceType), static_cast<int>(asked.extra_request_type));
    switch (asked.extra_request_type) {
        case EXTRA_REQUEST_ELEMENT_NUMBERS:
        case EXTRA_REQUEST_ELEMENT_IDS:
        case EXTRA_REQUEST_DEVICE_ELEMENTS:
            return CElementManagerInner::Instance().IsElementExist(sourceType, request);
        case EXTRA_REQUEST_THIRD_PARTY_IDS:
            return false;
        default:
            break;
    }
    const bool downloaded = device != INVALID_ID
                                ? CDeviceManager::Instance().IsElementInDeviceDownload(sourceType, site, device)
                                : CAreaManager::Instance().GetSiteResourceIsDown(site, area, sourceType,
                                                                                asked.is_depth_traversal);
    if (!downloaded) {
        return false;
    }
    if (sourceType != comm_method::RESOURCE_CAMERA || asked.inner_camera_type.empty()) {
        return true;
    }
    // No camera found: nothing of theirs to fetch.
    const auto cameras = details::CamerasOfRequest(*this, asked);
    return cameras.empty() || details::InCameraDataFresh(cameras, asked);
}

std::shared_ptr<CWorkStationManagerObserverParma> CWorkStationManager::NewNotice(State state) const {
    auto notice = std::make_shared<CWorkStationManagerObserverParma>();
    notice->SetVal_enum_state(state);
    return notice;
}

}  // namespace Inventory
