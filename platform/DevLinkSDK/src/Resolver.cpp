// The resolution servers: a table from (server, port, serial or name) to the
// device's current address and port, or to an error.

#include <algorithm>
#include <cstring>

#include "SimulatorState.h"

namespace DevLinkSim {
namespace details {

uint32_t CSimulatorState::Resolve(ResolveQueryStruct query, char* addressOut, uint32_t* portOut) {
    ResolveKeyStruct key{EndpointStruct{query.serverAddress, query.serverPort},
                         query.serial.empty() ? ResolveBy::Name : ResolveBy::Serial,
                         query.serial.empty() ? query.name : query.serial};

    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t error = DLK_DEV_NOERROR;
    if (addressOut == nullptr || portOut == nullptr || key.identifier.empty()) {
        error = DLK_DEV_PARAMETER_ERROR;
    }
    const auto answer = m_resolveAnswers.find(key);
    if (error == DLK_DEV_NOERROR) {
        error = answer == m_resolveAnswers.end() ? DLK_DEV_RESOLVE_NOT_FOUND : answer->second.error;
    }
    if (error == DLK_DEV_NOERROR) {
        // At most 64 characters and the NUL: the output holds 65 bytes.
        const std::size_t length =
            std::min<std::size_t>(answer->second.address.size(), DLK_DEV_RESOLVED_ADDRESS_SIZE - 1);
        std::memcpy(addressOut, answer->second.address.data(), length);
        addressOut[length] = '\0';
        *portOut = answer->second.port;
    }
    query.error = error;
    m_resolveQueries.push_back(std::move(query));
    return error;
}

}  // namespace details
}  // namespace DevLinkSim
