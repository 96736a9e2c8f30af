/*
 * Builds a clean device-login world around a test and provides the tools to fill, stall and watch
 * it. A test registers a SimDevice with the simulator, turns a Description into a held device
 * through Create and then logs it in. Queued logins run on the device-login loop, so a test
 * flushes that loop before it checks results, or holds it with CLoginLoopGate to line work up
 * behind it. The simulator, the managers and the hosts table are shared by the whole process, so
 * LoginTest resets them before and after each test.
 */
#pragma once
// What the login tests share: a fresh simulated SDK, resolver, device and
// server model around each test, a running device-login loop, devices and
// descriptions built from a few values, and observers that record notices.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DevLinkSDK/Simulator.h"
#include "Keystone/PrivateEncrypt.h"
#include "Keystone/UserCommonManager.h"
#include "Resource/DeviceManager.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/Entity/Physical/Device/DeviceIPManager.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "Resource/ServerManager.h"
#include "WrenBase/Task.h"
#include "krt/HostsTable.h"
#include "support/DeviceLoginLoop.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"

namespace DeviceLoginTest {

using Inventory::CDevice;
using Inventory::CDeviceManager;
using Inventory::CStorageServer;
using Inventory::EncodeDeviceStruct;
using Inventory::ID;

// SimDevice and Description both use these, so a device built from the defaults logs in. A test
// that registers a device under another port has to give that port in the description too.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "device-secret-7";
constexpr std::uint16_t kPort = 8000;

inline DevLinkSim::CSimulator& Sim() { return DevLinkSim::CSimulator::Instance(); }
inline CDeviceManager& Devices() { return CDeviceManager::Instance(); }
inline Inventory::CServerManager& Servers() { return Inventory::CServerManager::Instance(); }
inline Inventory::CDeviceIPManager& Addresses() { return Inventory::CDeviceIPManager::Instance(); }
inline Inventory::CPhysicalResourceLoginManager& Cap() { return Inventory::CPhysicalResourceLoginManager::Instance(); }
inline krt::CHostsTable& Hosts() { return krt::CHostsTable::Instance(); }

// A device that accepts kUser / kPassword.
inline DevLinkSim::DeviceStruct SimDevice(std::uint16_t digitalChannels = 0) {
    DevLinkSim::DeviceStruct device;
    device.userName = kUser;
    device.password = kPassword;
    device.info.digitalChannelCount = digitalChannels;
    return device;
}

inline EncodeDeviceStruct Description(ID id, const std::string& address = "10.0.0.5", int category = 2001) {
    // Name and guid follow from the id, so Description(7) is "Device 7" with guid "dev-7". The
    // access protocol, company type and LAN addresses keep their defaults; tests set them before
    // calling Create.
    EncodeDeviceStruct d;
    d.id = id;
    d.site_id = Inventory::kHostWorkstationID;
    d.name = "Device " + std::to_string(id);
    d.guid = "dev-" + std::to_string(id);
    d.device_type = category;
    d.login_param.strLoginAddress = address;
    d.login_param.uLoginPort = kPort;
    d.login_param.strUserName = kUser;
    d.login_param.strUserPwd = kPassword;
    return d;
}

// Creates (or updates) the device and returns the one held.
inline CDevice::Ref Create(const EncodeDeviceStruct& d) {
    // The device is looked up again by site and id, so the caller gets the object the manager
    // holds and not a separate one.
    Devices().CreateDevice(d);
    return Devices().FindDeviceBySiteIDAndDevice(d.site_id, d.id);
}

using InventoryTest::FlushLoginLoop;

// Holds the device-login loop busy from construction until Open() (or the
// destructor), so that tests can queue logins behind it.
class CLoginLoopGate {
public:
    // Posts a task that blocks the loop and waits until it has been entered. Logins posted after
    // the constructor are therefore behind it in the queue.
    CLoginLoopGate() {
        auto entered = std::make_shared<std::promise<void>>();
        std::future<void> inside = entered->get_future();
        // The task gets its own reference to the state. The destructor opens the gate without
        // waiting for the task to finish, so the task may still use the mutex after the gate is
        // gone.
        auto state = m_state;
        Inventory::CMessageLoopForDeviceLogin::Instance().PostTask(Wren::Base::MakeTask([state, entered] {
            entered->set_value();
            std::unique_lock<std::mutex> lock(state->mutex);
            // The predicate covers a gate opened before the wait begins as well as spurious
            // wake-ups. After ten seconds the loop goes on by itself, so a gate left closed cannot
            // block it for good.
            state->wake.wait_for(lock, std::chrono::seconds(10), [&] { return state->open; });
        }));
        m_entered = inside.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    ~CLoginLoopGate() { Open(); }
    // A copy would share the state, and its destructor would open the gate while the first one
    // should still hold.
    CLoginLoopGate(const CLoginLoopGate&) = delete;
    CLoginLoopGate& operator=(const CLoginLoopGate&) = delete;

    // Tells whether the loop reached the gate's task in time. It stays true after Open, so it is
    // meant to be asked right after construction.
    bool Holding() const { return m_entered; }
    void Open() {
        // The flag changes under the mutex, so the waiting task cannot miss it between testing the
        // predicate and going to sleep. Calling this twice does no harm.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->open = true;
        m_state->wake.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    bool m_entered = false;
};

// The notices of one device or storage server, in arrival order.
class CDeviceNotices : public InventoryTest::CNoticeRecorder<Inventory::CAbstractDeviceObserver> {
    void UpdateDeviceState(const Param& param) override { Add(param); }
};
class CStorageNotices : public InventoryTest::CNoticeRecorder<Inventory::CStorageServerObserver> {
    void UpdateStorageServerState(const Param& param) override { Add(param); }
};

// The visible test cipher for the test's duration.
class CScopedFakeCipher {
public:
    // The current cipher is read in the initializer, before the body selects another, so that the
    // destructor can put it back.
    CScopedFakeCipher() : m_previous(Keystone::PrivateEncrypt::GetSelectedCipher()) {
        Keystone::PrivateEncrypt::SelectCipher(Keystone::PrivateEncrypt::CipherKind::kVisibleFake);
    }
    ~CScopedFakeCipher() {
        // A test may have switched decrypt failures on; they are turned off before the earlier
        // cipher is selected again.
        Keystone::PrivateEncrypt::SetFakeDecryptFailure(false);
        Keystone::PrivateEncrypt::SelectCipher(m_previous);
    }
    CScopedFakeCipher(const CScopedFakeCipher&) = delete;
    CScopedFakeCipher& operator=(const CScopedFakeCipher&) = delete;

private:
    Keystone::PrivateEncrypt::CipherKind m_previous;
};

// Empty models, a running login loop, a fresh SDK and resolver.
inline void ResetLoginWorld() {
    // The loop has to run before it can be flushed below. ASSERT_ macros return from the function
    // on failure, which is why this one returns void.
    ASSERT_TRUE(Inventory::CMessageLoopForDeviceLogin::Instance().Start());
    Devices().UninitManager();
    Servers().UninitManager();
    Inventory::CDeviceNetworkDetectManager::Instance().UninitManager();
    // The models are emptied first because a destroyed device closes its session. The loops and
    // delayed tasks are then drained, and only after that are the cap and the simulator reset, so
    // that leftover logouts don't reach the fresh simulator.
    ASSERT_TRUE(FlushLoginLoop());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    Cap().UninitManager();
    Sim().Reset();
    Hosts().Clear();
    Hosts().SetSystemFallback(false);
    Keystone::CUserCommonManager::Instance().Reset();
    Wren::Base::Error::ClearLastError();
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLoginWorld(); }
    void TearDown() override {
        ResetLoginWorld();
        Hosts().Clear();
    }
};

}  // namespace DeviceLoginTest
