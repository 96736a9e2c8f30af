#pragma once
// The upload of device network detection results to the central server.

#include <memory>
#include <string>
#include <vector>

#include "Resource/DeviceNetworkDetect/DetectResult.h"

namespace Inventory {

class CmsSendDetectResult {
public:
    // "POST" ".../Platform/V0/DeviceNetwork" to the central server with one
    // "DeviceNetworkList/DeviceNetwork[i]" entry per result. True when the
    // answer's sub error is 0; both errors of the envelope (or of a failed
    // send) land in `res`.
    static bool SendDetectResult(CmsSendDetectResult& res, const std::vector<std::shared_ptr<CDetectResult>>& results);

    int sub_error = 0;   // "/ResponseStatus/ErrorCode"
    int main_error = 0;  // "/ResponseStatus/ErrorModule"
};

namespace details {

// The upload's body: "/DeviceNetworkList/DeviceNetwork[i]/" (i from 1) with
// "LinkCode", "DeviceID", "AccessWay" and "DeviceIp" of each result; empty
// pointers are skipped.
std::string DetectResultTOXML(const std::vector<std::shared_ptr<CDetectResult>>& results);

// Reads the envelope of the answer into `res`; true when its sub error is 0.
bool ParseDetectResultRawData(CmsSendDetectResult& res, const std::string& raw);

}  // namespace details
}  // namespace Inventory
