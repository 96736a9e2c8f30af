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
    // `previous`, when given, is the record this one replaces: its shared
    // lists are taken again when equal, without asking the shared cache.
    explicit HeldElementAttributeStruct(const ElementAttributeStruct& attr,
                                        const HeldElementAttributeStruct* previous = nullptr);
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

    const AreaLinkList& AreaPath() const { return m_area_path; }

private:
    struct RarePartStruct;

    // The start of text `index` (0 GUID, 1 name, 2 area name).
    const char* Text(int index) const;

    std::uint32_t m_lengths[3];
    AreaLinkList m_area_path;
    std::unique_ptr<char[]> m_text;  // the three texts one after the other; none when all are empty
    SharedCodes m_ability;     // none when empty
    SharedCodes m_permission;  // none when empty
    std::unique_ptr<const RarePartStruct> m_rare;  // none when all its members are empty
};

}  // namespace details
}  // namespace Inventory
