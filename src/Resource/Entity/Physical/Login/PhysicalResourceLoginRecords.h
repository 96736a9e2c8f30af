#pragma once
// The records of the physical-resource login worker (CPhysicalResourceLoginImpl):
// what to log in, what came of it, the storage of one camera, and the
// notice its observers receive.

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/ResourceKey.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"

namespace Inventory {

namespace PhysicalResourceStatus {
// What a resource of the worker is: 0 a storage server, any other value an
// encoding device.
enum ResourceType : std::int32_t {
    RESOURCE_TYPE_NONE = -1,
    RESOURCE_TYPE_STORAGE_SERVER = 0,
    RESOURCE_TYPE_ENCODE_DEVICE = 1,
};
}  // namespace PhysicalResourceStatus

struct PhysicalResourceParam {
    // A storage server known only by its GUID carries id INVALID_ID.
    ResourceKey resource_key{INVALID_ID, INVALID_ID};
    PhysicalResourceStatus::ResourceType resource_type = PhysicalResourceStatus::RESOURCE_TYPE_NONE;
    bool b_file_transport = false;  // a storage server's file-transfer session
};

class CPhysicalResourceParam : public CWrapperRecord<PhysicalResourceParam> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(resource_key)
    INVENTORY_RECORD_FIELD(resource_type)
    INVENTORY_RECORD_FIELD(b_file_transport)
};

struct PhysicalResourceLoginResult {
    std::shared_ptr<CPhysicalResourceParam> resource_param;
    std::int64_t user_id = -1;
    std::uint64_t long_user_id = 0xFFFFFFFFFFFFFFFFull;  // a cloud session
    bool b_success = false;
    Wren::Base::Error::ErrorCode error_code;
    std::string resource_name;
};

class CPhysicalResourceLoginResult : public CWrapperRecord<PhysicalResourceLoginResult> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(resource_param)
    INVENTORY_RECORD_FIELD(user_id)
    INVENTORY_RECORD_FIELD(long_user_id)
    INVENTORY_RECORD_FIELD(b_success)
    INVENTORY_RECORD_FIELD(error_code)
    INVENTORY_RECORD_FIELD(resource_name)
};

struct StorageLoginParam {
    StorageMediaType storage_media_type = STORAGE_MEDIA_FIRST;
    ResourceKey camera_key;
    ResourceKey storage_key;
    bool b_file_transport = false;
};

class CStorageLoginParam : public CWrapperRecord<StorageLoginParam> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(storage_media_type)
    INVENTORY_RECORD_FIELD(camera_key)
    INVENTORY_RECORD_FIELD(storage_key)
    INVENTORY_RECORD_FIELD(b_file_transport)
};

struct PhysicalResourceLoginImplObserverStates {
    enum StateType : std::int32_t {
        LOGIN_SUCCEEDED = 1,  // one resource logged in (with its result)
        LOGIN_FAILED = 2,     // one resource failed (with its result)
        LOGIN_FINISHED = 3,   // the whole list was worked through
        LOGIN_INTERRUPTED = 4,
    };
};

struct PhysicalResourceLoginImplObserverParam : PhysicalResourceLoginImplObserverStates {
    StateType state_type = LOGIN_FINISHED;
    std::shared_ptr<CPhysicalResourceLoginResult> login_result;  // empty for states 3 and 4
};

class CPhysicalResourceLoginImplObserverParam : public CWrapperRecord<PhysicalResourceLoginImplObserverParam>,
                                                public PhysicalResourceLoginImplObserverStates {
public:
    using StateType = PhysicalResourceLoginImplObserverStates::StateType;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(state_type)
    INVENTORY_RECORD_FIELD(login_result)
};

}  // namespace Inventory
