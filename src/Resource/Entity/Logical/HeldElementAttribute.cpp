#include "Resource/Entity/Logical/HeldElementAttribute.h"

#include <cstring>
#include <utility>

namespace Inventory {
namespace details {

struct HeldElementAttributeStruct::RarePartStruct {
    RelatedElementMap related_elements;
    std::string raw_info;
    std::string channel_address;
};

namespace {

// A member added to the record must be held here and given back by Expand():
// the size stops the build until it is.
static_assert(sizeof(ElementAttributeStruct) == 5 * sizeof(std::string) + 3 * sizeof(std::vector<unsigned int>) +
                                                    sizeof(RelatedElementMap) + 64,
              "hold the new member");

// The list held for `codes`: the previous record's when equal to it, else
// a shared one (none when empty).
SharedCodes HeldCodes(const CodeList& codes, const SharedCodes* previous, SharedCodes (*share)(const CodeList&)) {
    if (previous && *previous && **previous == codes) {
        return *previous;
    }
    return share(codes);
}

}  // namespace

HeldElementAttributeStruct::HeldElementAttributeStruct(const ElementAttributeStruct& attr,
                                                       const HeldElementAttributeStruct* previous)
    : element_id(attr.element_id),
      area_id(attr.area_id),
      channel_id(attr.channel_id),
      channel_no(attr.channel_no),
      channel_type(attr.channel_type),
      element_type(attr.element_type),
      wakeup_state(attr.wakeup_state),
      opcal_no(attr.opcal_no),
      remote_channel_id(attr.remote_channel_id),
      picture_storage_cfg_id(attr.picture_storage_cfg_id),
      protocol_type(attr.protocol_type),
      channel_port(attr.channel_port),
      b_online(attr.b_online),
      b_enable(attr.b_enable),
      m_lengths{static_cast<std::uint32_t>(attr.guid.size()), static_cast<std::uint32_t>(attr.name.size()),
                static_cast<std::uint32_t>(attr.area_name.size())},
      m_area_path(attr.area_path),
      m_ability(HeldCodes(attr.ability, previous ? &previous->m_ability : nullptr, &SharedAbilityCodes)),
      m_permission(HeldCodes(attr.permission, previous ? &previous->m_permission : nullptr, &SharedPermissionCodes)) {
    const std::size_t total = attr.guid.size() + attr.name.size() + attr.area_name.size();
    if (total != 0) {
        m_text.reset(new char[total]);
        char* out = m_text.get();
        for (const std::string* text : {&attr.guid, &attr.name, &attr.area_name}) {
            std::memcpy(out, text->data(), text->size());
            out += text->size();
        }
    }
    if (!attr.related_elements.empty() || !attr.raw_info.empty() || !attr.channel_address.empty()) {
        m_rare.reset(new RarePartStruct{attr.related_elements, attr.raw_info, attr.channel_address});
    }
}

HeldElementAttributeStruct::~HeldElementAttributeStruct() = default;

ElementAttributeStruct HeldElementAttributeStruct::Expand() const {
    ElementAttributeStruct attr(channel_id, Guid(), Name(), channel_no, channel_type, b_online, element_type);
    attr.element_id = element_id;
    attr.area_id = area_id;
    attr.area_name = AreaName();
    attr.wakeup_state = wakeup_state;
    attr.b_enable = b_enable;
    attr.opcal_no = opcal_no;
    attr.remote_channel_id = remote_channel_id;
    attr.picture_storage_cfg_id = picture_storage_cfg_id;
    attr.protocol_type = protocol_type;
    attr.ability = Ability();
    attr.related_elements = RelatedElements();
    attr.permission = Permission();
    attr.area_path = m_area_path;
    attr.raw_info = RawInfo();
    attr.channel_address = ChannelAddress();
    attr.channel_port = channel_port;
    return attr;
}

const RelatedElementMap& HeldElementAttributeStruct::RelatedElements() const {
    static const RelatedElementMap empty;
    return m_rare ? m_rare->related_elements : empty;
}

const std::string& HeldElementAttributeStruct::RawInfo() const {
    static const std::string empty;
    return m_rare ? m_rare->raw_info : empty;
}

const std::string& HeldElementAttributeStruct::ChannelAddress() const {
    static const std::string empty;
    return m_rare ? m_rare->channel_address : empty;
}

const char* HeldElementAttributeStruct::Text(int index) const {
    if (!m_text) {
        return "";
    }
    const char* text = m_text.get();
    for (int i = 0; i < index; ++i) {
        text += m_lengths[i];
    }
    return text;
}

}  // namespace details
}  // namespace Inventory
