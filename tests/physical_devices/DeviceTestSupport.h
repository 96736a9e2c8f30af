#pragma once
// What the device tests share: descriptions built from a few values,
// observers that record the notices they receive, and the reset of the
// device model between tests.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DevLinkSDK/Simulator.h"
#include "Resource/DeviceManager.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/Entity/Physical/Device/PhysicalInventory.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Task.h"
#include "support/DeviceLoginLoop.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"

namespace PhysicalDevicesTest {

using Inventory::CDevice;
using Inventory::CDeviceManager;
using Inventory::EncodeDeviceStruct;
using Inventory::ID;

inline EncodeDeviceStruct Description(ID id, ID site = 0, const std::string& name = "", bool visible = true,
                                      int category = 2001) {
    EncodeDeviceStruct d;
    d.id = id;
    d.site_id = site;
    d.name = name.empty() ? "Device " + std::to_string(id) : name;
    d.guid = "dev-" + std::to_string(id);
    d.visible = visible;
    d.device_type = category;
    d.login_param.strLoginAddress = "10.0.0." + std::to_string(id % 250);
    d.login_param.uLoginPort = 8000;
    d.login_param.strUserName = "admin";
    d.login_param.strUserPwd = "device-pw";
    return d;
}

using InventoryTest::FlushLoginLoop;

// The notices of one device, or of the device manager, in arrival order.
class CDeviceNotices : public InventoryTest::CNoticeRecorder<Inventory::CAbstractDeviceObserver> {
    void UpdateDeviceState(const Param& param) override { Add(param); }
};
class CDeviceManagerNotices : public InventoryTest::CNoticeRecorder<Inventory::CDeviceManagerObserver> {
    void UpdateDeviceManagerState(const Param& param) override { Add(param); }
};

// Creates (or updates) the device and returns the one held.
inline CDevice::Ref Create(const EncodeDeviceStruct& d) {
    CDeviceManager::Instance().CreateDevice(d);
    return CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(d.site_id, d.id);
}

// An empty device model and detection, a running login loop and a fresh
// SDK simulator: how every test starts and ends.
inline void ResetDeviceModel() {
    ASSERT_TRUE(Inventory::CMessageLoopForDeviceLogin::Instance().Start());
    CDeviceManager::Instance().UninitManager();
    Inventory::CDeviceNetworkDetectManager::Instance().UninitManager();
    ASSERT_TRUE(FlushLoginLoop());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    DevLinkSim::CSimulator::Instance().Reset();
}

// The device manager's notices, recorded from the construction on.
class CManagerNoticeTap {
public:
    CManagerNoticeTap() { CDeviceManager::Instance().AddObserver(&m_notices); }
    ~CManagerNoticeTap() { CDeviceManager::Instance().RemoveObserver(&m_notices); }
    CManagerNoticeTap(const CManagerNoticeTap&) = delete;
    CManagerNoticeTap& operator=(const CManagerNoticeTap&) = delete;

    // The notices since the last call, once delivered.
    std::vector<CDeviceManagerNotices::Param> Take() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        const auto all = m_notices.All();
        std::vector<CDeviceManagerNotices::Param> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_seen), all.end());
        m_seen = all.size();
        return fresh;
    }

private:
    CDeviceManagerNotices m_notices;
    std::size_t m_seen = 0;
};

class DeviceModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDeviceModel();
        tap = std::make_unique<CManagerNoticeTap>();
    }

    void TearDown() override {
        tap.reset();
        ResetDeviceModel();
    }

    std::vector<CDeviceManagerNotices::Param> TakeManagerNotices() { return tap->Take(); }

    std::unique_ptr<CManagerNoticeTap> tap;
};

}  // namespace PhysicalDevicesTest
