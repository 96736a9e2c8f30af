#pragma once
// CDeviceIPManager: the addresses devices were last reached at, and the
// thread that logs in again the devices that lost their connection.
//
// The device manager's InitManager calls Init, which begins the thread (a pass
// every 2000 ms); its UninitManager calls UnInit, which empties the address map
// and the re-login list and ends the thread.
//
// A device enters the address map when a successful login used another
// address than the configured one (a LAN address, or what a host name
// resolved to), and the re-login list when the SDK reports its connection
// lost while such an address is held. Each pass resolves the configured host
// names of the listed devices again and logs a device out and in when the
// name now gives another address; a numeric address is left to the SDK's
// own reconnection. The same pass retries the storage servers an SDK
// exception logged out (the server manager's exception-logout list). Wrong
// password, locked user and wrong device type end the retries.
//
// Threads: the two locks are never held together, and no device or server
// operation runs while either is held; a pass works on copies.

#include <cstdint>
#include <map>
#include <string>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/Physical/Device/Device.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/SingleBaseThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeviceIPManager : public Wren::Base::CSingleton<CDeviceIPManager>, public Wren::Base::CSingleBaseThread {
public:
    static constexpr std::uint32_t kPassPeriodMs = 2000;

    ~CDeviceIPManager() override;

    void Init();
    void UnInit();

    // The address a device's last successful login used, while it differs
    // from the configured one.
    void AddIP(std::uint32_t deviceId, const std::string& address);
    void DeleteIP(std::uint32_t deviceId);
    // The stored address, or "" when none is stored.
    std::string GetIP(std::uint32_t deviceId) const;

    // The devices the re-login thread is to log in again: a central device
    // the device manager holds is listed (with a reference); others are not.
    void AddNeedLoginID(std::uint32_t deviceId);
    void DeleteNeedLoginID(std::uint32_t deviceId);
    bool IsNeedLoginID(std::uint32_t deviceId) const;

    // One pass of the re-login thread; always true.
    bool Run() override;

    // The re-login attempt of one listed device, as a pass makes it.
    void ReloginDeviceEIT(std::uint32_t deviceId, const Wren::Base::CScopedRefptr<CDevice>& device);
    // One attempt for every storage server of the exception-logout list.
    void ReloginStorageServersEIT();

private:
    friend class Wren::Base::CSingleton<CDeviceIPManager>;
    CDeviceIPManager();

    mutable boost::shared_mutex m_addressMutex;
    std::map<std::uint32_t, std::string> m_addresses;

    mutable boost::shared_mutex m_needLoginMutex;
    std::map<std::uint32_t, Wren::Base::CScopedRefptr<CDevice>> m_needLogin;
};

}  // namespace Inventory
