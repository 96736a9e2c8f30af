#pragma once
// The device tasks of the device-login loop: a queued login and the two
// logout forms. (The wake-up task lives with the device manager's
// wake-up code.)

#include <cstdint>

#include "Resource/Entity/Physical/Device/Device.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Task.h"

namespace Inventory {
namespace details {

// Logs the device in (CDevice::AsyncLogin); reports through the device's
// notice.
class CDeviceLoginTask : public Wren::Base::CTask {
public:
    CDeviceLoginTask(const Wren::Base::CScopedRefptr<CDevice>& device, bool priority)
        : m_device(device), m_priority(priority) {}
    ~CDeviceLoginTask() override = default;

    void Exec() override;

private:
    Wren::Base::CScopedRefptr<CDevice> m_device;
    bool m_priority;
};

// Ends one SDK session; the outcome is not looked at.
class CDeviceLogoutTask : public Wren::Base::CTask {
public:
    explicit CDeviceLogoutTask(long long userId) : m_userId(userId) {}
    ~CDeviceLogoutTask() override = default;

    void Exec() override;
    long long GetUserID() const { return m_userId; }

private:
    long long m_userId;
};

// Another maker's device holds no SDK session: nothing to end.
class CDeviceOtherMakerLogoutTask : public Wren::Base::CTask {
public:
    explicit CDeviceOtherMakerLogoutTask(long long userId) : m_userId(userId) {}
    ~CDeviceOtherMakerLogoutTask() override = default;

    void Exec() override {}
    long long GetUserID() const { return m_userId; }

private:
    long long m_userId;
};

}  // namespace details
}  // namespace Inventory
