#pragma once
// CDevice: one encoding device of a site as the client holds it: the
// description the server delivered and the live state its login adds.
//
// Only what the elements read of their device is here so far: the getters of
// the description, the login parameters and the SDK login handle. Device
// logins and device observers are the device-login code's.
//
// Threads: the download worker replaces the description while other plug-ins
// and the elements read it; a small mutex inside guards it, each getter
// copying what it returns.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CDevice : public Keystone::CEntity, private Wren::Base::CNonThreadSafe {
public:
    using Ref = Wren::Base::CScopedRefptr<CDevice>;

    // A device of the central site registers its permission codes with the
    // work-station manager.
    explicit CDevice(const EncodeDeviceStruct& description);
    ~CDevice() override;

    // Replaces the description; false, with last error (20, 2), once the
    // device has left the model.
    bool ModifyBasicInfo(const EncodeDeviceStruct& description);

    ID GetWorkStationID() const;
    std::string GetName() const;
    std::string GetDeviceGuid() const;
    bool bIsOnline() const;
    std::int32_t GetCompanyType() const;
    std::string GetCompanyName() const;
    // A new record holding a copy of the login parameters; never empty.
    std::shared_ptr<CLoginParam> GetLoginParam() const;
    std::string GetStreamSecretKey() const;
    comm_method::ResourceType GetDeviceType() const;
    EncDevice::EncodeDeviceClass GetEncodeDeviceClass() const;
    std::string GetSN() const;
    Device::AccessProtocol GetAccessProtocol() const;
    std::string GetOvlinkProtocolVersion() const;
    std::int32_t GetDeviceNetwork() const;
    EncDevice::DeviceSubType GetDeviceSubType() const;
    bool IsVisible() const;
    // Replaces `out` by the device's ability codes.
    void GetAbility(std::vector<unsigned int>& out) const;

    // Live state of the login: first analog, digital and talk channels, and
    // the SDK login handle (-1 while not logged in).
    unsigned int GetStartAChanNo() const { return m_startAChanNo.load(); }
    unsigned int GetStartDChanNo() const { return m_startDChanNo.load(); }
    unsigned int GetTalkStartDChanNo() const { return m_talkStartDChanNo.load(); }
    std::int64_t GetUserID() const { return m_userId.load(); }
    // Stored by the login code when a session opens (the handle) or closes (-1).
    void SetUserID(std::int64_t userId) { m_userId.store(userId); }

    // The last connection exception the SDK reported: 0 after a restored
    // connection (and before any report), 2 after a lost one.
    std::int32_t GetConnectExceptType() const { return m_connectExceptType.load(); }
    // Records a connection change reported by the SDK, while the device is
    // in the model: the exception type and the online flag.
    void SetConnectedStatus(bool connected, std::int32_t exceptType);
    // The device's reaction to an SDK exception event: a lost connection
    // (0x8000) marks it disconnected, a restored one (0x8017) connected
    // again; other codes do nothing.
    void SetSDKCallBack(std::uint32_t eventCode);

    // While the stored login mode is 0 (by address), replaces the stored
    // login parameters by the given ones; an empty pointer changes nothing.
    void SetIPModeLoginParam(const std::shared_ptr<CLoginParam>& login);

    // Which element kinds were downloaded for this device alone (an element
    // download that named the device): set once a download of the kind
    // succeeded; false for a kind never set.
    void SetElementDownloadSucc(comm_method::ResourceType type);
    bool IsElementDownload(comm_method::ResourceType type) const;

private:
    template <typename Field>
    Field Read(Field EncodeDeviceStruct::*field) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_description.*field;
    }

    mutable std::mutex m_mutex;
    EncodeDeviceStruct m_description;

    std::atomic<unsigned int> m_startAChanNo{0};
    std::atomic<unsigned int> m_startDChanNo{0};
    std::atomic<unsigned int> m_talkStartDChanNo{0};
    std::atomic<std::int64_t> m_userId{-1};
    std::atomic<std::int32_t> m_connectExceptType{0};

    // Written by download workers, read by any thread.
    mutable std::mutex m_elementDownloadMutex;
    std::map<comm_method::ResourceType, bool> m_elementDownloads;
};

}  // namespace Inventory
