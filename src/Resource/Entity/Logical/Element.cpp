#include "Resource/Entity/Logical/Element.h"

#include <algorithm>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementAbilityFilter.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {
namespace {

// The invisible device an element has held for it until the devices are
// downloaded.
EncodeDeviceStruct PlaceholderDevice(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device) {
    EncodeDeviceStruct placeholder;
    placeholder.id = device.device_id;
    placeholder.site_id = device.workstation_id;
    placeholder.device_class = device.device_class;
    placeholder.access_protocol = device.protocol_type_category;
    placeholder.device_type = device.device_category;
    placeholder.device_sub_type = device.device_sub_category;
    placeholder.ovlink_protocol_version = device.ovlink_protocol_version;
    placeholder.stream_secret_key = device.stream_secret_key;
    placeholder.login_param.strLoginAddress = device.login_address;
    placeholder.name = device.alias;
    placeholder.permission = device.device_permission;
    placeholder.wakeup_status = attr.wakeup_state;
    placeholder.visible = false;
    return placeholder;
}

bool Contains(const std::vector<unsigned int>& codes, unsigned int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Same codes, whatever their order (a list with repeated codes is compared
// by membership, as a set of the stored codes).
bool SameCodes(const std::vector<unsigned int>& stored, const std::vector<unsigned int>& given) {
    return stored.size() == given.size() &&
           std::all_of(given.begin(), given.end(), [&stored](unsigned int code) { return Contains(stored, code); });
}

}  // namespace
}  // namespace details

namespace {
using Held = details::HeldElementAttributeStruct;
}  // namespace

CElement::CElement(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device)
    : CElement(attr, device, details::HeldElementAttributeStruct::Make(attr)) {}

CElement::CElement(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device,
                   std::shared_ptr<const details::HeldElementAttributeStruct> held)
    : Keystone::CEntity(attr.element_id), CEncodeDeviceAttribute(device), m_attributes(held) {
    RegisterWithManagers(*held, attr, device);
}

CElement::~CElement() = default;

void CElement::RegisterWithManagers(const details::HeldElementAttributeStruct& held,
                                    const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device) const {
    // The record shares the list already: the registry takes that one.
    CWorkStationManager::Instance().SetPermission(attr.element_type, attr.element_id, held.SharedPermission());
    if (device.device_id == INVALID_ID) {
        return;
    }
    CDeviceManager& devices = CDeviceManager::Instance();
    if (!devices.HoldsDevice(device.workstation_id, device.device_id)) {
        devices.CreateDevice(details::PlaceholderDevice(attr, device));
    }
}

void CElement::ReplaceElementAttribute(const ElementAttributeStruct& attr) {
    const auto previous = Attributes();
    auto next = details::HeldElementAttributeStruct::Make(attr, previous.get());
    details::SharedCodes permission = next->SharedPermission();
    m_attributes.Replace(std::move(next));
    CWorkStationManager::Instance().SetPermission(attr.element_type, attr.element_id, std::move(permission));
}

comm_method::ResourceType CElement::GetElementType() const { return Attribute(&Held::element_type); }
std::string CElement::GetGuid() const { return Attributes()->Guid(); }
std::string CElement::GetName() const { return Attributes()->Name(); }
ID CElement::GetWorkStationID() const { return GetKeyWorkStationID(); }
unsigned int CElement::GetChannelNo() const { return Attribute(&Held::channel_no); }
std::int32_t CElement::GetChannelType() const { return Attribute(&Held::channel_type); }
unsigned int CElement::GetChannelID() const { return Attribute(&Held::channel_id); }
unsigned int CElement::GetRemoteChannelID() const { return Attribute(&Held::remote_channel_id); }
unsigned int CElement::GetOPCALNo() const { return Attribute(&Held::opcal_no); }
Stream::ProtocolType CElement::GetProtocolType() const { return Attribute(&Held::protocol_type); }
unsigned int CElement::GetPictureStorageConfigID() const { return Attribute(&Held::picture_storage_cfg_id); }
unsigned int CElement::GetChannelPort() const { return Attribute(&Held::channel_port); }
ID CElement::GetAreaID() const { return Attribute(&Held::area_id); }
bool CElement::IsOnline() const { return Attribute(&Held::b_online); }
bool CElement::IsEnable() const { return Attribute(&Held::b_enable); }
std::string CElement::GetChannelAdress() const { return Attributes()->ChannelAddress(); }
void CElement::GetRawInfo(std::string& out) const { out = Attributes()->RawInfo(); }
void CElement::GetPermission(std::vector<unsigned int>& out) const { out = Attributes()->Permission(); }
void CElement::GetAbility(std::vector<unsigned int>& out) const { out = Attributes()->Ability(); }
void CElement::GetRelatedElements(RelatedElementMap& out) const { out = Attributes()->RelatedElements(); }
void CElement::GetElementAttributeStruct(ElementAttributeStruct& out) const { out = Attributes()->Expand(); }

void CElement::SetHostArea(ID area) {
    EditElementAttribute([area](ElementAttributeStruct& attr) {
        attr.area_id = area;
        return true;
    });
}

bool CElement::CheckAbility(unsigned int code) const { return details::Contains(Attributes()->Ability(), code); }

bool CElement::HasPermission(unsigned int code) const {
    const auto attr = Attributes();
    const std::vector<unsigned int>& permission = attr->Permission();
    if (details::Contains(permission, code)) {
        return true;
    }
    if (code != PERMISSION_PREVIEW) {
        return false;
    }
    return std::any_of(permission.begin(), permission.end(), [](unsigned int held) {
        return held >= PERMISSION_STREAM_FIRST && held <= PERMISSION_STREAM_LAST;
    });
}

bool CElement::GetRelatedCamera(std::vector<ID>& out) const {
    const auto attr = Attributes();
    const RelatedElementMap& related = attr->RelatedElements();
    const auto cameras = related.find(comm_method::RESOURCE_CAMERA);
    if (cameras != related.end()) {
        out = cameras->second;
    }
    return !out.empty();
}

bool CElement::IsRelatedCamera() const {
    std::vector<ID> cameras;
    return GetRelatedCamera(cameras);
}

bool CElement::ModAbility(const std::vector<unsigned int>& abilities) {
    ID hostArea = INVALID_ID;
    const bool changed = EditElementAttribute([&abilities, &hostArea](ElementAttributeStruct& attr) {
        if (details::SameCodes(attr.ability, abilities)) {
            return false;
        }
        attr.ability = abilities;
        hostArea = attr.area_id;
        return true;
    });
    if (changed) {
        CAreaManager::Instance().AddtoAreaSendMsg(hostArea);
    }
    return changed;
}

Wren::Base::CScopedRefptr<CArea> CElement::GetArea() const {
    return CAreaManager::Instance().FindAreaByID(GetAreaID());
}

std::string CElement::GetAreaName() const {
    const Wren::Base::CScopedRefptr<CArea> area = GetArea();
    if (area) {
        return area->GetName();
    }
    std::string name;
    CElementManagerInner::Instance().GetAreaNameByID(GetAreaID(), name);
    return name;
}

ID CElement::GetAreaParentID() const {
    const Wren::Base::CScopedRefptr<CArea> area = GetArea();
    return area ? area->GetParentID() : INVALID_ID;
}

void CElement::GetAreaPath(AreaIdNameList& out) const {
    const auto attr = Attributes();
    const Wren::Base::CScopedRefptr<CArea> area = CAreaManager::Instance().FindAreaByID(attr->area_id);
    if (area) {
        area->GetAreaPath(out);
        return;
    }
    for (const auto& link : attr->AreaPath()) {
        out.emplace_back(link.first, link.second ? link.second->GetAreaName() : std::string());
    }
}

void CElement::GetAreaPath(AreaLinkList& out) const {
    const auto attr = Attributes();
    const Wren::Base::CScopedRefptr<CArea> area = CAreaManager::Instance().FindAreaByID(attr->area_id);
    if (!area) {
        const Held::AreaPathRange path = attr->AreaPath();
        out.assign(path.begin(), path.end());
        return;
    }
    area->GetAreaPath(out);
}

bool CElement::CheckMeetFilter(const std::shared_ptr<CFilterElementParam>& filter) const {
    if (!filter) {
        return true;
    }
    const FilterElementParam param = *filter->GetDataPtr();
    if (param.vc_ability.empty() && param.custom_ability_set.empty() && param.device_types.empty() &&
        param.protocal_type.empty() && param.vc_permission.empty() && param.online_element == FILTER_ONLINE_BOTH) {
        return true;
    }
    const auto attr = Attributes();
    if ((param.online_element == FILTER_ONLINE_OFFLINE_ONLY && attr->b_online) ||
        (param.online_element == FILTER_ONLINE_ONLINE_ONLY && !attr->b_online)) {
        return false;
    }
    if (!details::AbilityFilter(param, attr->Ability())) {
        return false;
    }
    if (!param.device_types.empty()) {
        const comm_method::ResourceType deviceType = GetDeviceType();
        if (std::find(param.device_types.begin(), param.device_types.end(), deviceType) == param.device_types.end()) {
            return false;
        }
    }
    if (!param.protocal_type.empty()) {
        const Device::AccessProtocol protocol = GetAccessProtocol();
        if (std::find(param.protocal_type.begin(), param.protocal_type.end(), protocol) == param.protocal_type.end()) {
            return false;
        }
    }
    return param.vc_permission.empty() || std::any_of(param.vc_permission.begin(), param.vc_permission.end(),
                                                      [this](unsigned int code) { return HasPermission(code); });
}

}  // namespace Inventory
