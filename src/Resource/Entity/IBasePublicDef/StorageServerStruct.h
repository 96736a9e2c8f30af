#pragma once
// A storage (recording) server as the server lists it.

#include <cstdint>
#include <limits>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct StorageServerStruct {
    ID workstation_id = INVALID_ID;
    ServerLocation server_location = SERVER_LOCATION_CENTRAL;
    std::uint64_t cloud_userID = std::numeric_limits<std::uint64_t>::max();  // no cloud session
    RecordServerType record_server_type = RECORD_SERVER_STORAGE;
    ID id = INVALID_ID;
    std::string strGuid;
    std::string str_name;
    Device::DeviceCategory enumDeviceCategory = Device::DEVICE_CATEGORY_STORAGE_DEFAULT;
    LoginParam struLoginParam;
    std::int64_t userID = -1;  // SDK login handle; -1 when not logged in

    // The kind of recording server that records on a storage medium; media
    // outside -1..10 give RECORD_SERVER_NONE.
    static RecordServerType SwitchRecordServerType(StorageMediaType media);
};

class CStorageServerStruct : public CWrapperRecord<StorageServerStruct> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(server_location)
    INVENTORY_RECORD_FIELD(cloud_userID)
    INVENTORY_RECORD_FIELD(record_server_type)
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(strGuid)
    INVENTORY_RECORD_FIELD(str_name)
    INVENTORY_RECORD_FIELD(enumDeviceCategory)
    INVENTORY_RECORD_WRAPPED_FIELD(CLoginParam, struLoginParam)
    INVENTORY_RECORD_FIELD(userID)
};

}  // namespace Inventory
