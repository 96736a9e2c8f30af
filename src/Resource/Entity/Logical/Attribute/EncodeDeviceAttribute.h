#pragma once
// CEncodeDeviceAttribute: an element's view of the encoding device that
// serves it (the recorder, camera or controller whose channel the element is).
//
// It keeps only the device's key (device id, site, IP type, cloud sub serial)
// and answers every other question by looking the device up in the device
// manager at the moment of the call, with a fixed fall-back when the device
// manager holds no such device. Nothing is cached: two getters called one
// after the other may see different devices if the device manager changed
// in between.
//
// Threads: the key is replaced whole (copy-on-write) when a modified element
// record arrives, while other threads read it; the device manager's own lock
// guards each lookup, and the reference returned keeps the device alive for
// the length of the call.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CDevice;

class CEncodeDeviceAttribute {
public:
    // The company name reported while the device is not held.
    static constexpr const char* kDefaultCompanyName = "Orvanta";

    explicit CEncodeDeviceAttribute(const EncodeDeviceAttribute& device);
    virtual ~CEncodeDeviceAttribute();

    CEncodeDeviceAttribute(const CEncodeDeviceAttribute&) = delete;
    CEncodeDeviceAttribute& operator=(const CEncodeDeviceAttribute&) = delete;

    // ---- From the key, without a lookup ----------------------------------------
    ID GetDeviceID() const;
    std::uint32_t GetIpType() const;
    std::string GetTovikSubSerial() const;

    // The device, or an empty reference when the element has none (device id
    // INVALID_ID, no lookup) or the device manager does not hold it.
    Wren::Base::CScopedRefptr<CDevice> FindDevice() const;

    // ---- Looked up at each call (fall-back in brackets) -------------------------
    std::string GetDeviceName() const;                                // ""
    std::string GetDeviceGuid() const;                                // ""
    bool IsDeviceOnline() const;                                      // false
    std::int32_t GetCompanyType() const;                              // 0
    std::string GetCompanyName() const;                               // kDefaultCompanyName
    std::shared_ptr<CLoginParam> GetLoginParam() const;               // empty pointer
    std::string GetStreamSecretKey() const;                           // ""
    comm_method::ResourceType GetDeviceType() const;                  // 2001
    // 0xFFFFFFFF; the flag changes nothing.
    EncDevice::EncodeDeviceClass GetEncodeDeviceClass(bool refresh = false) const;
    std::string GetSNBase() const;                                    // ""
    Device::AccessProtocol GetAccessProtocol() const;                 // 1
    std::string GetOvlinkProtocolVersion() const;                     // ""
    std::int32_t GetDeviceNetwork() const;                            // 3
    std::string GetIPAddress() const;                                 // ""
    std::uint16_t GetPort() const;                                    // 0
    unsigned int GetStartAChanNo() const;                             // 0xFFFFFFFF
    unsigned int GetStartDChanNo() const;                             // 0xFFFFFFFF
    unsigned int GetTalkStartDChanNo() const;                         // 0xFFFFFFFF
    std::int64_t GetUserID() const;                                   // -1
    EncDevice::DeviceSubType GetDeviceSubType() const;                // 1

    // Hands the parameters to the device; nothing without a device.
    void SetIPModeLoginParam(const std::shared_ptr<CLoginParam>& login);

    // ---- The cloud account of the system configuration (not the device) -------
    // Overwrites the three texts with the account's address, platform and
    // token; leaves them as they were without an account.
    void GetTovikParam(std::string& authAddress, std::string& platform, std::string& token) const;
    std::string GetTovikToken() const;

protected:
    // The site the element belongs to (0: the central site).
    ID GetKeyWorkStationID() const;
    // What `read` returns for the key as it stands now, read in place: for
    // numbers only (see CGuardedRecord::Peek).
    template <typename ReadFunction>
    auto PeekDeviceKey(ReadFunction&& read) const {
        return m_key.Peek(std::forward<ReadFunction>(read));
    }
    // A modified element record brings a new key.
    void ReplaceDeviceKey(const EncodeDeviceAttribute& device);

private:
    // `query` on the device, or `fallback` without one.
    template <typename Result, typename Query>
    Result AskDevice(Result fallback, Query query) const;

    details::CGuardedRecord<DeviceKeyInElement> m_key;
};

}  // namespace Inventory
