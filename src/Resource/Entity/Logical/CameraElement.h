#pragma once
// CCameraElement: a camera channel of a site.
//
// On top of the common element data (CElement) it keeps the camera's own
// attributes (stream and playback settings, fisheye place type, the human
// and face attributes it can recognise) and its live state (online, wake-up
// status, stream protocol). Every change is noticed to the camera's
// observers on the notification loop, and most are also handed as
// resource-update records (type 1001) to the registered plug-ins, on the
// caller's thread, after the notice was queued.
//
// The element store creates cameras from downloaded records and hands later
// records of the same camera to SetBasicInfor; the status tasks call
// SetChannelConnectedStatus and SetWakeupInfo; the device-login code calls
// SendDeviceLoginState; other plug-ins call the rest.
//
// Threads: callers must not let changes to one camera overlap (the element
// store and the update tasks see to it); reads from any thread are safe, the
// records being held copy-on-write. AsynRequestFECPlaceType blocks its caller
// until the server answered: do not call it on the notification loop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "Resource/Entity/Logical/ElementRuleStruct.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

class CCameraElement : public CElementKind<CCameraElement, CCameraObserver> {
    WREN_BASE_POOLED_ALLOCATION(CCameraElement);

public:
    using Ref = Wren::Base::CScopedRefptr<CCameraElement>;
    using State = CameraObserverStates::State;

    static constexpr ElementKindRules kRules{
        /*online_state*/ CameraObserverStates::CAMERA_ONLINE,
        /*offline_state*/ CameraObserverStates::CAMERA_OFFLINE,
        /*name_state*/ CameraObserverStates::NAME_CHANGED,
        /*related_camera_state*/ ElementKindRules::kNoState,
        /*rename_needs_alive*/ true,
        /*records*/ ElementKindRules::Records::kOfKindType,
        /*record_type*/ comm_method::RESOURCE_CAMERA,
        /*online_counts_related_cameras*/ false};
    static constexpr auto kObserverMethod = &CCameraObserver::UpdateCameraState;
    // The ability SetBasicInfor reports when the ability list changed.
    static constexpr unsigned int kReportedAbility = 42;
    // The VCA rule kind asked for when the caller names none.
    static constexpr int kDefaultVCARuleKind = VCA_EVENT_DEFAULT;

    explicit CCameraElement(const CameraStruct& record);
    ~CCameraElement() override;

    // ---- Changes, noticed and reported ---------------------------------------
    // False, with last error (20, 2), once the camera has left the model; true
    // and nothing sent for the same name.
    bool SetNickName(const std::string& name);
    // Only 0, 1, 2 and 5 are taken: false, with last error (2, 20, 3), for any
    // other. No record is sent.
    bool SetProtocolType(const Stream::ProtocolType& type);
    // False when unchanged. Coming online also notices a successful device
    // login.
    bool SetChannelConnectedStatus(bool online);
    void SetWakeupInfo(const WakeupStatus& status);
    // Reports whether `abilities` holds `ability`; stores and notices nothing.
    void SetCameraAbilityChange(const std::vector<unsigned int>& abilities, const unsigned int& ability);
    // Applies a later record of the same camera: name, protocol, abilities,
    // enabled flag and online state through their setters (each judged
    // against the data still held), then the device key, the camera part and
    // the element part replaced whole. Always true.
    bool SetBasicInfor(const CameraStruct& record);
    // Notices the result of a login to the camera's device; stores nothing.
    void SendDeviceLoginState(bool success);

    // ---- The notice every camera notice starts from ----------------------------
    CameraObserverParam NewNotice(std::int32_t state) const;

    // ---- Playback logins -------------------------------------------------------
    // Media type 2: the parameters go to the camera's encoding device (nothing
    // without one); other media: to the storage server (site, server). An
    // empty pointer does nothing.
    void SetPreviewPlaybackLoginParam(const std::shared_ptr<CLoginParam>& login, ID storageServer, ID site,
                                      StorageMediaType media);
    // The SDK handle of the storage server (site, server); -1, with an error
    // log, when it is not held.
    std::int64_t GetPlaybackStorageUserID(ID site, ID storageServer) const;

    // ---- Fisheye place type ---------------------------------------------------------
    // Asks the camera's site for the place type on a thread of its own and
    // returns when the answer is in: notice 12 and the value stored, or
    // notice 13 with the error (nothing stored).
    void AsynRequestFECPlaceType();
    std::int32_t GetFECPlaceType() const;
    bool IsDownloadFECPlaceType() const;

    // ---- Getters ----------------------------------------------------------------
    void GetWakeupInfo(WakeupStatus& out) const;
    std::string GetCameraElementName() const { return GetName(); }
    ID GetCameraElementID() const { return GetID(); }
    CameraType GetCameraType() const { return static_cast<CameraType>(GetChannelType()); }
    unsigned int GetPhysicsID() const { return GetChannelID(); }
    unsigned int GetCameraNo() const { return GetChannelNo(); }
    std::uint8_t GetMultiStreamProto() const;
    std::uint8_t GetPreviewAdaptiveStream() const;
    bool IsSupportPlaybackAdaptiveStream() const;
    std::int32_t GetPlaybackLimitTime() const;
    // Stores without noticing.
    void SetPlaybackLimitTime(int limit);
    // A new wrapper holding a copy of the camera's lists.
    void GetHumanAttributes(std::shared_ptr<CBodyAttribute>& out) const;
    void GetFaceAttributes(std::shared_ptr<CFaceAttribute>& out) const;
    // The related elements of type 1027; empty when there are none.
    std::vector<unsigned int> GetRelatedBroadcastChannels() const;

    // ---- In-camera rules, from the rule cache (false: nothing usable cached) ----
    bool GetQueues(RuleInCameraList& out) const;
    bool GetThermalImagerys(RuleInCameraList& out) const;
    bool GetVCARules(RuleInCameraList& out) const;
    bool GetVCARules(RuleInCameraList& out, std::int32_t ruleKind) const;
    bool GetVCARules(RuleInCameraList& out, VCAEventType ruleKind) const;

private:
    // The request of AsynRequestFECPlaceType, on its own thread.
    void RequestFECPlaceTypeEIT();
    // The notice of a failed place-type request.
    void TellFECPlaceTypeFailed(const Wren::Base::Error::ErrorCode& error);

    details::CGuardedRecord<CameraAttributeStruct> m_camera;
};

}  // namespace Inventory
