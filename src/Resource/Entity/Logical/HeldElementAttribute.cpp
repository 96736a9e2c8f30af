#include "Resource/Entity/Logical/HeldElementAttribute.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace Inventory {
namespace details {

struct HeldElementAttributeStruct::RarePartStruct {
    RelatedElementMap related_elements;
    std::string raw_info;
    std::string channel_address;
};

struct HeldElementAttributeStruct::MadeByMake {
    // Filled in when the block is allocated, before the record is built.
    void** tail;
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

// What Make() asks the allocator for after the control block, and where
// the allocator put it.
struct TailRequestStruct {
    std::size_t size;
    void* tail;
};

// Allocates the shared pointer's control block, the record in it, with the
// room the request asks for after it.
template <typename T>
class CWithTailAllocator {
public:
    using value_type = T;

    explicit CWithTailAllocator(TailRequestStruct* request) noexcept : m_request(request) {}
    template <typename U>
    CWithTailAllocator(const CWithTailAllocator<U>& other) noexcept : m_request(other.Request()) {}

    T* allocate(std::size_t n) {
        const std::size_t head = HeadSize(n);
        char* const block = static_cast<char*>(::operator new(head + m_request->size));
        m_request->tail = block + head;
        return reinterpret_cast<T*>(block);
    }
    // Called by the last owner, long after Make(): the request is not read.
    void deallocate(T* block, std::size_t /*n*/) noexcept { ::operator delete(block); }

    TailRequestStruct* Request() const noexcept { return m_request; }
    template <typename U>
    bool operator==(const CWithTailAllocator<U>& other) const noexcept {
        return m_request == other.Request();
    }
    template <typename U>
    bool operator!=(const CWithTailAllocator<U>& other) const noexcept {
        return m_request != other.Request();
    }

private:
    // The control block's bytes, rounded up so that the links after it are
    // aligned.
    static std::size_t HeadSize(std::size_t n) {
        constexpr std::size_t align = alignof(HeldElementAttributeStruct::AreaLink);
        return (n * sizeof(T) + align - 1) / align * align;
    }

    TailRequestStruct* m_request;
};

std::size_t TextSize(const ElementAttributeStruct& attr) {
    return attr.guid.size() + attr.name.size() + attr.area_name.size();
}

}  // namespace

std::shared_ptr<const HeldElementAttributeStruct> HeldElementAttributeStruct::Make(
    const ElementAttributeStruct& attr, const HeldElementAttributeStruct* previous) {
    TailRequestStruct request{attr.area_path.size() * sizeof(AreaLink) + TextSize(attr), nullptr};
    return std::allocate_shared<const HeldElementAttributeStruct>(
        CWithTailAllocator<HeldElementAttributeStruct>(&request), MadeByMake{&request.tail}, attr, previous);
}

HeldElementAttributeStruct::HeldElementAttributeStruct(const MadeByMake& made, const ElementAttributeStruct& attr,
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
      m_path_size(static_cast<std::uint32_t>(attr.area_path.size())),
      m_tail(*made.tail),
      m_ability(HeldCodes(attr.ability, previous ? &previous->m_ability : nullptr, &SharedAbilityCodes)),
      m_permission(HeldCodes(attr.permission, previous ? &previous->m_permission : nullptr, &SharedPermissionCodes)) {
    if (!attr.related_elements.empty() || !attr.raw_info.empty() || !attr.channel_address.empty()) {
        m_rare.reset(new RarePartStruct{attr.related_elements, attr.raw_info, attr.channel_address});
    }
    // Last, as nothing below throws: the destructor, which releases the
    // links, runs only for a record made whole.
    auto* link = static_cast<AreaLink*>(m_tail);
    for (const AreaLink& held : attr.area_path) {
        new (link++) AreaLink(held);
    }
    char* text = reinterpret_cast<char*>(link);
    for (const std::string* part : {&attr.guid, &attr.name, &attr.area_name}) {
        std::memcpy(text, part->data(), part->size());
        text += part->size();
    }
}

HeldElementAttributeStruct::~HeldElementAttributeStruct() {
    auto* links = static_cast<AreaLink*>(m_tail);
    for (std::uint32_t i = 0; i < m_path_size; ++i) {
        links[i].~AreaLink();
    }
}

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
    attr.area_path.assign(Links(), Links() + m_path_size);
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
    const char* text = reinterpret_cast<const char*>(Links() + m_path_size);
    for (int i = 0; i < index; ++i) {
        text += m_lengths[i];
    }
    return text;
}

}  // namespace details
}  // namespace Inventory
