#include "Download/DeviceFactory.h"

#include <vector>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/DeviceManager.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// Encoders reached through this connect method are the ones whose network
// is detected.
constexpr std::int32_t kDetectedConnectMethod = 3;

bool NeedsNetworkDetection(const EncodeDeviceStruct& record) {
    return record.device_network == kDetectedConnectMethod && record.device_type == comm_method::RESOURCE_ENCODE_DEVICE;
}

}  // namespace
}  // namespace details

bool CDeviceFactory::CreateDevicesFromRawData(CmsEncodeDeviceList* list) {
    if (!list) {
        return true;
    }
    CDeviceManager& devices = CDeviceManager::Instance();
    std::vector<ID> deleted;
    std::vector<std::uint32_t> toDetect;
    for (const EncodeDeviceStruct& record : list->device_list) {
        INVENTORY_LOG_INFO_NARROW("Method %d EncDevice [device_id: %d][name: %s]", record.method,
                                  static_cast<int>(record.id), record.name.c_str());
        switch (record.method) {
            case RECORD_METHOD_ADD:
                if (details::NeedsNetworkDetection(record)) {
                    toDetect.push_back(record.id);
                }
                devices.CreateDevice(record);
                break;
            case RECORD_METHOD_MODIFY:
                if (const CDevice::Ref held = devices.FindDeviceByID(record.id)) {
                    held->ModifyBasicInfo(record);
                    if (details::NeedsNetworkDetection(record)) {
                        toDetect.push_back(record.id);
                    }
                }
                break;
            case RECORD_METHOD_DELETE:
                deleted.push_back(record.id);
                break;
            default:
                break;
        }
    }
    if (!deleted.empty()) {
        devices.BatchDeleteDevice(deleted, kHostWorkstationID);
    }
    if (!toDetect.empty()) {
        CDeviceNetworkDetectManager::Instance().AddNeedDetectDevice(toDetect);
    }
    return true;
}

}  // namespace Inventory
