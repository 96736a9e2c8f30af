#pragma once
// CDeviceIPManager: the addresses devices were last reached at, and the
// thread that logs in again the devices that lost their connection.
//
// The device manager's InitManager calls Init, which begins the thread (a pass
// every 2000 ms); its UninitManager calls UnInit, which empties the address map
// and the re-login list and ends the thread.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <boost/thread/shared_mutex.hpp>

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

    // The devices the re-login thread is to log in again.
    void AddNeedLoginID(std::uint32_t deviceId);
    void DeleteNeedLoginID(std::uint32_t deviceId);
    bool IsNeedLoginID(std::uint32_t deviceId) const;

    // One pass of the re-login thread; always true.
    bool Run() override;

private:
    friend class Wren::Base::CSingleton<CDeviceIPManager>;
    CDeviceIPManager();

    mutable boost::shared_mutex m_addressMutex;
    std::map<std::uint32_t, std::string> m_addresses;

    mutable boost::shared_mutex m_needLoginMutex;
    std::set<std::uint32_t> m_needLogin;
};

}  // namespace Inventory
