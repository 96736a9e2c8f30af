#pragma once
// The simulated SDK's state and the operations behind its C entry points.
// One mutex guards the tables and observations; it is never held while a
// login waits out its latency or while the exception callback runs.
//
// The operations return DLK_DEV_NOERROR or the code of their failure; the
// entry points turn that into the thread's last error.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "DevLinkSDK/Simulator.h"
#include "ExceptionCallbackSlot.h"

namespace DevLinkSim {
namespace details {

struct EndpointStruct {
    std::string address;
    uint16_t port = 0;

    bool operator<(const EndpointStruct& other) const {
        return std::tie(address, port) < std::tie(other.address, other.port);
    }
};

struct ResolveKeyStruct {
    EndpointStruct server;
    ResolveBy by = ResolveBy::Serial;
    std::string identifier;

    bool operator<(const ResolveKeyStruct& other) const {
        return std::tie(server, by, identifier) < std::tie(other.server, other.by, other.identifier);
    }
};

class CSimulatorState {
public:
    // Control.
    void SetDevice(const EndpointStruct& endpoint, const DeviceStruct& device);
    void RemoveDevice(const EndpointStruct& endpoint);
    void SetResolveAnswer(const ResolveKeyStruct& key, const ResolveAnswerStruct& answer);
    void Reset();

    // Observations.
    std::optional<DLK_DEV_LoginInfoStruct> LastLoginRecord() const;
    std::vector<LoginAttemptStruct> LoginAttempts() const;
    std::size_t LoginsInProgress() const { return m_loginsInProgress.load(); }
    std::size_t LogoutsInProgress() const { return m_logoutsInProgress.load(); }
    std::vector<SessionStruct> OpenSessions() const;
    std::size_t OpenSessionCount() const;
    std::vector<LogoutStruct> Logouts() const;
    std::vector<QueryCallStruct> QueryCalls() const;
    std::vector<ResolveQueryStruct> ResolveQueries() const;

    // SDK operations.
    uint32_t Login(const DLK_DEV_LoginInfoStruct& record, DLK_DEV_DeviceInfoStruct& deviceInfo, int& userId);
    uint32_t Logout(int userId);
    uint32_t GetAbility(int userId, uint32_t ability, void* out, uint32_t outLength);
    uint32_t RemoteControl(int userId, uint32_t command, const void* in, uint32_t inLength);
    uint32_t GetConfig(int userId, uint32_t command, int32_t group, void* out, uint32_t outSize,
                       uint32_t* bytesReturned);
    // `query` carries the request as read; its error is filled in and it is
    // recorded.
    uint32_t Resolve(ResolveQueryStruct query, char* addressOut, uint32_t* portOut);

    CExceptionCallbackSlot& ExceptionCallback() { return m_exceptionCallback; }
    const CExceptionCallbackSlot& ExceptionCallback() const { return m_exceptionCallback; }

private:
    // The device behind an open session, as programmed now.
    uint32_t DeviceOfSession(int userId, DeviceStruct& device) const;
    void RecordQuery(QueryKind kind, int userId, uint32_t command, int32_t argument, uint32_t bufferSize,
                     uint32_t error);

    mutable std::mutex m_mutex;
    std::map<EndpointStruct, DeviceStruct> m_devices;
    std::map<ResolveKeyStruct, ResolveAnswerStruct> m_resolveAnswers;
    std::map<int, SessionStruct> m_sessions;
    int m_nextUserId = 0;
    std::optional<DLK_DEV_LoginInfoStruct> m_lastLoginRecord;
    std::vector<LoginAttemptStruct> m_loginAttempts;
    std::vector<LogoutStruct> m_logouts;
    std::vector<QueryCallStruct> m_queryCalls;
    std::vector<ResolveQueryStruct> m_resolveQueries;

    std::atomic<std::size_t> m_loginsInProgress{0};
    std::atomic<std::size_t> m_logoutsInProgress{0};

    // Locked on its own, so that a callback never runs under m_mutex.
    CExceptionCallbackSlot m_exceptionCallback;
};

}  // namespace details
}  // namespace DevLinkSim
