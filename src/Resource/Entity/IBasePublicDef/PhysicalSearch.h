#pragma once
// A search for physical resources (devices), one page at a time. Unlike the
// other records, their accessors are Get<Field> and Set<Field>.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"

namespace Inventory {

// One page of a device search; the defaults filter nothing.
struct SearchPhysicalResource {
    ID WorkstationID = INVALID_ID;
    comm_method::ResourceType DeviceType = comm_method::RESOURCE_NONE;
    std::int32_t PageIndex = -1;  // from 1
    std::int32_t PageSize = -1;
    std::string FilterName;  // part of the device name, any letter case
    EncDevice::EncodeDeviceClass DeviceClass = EncDevice::ENCODE_DEVICE_CLASS_ANY;
    Device::AccessProtocol AccessProtocol = Device::ACCESS_PROTOCOL_ANY;
    EncDevice::DeviceSubType DeviceSubType = EncDevice::DEVICE_SUB_TYPE_ANY;
};

class CSearchPhysicalResource : public CWrapperRecord<SearchPhysicalResource> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_GETSET(WorkstationID)
    INVENTORY_RECORD_GETSET(DeviceType)
    INVENTORY_RECORD_GETSET(PageIndex)
    INVENTORY_RECORD_GETSET(PageSize)
    INVENTORY_RECORD_GETSET(FilterName)
    INVENTORY_RECORD_GETSET(DeviceClass)
    INVENTORY_RECORD_GETSET(AccessProtocol)
    INVENTORY_RECORD_GETSET(DeviceSubType)
};

// One device found by the search.
struct DeviceBriefInfo {
    ID DeviceID = 0;
    std::string DeviceName;
    bool IsOnline = false;
};

class CDeviceBriefInfo : public CWrapperRecord<DeviceBriefInfo> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_GETSET(DeviceID)
    INVENTORY_RECORD_GETSET(DeviceName)
    INVENTORY_RECORD_GETSET(IsOnline)
};

// The answer to one search page.
struct SearchPhysicalResourceResponse {
    Wren::Base::Error::ErrorCode error_code;  // no error
    std::uint32_t total_num = 0xFFFFFFFFu;    // unknown until a page is parsed
    std::vector<std::shared_ptr<CDeviceBriefInfo>> device_data;  // shared, not copied
};

class CSearchPhysicalResourceResponse : public CWrapperRecord<SearchPhysicalResourceResponse> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_OUT_ACCESSORS(error_code, GetErrorCode, SetErrorCode)
    INVENTORY_RECORD_ACCESSORS(total_num, GetTotalNum, SetTotalNum)
    // "Dta" is the published name of the getter.
    INVENTORY_RECORD_OUT_ACCESSORS(device_data, GetDeviceDta, SetDeviceData)
};

}  // namespace Inventory
