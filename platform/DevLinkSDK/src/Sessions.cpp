// Login and logout: the endpoint table decides the outcome, the session
// table hands out user ids from 0 upwards and records every logout.

#include <chrono>
#include <thread>

#include "DeviceRecord.h"
#include "FixedText.h"
#include "SimulatorState.h"

namespace DevLinkSim {
namespace details {

namespace {

uint32_t LoginOutcome(const DeviceStruct& device, const LoginAttemptStruct& attempt) {
    if (device.forcedLoginError != DLK_DEV_NOERROR) {
        return device.forcedLoginError;
    }
    if (attempt.userName != device.userName || attempt.password != device.password) {
        return DLK_DEV_PASSWORD_ERROR;
    }
    return DLK_DEV_NOERROR;
}

}  // namespace

uint32_t CSimulatorState::Login(const DLK_DEV_LoginInfoStruct& record, DLK_DEV_DeviceInfoStruct& deviceInfo,
                                int& userId) {
    LoginAttemptStruct attempt;
    attempt.record = record;
    attempt.address = ReadFixedText(record.deviceAddress);
    attempt.userName = ReadFixedText(record.userName);
    attempt.password = ReadFixedText(record.password);
    attempt.port = record.port;
    attempt.thread = std::this_thread::get_id();

    std::optional<DeviceStruct> device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastLoginRecord = record;
        const auto found = m_devices.find(EndpointStruct{attempt.address, attempt.port});
        if (found != m_devices.end()) {
            device = found->second;
        }
    }

    uint32_t error = DLK_DEV_NETWORK_CONNECT_FAILED;
    if (device) {
        // Waited out without the lock, so that concurrent logins overlap.
        m_loginsInProgress.fetch_add(1);
        std::this_thread::sleep_for(device->loginLatency);
        m_loginsInProgress.fetch_sub(1);
        error = LoginOutcome(*device, attempt);
    }

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (error == DLK_DEV_NOERROR) {
            attempt.userId = m_nextUserId++;
            m_sessions[attempt.userId] = SessionStruct{attempt.userId, attempt.address, attempt.port,
                                                       attempt.userName};
        }
        attempt.error = error;
        m_loginAttempts.push_back(attempt);
    }

    if (error == DLK_DEV_NOERROR) {
        deviceInfo = MakeDeviceRecord(device->info);
        userId = attempt.userId;
    }
    return error;
}

uint32_t CSimulatorState::Logout(int userId) {
    std::chrono::milliseconds latency{0};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto session = m_sessions.find(userId);
        if (session != m_sessions.end()) {
            const auto device = m_devices.find(EndpointStruct{session->second.address, session->second.port});
            if (device != m_devices.end()) {
                latency = device->second.logoutLatency;
            }
        }
    }
    // Waited out without the lock, as a login's latency is.
    m_logoutsInProgress.fetch_add(1);
    std::this_thread::sleep_for(latency);
    m_logoutsInProgress.fetch_sub(1);

    std::lock_guard<std::mutex> lock(m_mutex);
    const bool wasOpen = m_sessions.erase(userId) != 0;
    m_logouts.push_back(LogoutStruct{userId, std::this_thread::get_id(), wasOpen});
    return wasOpen ? DLK_DEV_NOERROR : DLK_DEV_INVALID_USER_ID;
}

}  // namespace details
}  // namespace DevLinkSim
