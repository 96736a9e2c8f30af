#pragma once
// HeldElementAttributeStruct: the form in which an element holds its
// ElementAttributeStruct.
//
// A large site holds one record per element, and most elements leave most of
// the record's lists and texts empty or equal to their neighbours'. So the
// held form keeps the numbers and flags in place, the three texts an element
// nearly always has (GUID, name, host area name) in one packed buffer, the
// code lists (abilities, permissions) as immutable lists shared by the
// elements whose lists are equal, and the members few elements set (related
// elements, raw record, related channel address) in a side part made only
// when one of them is set. Every member reads back as the record it was made
// from (Expand() gives that record again).
//
// Made by Make() in one allocation: the shared pointer's control block, the
// record, then its area path and its texts after it (an element is made per
// listed record, and three allocations a record were a good share of a
// download's).
//
// Immutable once made: the element publishes a new one for every change
// (ElementGuardedRecord.h), so it is read from any thread without a lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/ElementStruct.h"
#include "Resource/Entity/Logical/SharedCodeList.h"

namespace Inventory {
namespace details {

struct HeldElementAttributeStruct {
    using AreaLink = AreaLinkList::value_type;

    // The area path as held: root first.
    struct AreaPathRange {
        const AreaLink* first;
        const AreaLink* last;
        const AreaLink* begin() const { return first; }
        const AreaLink* end() const { return last; }
    };

    // The held form of `attr`. `previous`, when given, is the record this one
    // replaces: its shared lists are taken again when equal, without asking
    // the shared cache.
    static std::shared_ptr<const HeldElementAttributeStruct> Make(const ElementAttributeStruct& attr,
                                                                  const HeldElementAttributeStruct* previous = nullptr);

    // Only Make() constructs one (the area path and the texts go into the
    // room it allocates after the record).
    struct MadeByMake;
    HeldElementAttributeStruct(const MadeByMake& made, const ElementAttributeStruct& attr,
                               const HeldElementAttributeStruct* previous);
    ~HeldElementAttributeStruct();

    HeldElementAttributeStruct(const HeldElementAttributeStruct&) = delete;
    HeldElementAttributeStruct& operator=(const HeldElementAttributeStruct&) = delete;

    // The record this was made from.
    ElementAttributeStruct Expand() const;

    std::string Guid() const { return std::string(Text(0), m_lengths[0]); }
    std::string Name() const { return std::string(Text(1), m_lengths[1]); }
    std::string AreaName() const { return std::string(Text(2), m_lengths[2]); }
    const CodeList& Ability() const { return CodesOf(m_ability); }
    const CodeList& Permission() const { return CodesOf(m_permission); }
    // The permission list as held, to share with the permission table.
    const SharedCodes& SharedPermission() const { return m_permission; }
    const RelatedElementMap& RelatedElements() const;
    const std::string& RawInfo() const;
    const std::string& ChannelAddress() const;

    // The members of ElementAttributeStruct of the same names.
    ID element_id;
    ID area_id;
    unsigned int channel_id;
    unsigned int channel_no;
    std::int32_t channel_type;
    comm_method::ResourceType element_type;
    std::int32_t wakeup_state;
    unsigned int opcal_no;
    unsigned int remote_channel_id;
    unsigned int picture_storage_cfg_id;
    Stream::ProtocolType protocol_type;
    unsigned int channel_port;
    bool b_online;
    bool b_enable;

    AreaPathRange AreaPath() const { return {Links(), Links() + m_path_size}; }

private:
    struct RarePartStruct;

    const AreaLink* Links() const { return reinterpret_cast<const AreaLink*>(m_tail); }
    // The start of text `index` (0 GUID, 1 name, 2 area name).
    const char* Text(int index) const;

    std::uint32_t m_lengths[3];
    std::uint32_t m_path_size;
    // The room after the record: the area path's links, then the three
    // texts one after the other.
    void* m_tail;
    SharedCodes m_ability;     // none when empty
    SharedCodes m_permission;  // none when empty
    std::unique_ptr<const RarePartStruct> m_rare;  // none when all its members are empty
};

}  // namespace details
}  // namespace Inventory
