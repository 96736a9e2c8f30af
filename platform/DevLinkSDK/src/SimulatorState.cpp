// Programming and observation of the simulated SDK state.

#include "SimulatorState.h"

namespace DevLinkSim {
namespace details {

void CSimulatorState::SetDevice(const EndpointStruct& endpoint, const DeviceStruct& device) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[endpoint] = device;
}

void CSimulatorState::RemoveDevice(const EndpointStruct& endpoint) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.erase(endpoint);
}

void CSimulatorState::SetResolveAnswer(const ResolveKeyStruct& key, const ResolveAnswerStruct& answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resolveAnswers[key] = answer;
}

void CSimulatorState::Reset() {
    m_exceptionCallback.Set(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
    m_resolveAnswers.clear();
    m_sessions.clear();
    m_nextUserId = 0;
    m_lastLoginRecord.reset();
    m_loginAttempts.clear();
    m_logouts.clear();
    m_queryCalls.clear();
    m_resolveQueries.clear();
}

std::optional<DLK_DEV_LoginInfoStruct> CSimulatorState::LastLoginRecord() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastLoginRecord;
}

std::vector<LoginAttemptStruct> CSimulatorState::LoginAttempts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loginAttempts;
}

std::vector<SessionStruct> CSimulatorState::OpenSessions() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SessionStruct> sessions;
    sessions.reserve(m_sessions.size());
    for (const auto& entry : m_sessions) {
        sessions.push_back(entry.second);
    }
    return sessions;
}

std::size_t CSimulatorState::OpenSessionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.size();
}

std::vector<LogoutStruct> CSimulatorState::Logouts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logouts;
}

std::vector<QueryCallStruct> CSimulatorState::QueryCalls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queryCalls;
}

std::vector<ResolveQueryStruct> CSimulatorState::ResolveQueries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resolveQueries;
}

}  // namespace details
}  // namespace DevLinkSim
