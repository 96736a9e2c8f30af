#include "DevLinkSDK/Simulator.h"

#include <system_error>
#include <thread>

#include "LastError.h"
#include "SimulatorState.h"

namespace DevLinkSim {

using details::EndpointStruct;

CSimulator::CSimulator() : m_state(std::make_unique<details::CSimulatorState>()) {}

CSimulator::~CSimulator() = default;

void CSimulator::SetDevice(const std::string& address, uint16_t port, const DeviceStruct& device) {
    m_state->SetDevice(EndpointStruct{address, port}, device);
}

void CSimulator::RemoveDevice(const std::string& address, uint16_t port) {
    m_state->RemoveDevice(EndpointStruct{address, port});
}

void CSimulator::SetResolveAnswer(const std::string& serverAddress, uint16_t serverPort, ResolveBy by,
                                  const std::string& identifier, const ResolveAnswerStruct& answer) {
    m_state->SetResolveAnswer(details::ResolveKeyStruct{EndpointStruct{serverAddress, serverPort}, by, identifier},
                              answer);
}

std::optional<DLK_DEV_LoginInfoStruct> CSimulator::LastLoginRecord() const { return m_state->LastLoginRecord(); }

std::vector<LoginAttemptStruct> CSimulator::LoginAttempts() const { return m_state->LoginAttempts(); }

std::size_t CSimulator::LoginsInProgress() const { return m_state->LoginsInProgress(); }

std::vector<SessionStruct> CSimulator::OpenSessions() const { return m_state->OpenSessions(); }

std::vector<int> CSimulator::OpenUserIds() const {
    std::vector<int> ids;
    for (const SessionStruct& session : m_state->OpenSessions()) {
        ids.push_back(session.userId);
    }
    return ids;
}

std::size_t CSimulator::OpenSessionCount() const { return m_state->OpenSessionCount(); }

std::vector<LogoutStruct> CSimulator::Logouts() const { return m_state->Logouts(); }

std::size_t CSimulator::LogoutsInProgress() const { return m_state->LogoutsInProgress(); }

std::vector<QueryCallStruct> CSimulator::QueryCalls() const { return m_state->QueryCalls(); }

std::vector<ResolveQueryStruct> CSimulator::ResolveQueries() const { return m_state->ResolveQueries(); }

bool CSimulator::IsExceptionCallbackInstalled() const { return m_state->ExceptionCallback().IsInstalled(); }

bool CSimulator::FireException(uint32_t type, int userId, int handle) {
    bool called = false;
    try {
        std::thread sdkThread([&] { called = m_state->ExceptionCallback().Invoke(type, userId, handle); });
        sdkThread.join();
    } catch (const std::system_error&) {
        return false;  // no thread to fire from
    }
    return called;
}

void CSimulator::Reset() {
    m_state->Reset();
    details::SetLastError(DLK_DEV_NOERROR);
}

}  // namespace DevLinkSim
