#include "Resource/Entity/Physical/Login/PhysicalResourceLoginImpl.h"

#include <utility>

#include <boost/thread/locks.hpp>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/ServerManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// Media types recorded by a storage server; every other type records on
// the camera's own device.
bool IsServerMedia(StorageMediaType media) {
    const std::int32_t value = media;
    return value == 1 || value == 4 || value == 5 || value == 10;
}

void LoginStorageServer(Wren::Base::Error::ErrorCode& err, long long& userId, unsigned long long& cloudId,
                        std::string& name, const PhysicalResourceParam& resource) {
    const ResourceKey& key = resource.resource_key;
    CServerManager& servers = CServerManager::Instance();
    const CServerManager::StorageServerRef server = key.resource_id == INVALID_ID
                                                        ? servers.FindStorageServerByGUID(key.str_info)
                                                        : servers.FindStorageServerByID(key.resource_id, key.site_id);
    if (!server) {
        err = LoginError::Own(LoginError::kNotFound);
        WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryError, "LoginingImpl",
                    "can not find recode server,site id : %d, server id : %d.", static_cast<int>(key.site_id),
                    static_cast<int>(key.resource_id));
        return;
    }
    if (server->GetRecordServerType() == RECORD_SERVER_CLOUD_STORAGE) {
        cloudId = server->LoginCloudStorage(err);
    } else if (resource.b_file_transport) {
        userId = server->LoginFileTransfer(err);
    } else {
        userId = server->Login(err);
    }
    name = server->GetName();
}

void LoginEncodeDevice(Wren::Base::Error::ErrorCode& err, long long& userId, std::string& name,
                       const PhysicalResourceParam& resource) {
    const ID id = resource.resource_key.resource_id;
    const CDevice::Ref device = CDeviceManager::Instance().FindDeviceByID(id);
    if (!device) {
        err = LoginError::Own(LoginError::kNotFound);
        WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryError, "LoginingImpl",
                    "can not find encode device, id : %d.", static_cast<int>(id));
        return;
    }
    name = device->GetName();
    userId = device->GetAccessProtocol() == Device::ACCESS_PROTOCOL_OTHER_MAKER ? device->LoginOtherMakerDevice(err)
                                                                                 : device->Login(err);
    // A device that left the model answers 0, a valid session id: that is
    // a failure, not a login.
    if (!device->IsAlive()) {
        err = LoginError::EntityGone();
        userId = -1;
    }
}

}  // namespace
}  // namespace details

CPhysicalResourceLoginImpl::CPhysicalResourceLoginImpl() : m_data(std::make_shared<PhysicalResourceLoginImplData>()) {}

CPhysicalResourceLoginImpl::~CPhysicalResourceLoginImpl() {
    StopLogin();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->resources_mutex);
        m_data->resources.clear();
    }
    RevokeNotices();
}

void CPhysicalResourceLoginImpl::StopWorker() {
    m_data->interrupt.store(true);
    if (m_data->worker.joinable()) {
        m_data->worker.join();
    }
    m_data->interrupt.store(false);
}

bool CPhysicalResourceLoginImpl::AddLoginResources(const std::vector<std::shared_ptr<CPhysicalResourceParam>>& resources) {
    if (resources.empty()) {
        Wren::Base::Error::SetLastError(LoginError::Own(LoginError::kNotFound));
        return false;
    }
    std::lock_guard<std::mutex> threadLock(m_data->thread_mutex);
    StopWorker();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_data->resources_mutex);
        m_data->resources.clear();
        details::AppendRecordCopies(resources, m_data->resources);
    }
    m_data->worker = std::thread([this] { LoginingEIT(); });
    return true;
}

void CPhysicalResourceLoginImpl::InterruptLogin() { m_data->interrupt.store(true); }

void CPhysicalResourceLoginImpl::ResetInterrupt() { m_data->interrupt.store(false); }

void CPhysicalResourceLoginImpl::StopLogin() {
    std::lock_guard<std::mutex> threadLock(m_data->thread_mutex);
    StopWorker();
}

void CPhysicalResourceLoginImpl::Announce(PhysicalResourceLoginImplObserverStates::StateType state,
                                          std::shared_ptr<CPhysicalResourceLoginResult> result) {
    PhysicalResourceLoginImplObserverParam param;
    param.state_type = state;
    param.login_result = std::move(result);
    AddToNotifyQueue(std::make_shared<CPhysicalResourceLoginImplObserverParam>(param));
}

void CPhysicalResourceLoginImpl::LoginingEIT() {
    std::vector<PhysicalResourceParam> resources;
    {
        boost::shared_lock<boost::shared_mutex> lock(m_data->resources_mutex);
        resources = m_data->resources;
    }
    for (const PhysicalResourceParam& resource : resources) {
        if (m_data->interrupt.exchange(false)) {
            Announce(PhysicalResourceLoginImplObserverStates::LOGIN_INTERRUPTED);
            return;
        }
        PhysicalResourceLoginResult result;
        result.resource_param = std::make_shared<CPhysicalResourceParam>(resource);
        long long userId = -1;
        unsigned long long cloudId = result.long_user_id;
        LoginingImpl(result.error_code, userId, cloudId, result.resource_name, resource);
        result.user_id = userId;
        result.long_user_id = cloudId;
        result.b_success = result.error_code.GetSubError() == 0;
        Announce(result.b_success ? PhysicalResourceLoginImplObserverStates::LOGIN_SUCCEEDED
                                  : PhysicalResourceLoginImplObserverStates::LOGIN_FAILED,
                 std::make_shared<CPhysicalResourceLoginResult>(result));
    }
    Announce(PhysicalResourceLoginImplObserverStates::LOGIN_FINISHED);
}

void CPhysicalResourceLoginImpl::LoginingImpl(Wren::Base::Error::ErrorCode& err, long long& userId,
                                              unsigned long long& cloudId, std::string& name,
                                              const PhysicalResourceParam& resource) {
    if (resource.resource_type == PhysicalResourceStatus::RESOURCE_TYPE_STORAGE_SERVER) {
        details::LoginStorageServer(err, userId, cloudId, name, resource);
    } else {
        details::LoginEncodeDevice(err, userId, name, resource);
    }
}

void CPhysicalResourceLoginImpl::SyncLoginResource(Wren::Base::Error::ErrorCode& err, long long& userId,
                                                   unsigned long long& cloudId, std::string& name,
                                                   const std::shared_ptr<CPhysicalResourceParam>& resource) {
    const PhysicalResourceParam record = resource ? *resource->GetDataPtr() : PhysicalResourceParam();
    LoginingImpl(err, userId, cloudId, name, record);
}

bool CPhysicalResourceLoginImpl::SynLoginStorage(std::shared_ptr<CPhysicalResourceLoginResult>& result,
                                                 const std::shared_ptr<CStorageLoginParam>& param) {
    if (!result) {
        result = std::make_shared<CPhysicalResourceLoginResult>();
    }
    const StorageLoginParam storage = param ? *param->GetDataPtr() : StorageLoginParam();
    PhysicalResourceParam resource;
    resource.resource_key = ResourceKey(INVALID_ID, INVALID_ID, comm_method::RESOURCE_CAMERA);
    resource.b_file_transport = storage.b_file_transport;
    if (details::IsServerMedia(storage.storage_media_type)) {
        resource.resource_type = PhysicalResourceStatus::RESOURCE_TYPE_STORAGE_SERVER;
        resource.resource_key = storage.storage_key;
    } else {
        const auto camera = CWorkStationManager::Instance().FindCameraElementByID(storage.camera_key.resource_id);
        if (!camera) {
            INVENTORY_LOG_ERROR("can not find camera element, site id :%d, id : %d.",
                                static_cast<int>(storage.camera_key.site_id),
                                static_cast<int>(storage.camera_key.resource_id));
            result->SetVal_resource_param(std::make_shared<CPhysicalResourceParam>(resource));
            result->SetVal_error_code(LoginError::Own(LoginError::kNotFound));
            result->SetVal_b_success(false);
            return false;
        }
        resource.resource_key.resource_id = camera->GetDeviceID();
    }
    result->SetVal_resource_param(std::make_shared<CPhysicalResourceParam>(resource));
    Wren::Base::Error::ErrorCode err;
    long long userId = -1;
    unsigned long long cloudId = result->GetVal_long_user_id();
    std::string name;
    LoginingImpl(err, userId, cloudId, name, resource);
    const bool success = err.GetSubError() == 0;
    result->SetVal_user_id(userId);
    result->SetVal_long_user_id(cloudId);
    result->SetVal_b_success(success);
    result->SetVal_error_code(err);
    result->SetVal_resource_name(name);
    return success;
}

void CPhysicalResourceLoginImpl::NotifyObserversEIT(const CPhysicalResourceLoginImplObserver::Param& param) {
    Notify(&CPhysicalResourceLoginImplObserver::UpdatePhysicalResourceLoginState, param);
}

}  // namespace Inventory
