// The device services beside the device lists: the upload of device
// network detection results and the wake-up of a sleeping device.
//
// The detection upload takes any list of "DeviceNetworkList/DeviceNetwork"
// entries and answers success (the journal keeps what was sent). A wake-up
// answers success for a device the answering site holds that supports
// wake-up ("BaseInfo/IsSupportWakeup" 1), else an error.

#include <cstdint>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kDeviceNetworkPath = "/OPCAL/Hornbeam/Platform/V0/DeviceNetwork";
constexpr const char* kDeviceWakeupPath = "/OPCAL/Hornbeam/Platform/V1/DAM/Devices/{deviceId}/Wakeup";

// Refused wake-ups: the device cannot be woken.
constexpr int kNotWakeable = 4105;

void DeviceNetwork(CCall&) {}

void DeviceWakeup(CCall& call) {
    std::uint32_t id = 0;
    if (!call.PathParamId("deviceId", id)) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "the id is not a number");
        return;
    }
    const RecordPtr record = call.Model().Find(ResourceTypes::kEncodeDevice, id);
    if (!record) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, "no such device");
        return;
    }
    if (GetInt(*record, "BaseInfo/IsSupportWakeup", 0) != 1) {
        call.Fail(200, ErrorValues::kModule, kNotWakeable, "the device cannot be woken");
    }
}

}  // namespace
}  // namespace details

void RegisterDeviceServiceEndpoints(CRouter& router) {
    router.Add("POST", details::kDeviceNetworkPath, &details::DeviceNetwork);
    router.Add("PUT", details::kDeviceWakeupPath, &details::DeviceWakeup);
}

}  // namespace CentralSim
