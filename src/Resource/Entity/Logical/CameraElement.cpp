// CCameraElement: construction, the live state and its notices, playback
// logins, the camera attributes and the in-camera rules.

#include "Resource/Entity/Logical/CameraElement.h"

#include <algorithm>

#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/Entity/Logical/SharedRecordCache.h"
#include "Resource/Entity/Physical/Device/Device.h"
#include "Resource/Entity/Physical/Servers/StorageServer.h"
#include "Resource/ServerManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

// The stream protocols a camera takes.
bool IsKnownProtocolType(Stream::ProtocolType type) {
    switch (static_cast<std::int32_t>(type)) {
        case 0:
        case 1:
        case 2:
        case 5:
            return true;
        default:
            return false;
    }
}

// {"WakeupStatus":<status>}: what the wake-up record tells the plug-ins.
std::string WakeupChangeText(std::int32_t status) {
    Wirelink::CRapidJsonProto document;
    document.set_v("/WakeupStatus", status);
    return document.get_str(Wirelink::CRapidJsonProto::kCompact);
}

// Member by member. A member added to these records must be compared here
// too, or cameras that differ in it would share one record: the sizes below
// stop the build until it is.
struct SameCameraPart {
    static bool SameBody(const BodyAttribute& l, const BodyAttribute& r) {
        return l.vs_age_group == r.vs_age_group && l.vs_gender == r.vs_gender &&
               l.vs_jacket_type == r.vs_jacket_type && l.vs_jacket_color == r.vs_jacket_color &&
               l.vs_trousers_type == r.vs_trousers_type && l.vs_trousers_color == r.vs_trousers_color &&
               l.vs_hair_style == r.vs_hair_style && l.vs_wear_glasses == r.vs_wear_glasses &&
               l.vs_carrying_pack == r.vs_carrying_pack && l.vs_cycling == r.vs_cycling &&
               l.vs_carrying_something == r.vs_carrying_something && l.vs_hat == r.vs_hat &&
               l.vs_direction == r.vs_direction;
    }
    static bool SameFace(const FaceAttribute& l, const FaceAttribute& r) {
        return l.vs_mask == r.vs_mask && l.temperature_state == r.temperature_state &&
               l.vs_age_group == r.vs_age_group && l.vs_gender == r.vs_gender &&
               l.vs_wear_glasses == r.vs_wear_glasses && l.vc_smile == r.vc_smile;
    }
    bool operator()(const CameraAttributeStruct& l, const CameraAttributeStruct& r) const {
        return l.multi_stream_proto == r.multi_stream_proto && l.preview_adaptive_stream == r.preview_adaptive_stream &&
               l.b_support_playback_adaptive_stream == r.b_support_playback_adaptive_stream &&
               l.playback_limit_time == r.playback_limit_time && l.fec_place_type == r.fec_place_type &&
               l.b_fec_place_type_downloaded == r.b_fec_place_type_downloaded &&
               SameBody(l.human_attribute, r.human_attribute) && SameFace(l.face_attribute, r.face_attribute);
    }
};
static_assert(sizeof(BodyAttribute) == 13 * sizeof(std::vector<std::int32_t>), "compare the new member above");
static_assert(sizeof(FaceAttribute) == 6 * sizeof(std::vector<std::int32_t>), "compare the new member above");
static_assert(sizeof(CameraAttributeStruct) == sizeof(BodyAttribute) + sizeof(FaceAttribute) + 24,
              "compare the new member above");

// The camera part of a record, shared with the cameras listed just before
// it when they carry the same one.
std::shared_ptr<const CameraAttributeStruct> SharedCameraPart(const CameraAttributeStruct& part) {
    static thread_local CSharedRecordCache<CameraAttributeStruct, SameCameraPart> cache;
    return cache.Share(part);
}

}  // namespace
}  // namespace details

CCameraElement::CCameraElement(const CameraStruct& record)
    : CElementKind(record.element_attribute, record.device_attribute),
      m_camera(details::SharedCameraPart(record.camera_attribute)) {}

CCameraElement::~CCameraElement() {
    // A notice being delivered still reads this camera: wait for it, and
    // revoke the queued ones, before anything of the camera goes.
    RevokeNotices();
}

CameraObserverParam CCameraElement::NewNotice(std::int32_t state) const {
    CameraObserverParam notice;
    notice.id = GetID();
    notice.workstation_id = GetWorkStationID();
    notice.enumState = static_cast<State>(state);
    return notice;
}

bool CCameraElement::SetNickName(const std::string& name) { return RenameAndTell(name); }

bool CCameraElement::SetProtocolType(const Stream::ProtocolType& type) {
    if (!details::IsKnownProtocolType(type)) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(2, 20, 3));
        return false;
    }
    const bool changed = EditElementAttribute([type](ElementAttributeStruct& attr) {
        if (attr.protocol_type == type) {
            return false;
        }
        attr.protocol_type = type;
        return true;
    });
    if (changed) {
        PostState(CameraObserverStates::PROTOCOL_TYPE_CHANGED);
    }
    return true;
}

bool CCameraElement::SetChannelConnectedStatus(bool online) {
    if (!SetOnlineAndTell(online)) {
        return false;
    }
    if (online) {
        SendDeviceLoginState(true);
    }
    return true;
}

void CCameraElement::SendDeviceLoginState(bool success) {
    PostState(success ? CameraObserverStates::DEVICE_LOGIN_SUCCEEDED : CameraObserverStates::DEVICE_LOGIN_FAILED);
}

void CCameraElement::SetWakeupInfo(const WakeupStatus& status) {
    std::int32_t held = 0;
    const bool changed = EditElementAttribute([&status, &held](ElementAttributeStruct& attr) {
        held = attr.wakeup_state;
        if (held == status.wakeup_state) {
            return false;
        }
        attr.wakeup_state = status.wakeup_state;
        return true;
    });
    const int id = static_cast<int>(GetID());
    INVENTORY_LOG_WEBSOCKET("camera id :%d, raw wakeup_status:%d, tag wakeup_status:%d", id, held, status.wakeup_state);
    if (!changed) {
        return;
    }
    PostState(CameraObserverStates::WAKEUP_STATUS_CHANGED);
    const std::string change = details::WakeupChangeText(status.wakeup_state);
    INVENTORY_LOG_WEBSOCKET("camera id :%d, send tag wakeup_status:%d", id, status.wakeup_state);
    SendRecord(ResourceData::IResourceObserver::OTHER_CHANGE, std::string(), ResourceData::IResourceObserver::ONLINE,
               change);
}

void CCameraElement::SetCameraAbilityChange(const std::vector<unsigned int>& abilities, const unsigned int& ability) {
    const bool holds = std::find(abilities.begin(), abilities.end(), ability) != abilities.end();
    SendRecord(ResourceData::IResourceObserver::ABILITY_LIST_CHANGED, std::string(),
               ResourceData::IResourceObserver::ONLINE, holds ? "1" : "0");
}

bool CCameraElement::SetBasicInfor(const CameraStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    SetNickName(attr.name);
    SetProtocolType(attr.protocol_type);
    if (ModAbility(attr.ability)) {
        SetCameraAbilityChange(attr.ability, kReportedAbility);
        const Wren::Base::CScopedRefptr<CArea> area = GetArea();
        if (area) {
            area->SendCameraElementAbilityChanged(GetID());
        }
    }
    const bool enabled = attr.b_enable;
    EditElementAttribute([enabled](ElementAttributeStruct& held) {
        held.b_enable = enabled;
        return true;
    });
    SetChannelConnectedStatus(attr.b_online);
    ReplaceEncodeDeviceAttribute(record.device_attribute);
    m_camera.Replace(details::SharedCameraPart(record.camera_attribute));
    ReplaceElementAttribute(attr);
    return true;
}

void CCameraElement::SetPreviewPlaybackLoginParam(const std::shared_ptr<CLoginParam>& login, ID storageServer, ID site,
                                                  StorageMediaType media) {
    if (!login) {
        return;
    }
    INVENTORY_LOG_INFO(
        "[CCameraElement::SetPreviewPlaybackLoginParam], resource_id id: %d, workstation_id id: %d,server ip: %s",
        static_cast<int>(storageServer), static_cast<int>(site), login->GetVal_strLoginAddress().c_str());
    constexpr StorageMediaType kDeviceMedia = static_cast<StorageMediaType>(2);
    if (media == kDeviceMedia) {
        const Wren::Base::CScopedRefptr<CDevice> device = FindDevice();
        if (device) {
            device->SetIPModeLoginParam(login);
        }
        return;
    }
    CServerManager::Instance().SetServerLoginParam(login, site, storageServer, media);
}

std::int64_t CCameraElement::GetPlaybackStorageUserID(ID site, ID storageServer) const {
    const Wren::Base::CScopedRefptr<CStorageServer> server =
        CServerManager::Instance().FindStorageServerByID(storageServer, site);
    if (server) {
        return server->GetUserID();
    }
    INVENTORY_LOG_ERROR("can not find the server: %d, %d", static_cast<int>(site), static_cast<int>(storageServer));
    return -1;
}

std::int32_t CCameraElement::GetFECPlaceType() const { return m_camera.Read(&CameraAttributeStruct::fec_place_type); }

bool CCameraElement::IsDownloadFECPlaceType() const {
    return m_camera.Read(&CameraAttributeStruct::b_fec_place_type_downloaded);
}

void CCameraElement::GetWakeupInfo(WakeupStatus& out) const { 
    out.wakeup_state = Attribute(&details::HeldElementAttributeStruct::wakeup_state);
}

std::uint8_t CCameraElement::GetMultiStreamProto() const {
    return m_camera.Read(&CameraAttributeStruct::multi_stream_proto);
}

std::uint8_t CCameraElement::GetPreviewAdaptiveStream() const {
    return m_camera.Read(&CameraAttributeStruct::preview_adaptive_stream);
}

bool CCameraElement::IsSupportPlaybackAdaptiveStream() const {
    return m_camera.Read(&CameraAttributeStruct::b_support_playback_adaptive_stream);
}

std::int32_t CCameraElement::GetPlaybackLimitTime() const {
    return m_camera.Read(&CameraAttributeStruct::playback_limit_time);
}

void CCameraElement::SetPlaybackLimitTime(int limit) {
    m_camera.Edit([limit](CameraAttributeStruct& camera) {
        camera.playback_limit_time = limit;
        return true;
    });
}

void CCameraElement::GetHumanAttributes(std::shared_ptr<CBodyAttribute>& out) const {
    out = std::make_shared<CBodyAttribute>(m_camera.Get()->human_attribute);
}

void CCameraElement::GetFaceAttributes(std::shared_ptr<CFaceAttribute>& out) const {
    out = std::make_shared<CFaceAttribute>(m_camera.Get()->face_attribute);
}

std::vector<unsigned int> CCameraElement::GetRelatedBroadcastChannels() const {
    const auto attr = Attributes();
    const RelatedElementMap& related = attr->RelatedElements();
    const auto found = related.find(comm_method::RESOURCE_OTHER_ELEMENT_1027);
    return found == related.end() ? std::vector<unsigned int>() : found->second;
}

bool CCameraElement::GetQueues(RuleInCameraList& out) const {
    return CInnerCameraManager::Instance().GetQueues(GetID(), out);
}

bool CCameraElement::GetThermalImagerys(RuleInCameraList& out) const {
    return CInnerCameraManager::Instance().GetThermalImagerys(GetID(), out);
}

bool CCameraElement::GetVCARules(RuleInCameraList& out) const { return GetVCARules(out, kDefaultVCARuleKind); }

bool CCameraElement::GetVCARules(RuleInCameraList& out, std::int32_t ruleKind) const {
    return CInnerCameraManager::Instance().GetVCARules(GetID(), out, ruleKind, CInnerCameraManager::kDefaultSubType);
}

bool CCameraElement::GetVCARules(RuleInCameraList& out, VCAEventType ruleKind) const {
    return GetVCARules(out, static_cast<std::int32_t>(ruleKind));
}

}  // namespace Inventory
