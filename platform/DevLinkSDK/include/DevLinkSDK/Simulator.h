#pragma once
// Control of the simulated device SDK, for tests and the demo.
//
// Devices are programmed per endpoint (address, port): which credentials they
// accept, a forced login error, how long a login takes, what the device record
// holds, and how the later queries answer. A table stands for the resolution
// servers. Every SDK call is observable afterwards: login attempts with the
// record received, open sessions, logouts with their thread, queries and
// resolver requests. Every member is safe to call from any thread.
//
//   auto& sim = DevLinkSim::CSimulator::Instance();
//   sim.Reset();
//   DevLinkSim::DeviceStruct nvr;
//   nvr.userName = "operator"; nvr.password = "secret-1";
//   nvr.info.digitalChannelCount = 300;
//   sim.SetDevice("10.0.0.5", 8000, nvr);
//   ... code under test calls DLK_DEV_Login_V40 ...
//   EXPECT_EQ(sim.OpenSessionCount(), 1u);

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DevLinkSDK/DevLinkSDK.h"
#include "WrenBase/Singleton.h"

namespace DevLinkSim {

// What a successful login writes into the device record.
struct DeviceInfoStruct {
    std::string serialNumber;          // the first 48 bytes; 48 bytes leave no NUL
    uint8_t alarmInputCount = 0;
    uint8_t alarmOutputCount = 0;
    uint8_t analogChannelCount = 0;
    uint8_t firstAnalogChannel = 0;
    uint8_t audioChannelCount = 0;
    uint16_t digitalChannelCount = 0;  // split into the low and the high byte
    std::array<uint8_t, 4> capabilities{};  // bytes 59, 60, 61 and 65
    uint16_t deviceType = 0;
    uint8_t firstTalkChannel = 0;
    uint8_t charEncodeType = 0;
};

// The answer to DLK_DEV_ABILITY_REMOTE_CONTROL.
struct AbilityAnswerStruct {
    uint32_t error = 0;      // nonzero: the query fails with this code
    uint8_t firstByte = 0;   // 1 and 2 select a remote-control value, others none
};

// The answer for one group of the IP-channel configuration.
struct IpChannelGroupStruct {
    uint32_t error = 0;      // nonzero: the query fails with this code
    int32_t firstDigitalChannel = 0;
};

// A device at one endpoint.
struct DeviceStruct {
    // The one pair of credentials the device accepts; others fail with
    // DLK_DEV_PASSWORD_ERROR.
    std::string userName;
    std::string password;
    // Nonzero: every login fails with this code, whatever the credentials.
    uint32_t forcedLoginError = 0;
    // How long a login takes, successful or not; stands for slow connects.
    std::chrono::milliseconds loginLatency{0};
    // How long a logout of a session opened here takes.
    std::chrono::milliseconds logoutLatency{0};
    DeviceInfoStruct info;
    AbilityAnswerStruct ability;
    uint32_t remoteControlError = 0;
    // Groups without an entry below answer firstDigitalChannel + 64 * group
    // while the group holds channels of info.digitalChannelCount; later
    // groups fail with DLK_DEV_PARAMETER_ERROR. Groups count from 0.
    int32_t firstDigitalChannel = 33;
    std::map<int32_t, IpChannelGroupStruct> ipChannelGroups;
};

enum class ResolveBy { Serial, Name };

// A resolution server's answer for one device.
struct ResolveAnswerStruct {
    uint32_t error = 0;      // nonzero: the request fails with this code
    std::string address;     // at most 64 characters reach the caller
    uint32_t port = 0;
};

// One call of DLK_DEV_Login_V40.
struct LoginAttemptStruct {
    DLK_DEV_LoginInfoStruct record{};  // the record as received
    std::string address;     // the text fields, each read within its field
    std::string userName;
    std::string password;
    uint16_t port = 0;
    std::thread::id thread;
    int userId = -1;         // -1 when the login failed
    uint32_t error = 0;      // 0 when it succeeded
};

struct SessionStruct {
    int userId = -1;
    std::string address;
    uint16_t port = 0;
    std::string userName;
};

// One call of DLK_DEV_Logout_V30.
struct LogoutStruct {
    int userId = -1;
    std::thread::id thread;
    bool wasOpen = false;    // false for an unknown or already closed id
};

enum class QueryKind { Ability, RemoteControl, Config };

// One call of DLK_DEV_GetDeviceAbility, DLK_DEV_RemoteControl or
// DLK_DEV_GetDVRConfig.
struct QueryCallStruct {
    QueryKind kind = QueryKind::Ability;
    int userId = -1;
    uint32_t command = 0;    // ability type or command
    int32_t argument = 0;    // remote control: the value sent; config: the group
    uint32_t bufferSize = 0;
    std::thread::id thread;
    uint32_t error = 0;
};

// One call of DLK_DEV_GetDVRIPByResolveSvr_EX.
struct ResolveQueryStruct {
    std::string serverAddress;
    uint16_t serverPort = 0;
    std::string name;
    std::string serial;
    std::thread::id thread;
    uint32_t error = 0;
};

namespace details {
class CSimulatorState;
}

class CSimulator : public Wren::Base::CSingleton<CSimulator> {
public:
    // Programs (or replaces) the device at (address, port). Open sessions
    // answer their queries from the device as programmed at query time.
    void SetDevice(const std::string& address, uint16_t port, const DeviceStruct& device);
    void RemoveDevice(const std::string& address, uint16_t port);

    // Programs what the resolution server at (serverAddress, serverPort)
    // answers for a device asked for by serial or by name. Requests without
    // an entry fail with DLK_DEV_RESOLVE_NOT_FOUND.
    void SetResolveAnswer(const std::string& serverAddress, uint16_t serverPort, ResolveBy by,
                          const std::string& identifier, const ResolveAnswerStruct& answer);

    // The record of the latest login call, as received; none before the first.
    std::optional<DLK_DEV_LoginInfoStruct> LastLoginRecord() const;
    std::vector<LoginAttemptStruct> LoginAttempts() const;
    // Logins that reached a device and are waiting out its latency now (an
    // attempt is recorded only once it ends).
    std::size_t LoginsInProgress() const;

    // Sessions opened by a login and not yet logged out, by ascending id.
    std::vector<SessionStruct> OpenSessions() const;
    std::vector<int> OpenUserIds() const;
    std::size_t OpenSessionCount() const;
    std::vector<LogoutStruct> Logouts() const;
    // Logouts waiting out their device's latency now (a logout is recorded
    // only once it ends).
    std::size_t LogoutsInProgress() const;

    std::vector<QueryCallStruct> QueryCalls() const;
    std::vector<ResolveQueryStruct> ResolveQueries() const;

    bool IsExceptionCallbackInstalled() const;
    // Calls the installed exception callback with (type, userId, handle) on a
    // thread the SDK owns, and returns once the callback has returned. False
    // when no callback is installed. Sessions are left as they are.
    bool FireException(uint32_t type, int userId, int handle);

    // Back to the initial state: no devices, resolver entries, sessions,
    // observations or callback; user ids start at 0 again; the calling
    // thread's last error is cleared.
    void Reset();

    // The state behind the SDK entry points; opaque outside the library.
    details::CSimulatorState& State() { return *m_state; }

private:
    friend class Wren::Base::CSingleton<CSimulator>;
    CSimulator();
    ~CSimulator();

    std::unique_ptr<details::CSimulatorState> m_state;
};

}  // namespace DevLinkSim
