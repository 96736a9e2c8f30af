#pragma once
// CElement: the common base of every logical element of a site (cameras,
// doors, alarm inputs, elevators, radars, other and external-platform
// elements).
//
// It holds the attributes all elements share (its own copy of the downloaded
// ElementAttributeStruct), its view of the encoding device that serves it
// (CEncodeDeviceAttribute), answers questions about its host area through the
// area manager, and decides whether it passes an element filter. The element
// kinds derive from it (see ElementKind.h for the pattern they share).
//
// Construction registers the element's permission codes with the
// work-station manager, and, for an element with a device that the device
// manager does not hold yet, has the device manager hold an invisible
// placeholder for it, so that an element never names a device that is not
// held.
//
// Threads. By contract an element takes no lock and its owners (the element
// store, the update tasks) keep changes to one element from overlapping; but
// other plug-ins read it from their own threads at any time. The attribute
// record is therefore held copy-on-write (ElementGuardedRecord.h): every
// getter reads one consistent snapshot, and a change publishes a new record.
// It is held in a compact form (HeldElementAttribute.h) that reads back as
// the record given.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/ElementFilter.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttribute.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "Resource/Entity/Logical/HeldElementAttribute.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CArea;

// Permission codes with a meaning of their own here.
enum ElementPermission : unsigned int {
    PERMISSION_PREVIEW = 0,  // held also through any stream permission below
    PERMISSION_STREAM_FIRST = 797,
    PERMISSION_STREAM_LAST = 799,
};

class CElement : public Keystone::CEntity, public CEncodeDeviceAttribute, private Wren::Base::CNonThreadSafe {
public:
    CElement(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device);
    ~CElement() override;

    // ---- The attributes (each reads the current record) ---------------------
    comm_method::ResourceType GetElementType() const;
    std::string GetGuid() const;
    std::string GetName() const;
    // The site of the element (0: the central site).
    ID GetWorkStationID() const;
    unsigned int GetChannelNo() const;
    std::int32_t GetChannelType() const;
    unsigned int GetChannelID() const;
    unsigned int GetRemoteChannelID() const;
    unsigned int GetOPCALNo() const;
    Stream::ProtocolType GetProtocolType() const;
    unsigned int GetPictureStorageConfigID() const;
    unsigned int GetChannelPort() const;
    ID GetAreaID() const;
    bool IsOnline() const;
    bool IsEnable() const;
    std::string GetChannelAdress() const;
    void GetRawInfo(std::string& out) const;
    // Replace the argument's contents by the list.
    void GetPermission(std::vector<unsigned int>& out) const;
    void GetAbility(std::vector<unsigned int>& out) const;
    void GetRelatedElements(RelatedElementMap& out) const;
    void GetElementAttributeStruct(ElementAttributeStruct& out) const;

    // The fields the element store files the element under, each record read
    // once, in place (ElementIndexFields.cpp).
    struct IndexFieldsStruct {
        ID site;  // GetWorkStationID()
        ID device;
        comm_method::ResourceType type;
        unsigned int channel_no;
        unsigned int channel_id;
        unsigned int remote_channel_id;
        unsigned int opcal_no;
    };
    IndexFieldsStruct GetIndexFields() const;

    // Moves the element to another host area; nothing is notified.
    void SetHostArea(ID area);

    bool CheckAbility(unsigned int code) const;
    // Whether the user holds the code on the element; preview (0) is also
    // held through any of the stream permissions 797, 798, 799.
    bool HasPermission(unsigned int code) const;

    // Replaces `out` by the related cameras when the record lists any entry
    // for cameras (1001), else leaves it; true when `out` is then not empty.
    bool GetRelatedCamera(std::vector<ID>& out) const;
    bool IsRelatedCamera() const;

    // Takes a new ability list; false, with nothing changed, when it holds the
    // same codes (in any order). A change queues the host area for the next
    // area-update message.
    bool ModAbility(const std::vector<unsigned int>& abilities);

    // ---- The host area -----------------------------------------------------------
    // The host area when the area manager holds it, else an empty reference.
    Wren::Base::CScopedRefptr<CArea> GetArea() const;
    // The host area's name; for an area the area manager does not hold, the
    // name the element store keeps for it ("" when none).
    std::string GetAreaName() const;
    // The host area's parent, or INVALID_ID when the area is not held.
    ID GetAreaParentID() const;
    // The path from the top of the site to the host area, inserted in front
    // of `out`; for an area the area manager does not hold, the area links of
    // the downloaded record (appended; shared briefs in the second form).
    void GetAreaPath(AreaIdNameList& out) const;
    void GetAreaPath(AreaLinkList& out) const;

    // ---- Filters -----------------------------------------------------------------
    // True when the element passes the filter (an empty pointer passes): its
    // abilities, its device's type and access protocol, its permissions and
    // its online state.
    bool CheckMeetFilter(const std::shared_ptr<CFilterElementParam>& filter) const;

protected:
    // The current record, as one consistent snapshot.
    std::shared_ptr<const details::HeldElementAttributeStruct> Attributes() const { return m_attributes.Get(); }
    // One number or flag of the current record, read without a snapshot.
    template <typename Field>
    Field Attribute(Field details::HeldElementAttributeStruct::*field) const {
        return m_attributes.Read(field);
    }
    // A kind's modify replaces the record whole, and registers its permission
    // codes again: the registry forgets every code when another user logs in,
    // and an element the next download modifies is not constructed again.
    void ReplaceElementAttribute(const ElementAttributeStruct& attr);
    // Applies `edit` to a copy and publishes it when `edit` returns true; see
    // ElementGuardedRecord.h (no calls out of the record from `edit`).
    template <typename EditFunction>
    bool EditElementAttribute(EditFunction&& edit) {
        using Held = details::HeldElementAttributeStruct;
        return m_attributes.Update([&edit](const Held& held) {
            ElementAttributeStruct attr = held.Expand();
            return edit(attr) ? Held::Make(attr, &held) : std::shared_ptr<const Held>();
        });
    }
    // A modified record brings a new device key too.
    void ReplaceEncodeDeviceAttribute(const EncodeDeviceAttribute& device) { ReplaceDeviceKey(device); }

private:
    // Holds `held`, made from `attr`.
    CElement(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device,
             std::shared_ptr<const details::HeldElementAttributeStruct> held);
    // Registers the permission codes (as the list `held` shares them) and,
    // when needed, the placeholder device.
    void RegisterWithManagers(const details::HeldElementAttributeStruct& held, const ElementAttributeStruct& attr,
                              const EncodeDeviceAttribute& device) const;

    details::CGuardedRecord<details::HeldElementAttributeStruct> m_attributes;
};

}  // namespace Inventory
