#pragma once
// The lookup keys of each element kind, as the element store files them.
//
// ElementIndexKeys<Kind> names the kind's key slots and reads an element's
// keys. Every kind starts with the two keys all finds share: the site (for
// the per-site lists) and (site, channel number) (for the finds by number).
// A reader may leave a slot out (the element then has no key there) or file
// several keys in one slot (the floors of an elevator). Readers take the
// element's fields from one snapshot (CElement::GetIndexFields), not one
// record read a getter.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"

namespace Inventory {

// A key as the key tables hash and compare it, without owning its text.
struct ElementKeyView {
    std::array<std::uint32_t, 3> numbers{};
    std::string_view text;  // empty: no text
};

// Up to three numbers and a text, ordered by the numbers, then the text.
// Only the GUID keys of external-platform elements carry a text: it is held
// on its own, so that the many number keys of a large site take a pointer
// for it instead of a whole (empty) string. An empty text is no text.
struct ElementKey {
    std::array<std::uint32_t, 3> numbers{};

    ElementKey() = default;
    explicit ElementKey(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) : numbers{a, b, c} {}
    explicit ElementKey(std::string t)
        : m_text(t.empty() ? nullptr : std::make_unique<const std::string>(std::move(t))) {}

    ElementKey(const ElementKey& other)
        : numbers(other.numbers), m_text(other.m_text ? std::make_unique<const std::string>(*other.m_text) : nullptr) {}
    ElementKey(ElementKey&&) noexcept = default;
    ElementKey& operator=(const ElementKey& other) {
        if (this != &other) {
            *this = ElementKey(other);
        }
        return *this;
    }
    ElementKey& operator=(ElementKey&&) noexcept = default;

    const std::string& Text() const {
        static const std::string kNone;
        return m_text ? *m_text : kNone;
    }
    bool HasText() const { return m_text != nullptr; }
    ElementKeyView View() const { return {numbers, m_text ? std::string_view(*m_text) : std::string_view()}; }
    // Hands the text over (a key table keeps it); the key has none after.
    std::unique_ptr<const std::string> TakeText() { return std::move(m_text); }

    friend bool operator<(const ElementKey& l, const ElementKey& r) {
        if (l.numbers != r.numbers) {
            return l.numbers < r.numbers;
        }
        return l.Text() < r.Text();
    }
    friend bool operator==(const ElementKey& l, const ElementKey& r) {
        return l.numbers == r.numbers && l.Text() == r.Text();
    }

private:
    std::unique_ptr<const std::string> m_text;  // null: no text
};

// One key of an element in one slot.
struct SlotKey {
    std::size_t slot;
    ElementKey key;
    std::uint64_t hash = 0;  // the key table's hash of the key, set by the index once read
};

namespace details {

enum CommonSlot : std::size_t {
    kSlotSite = 0,        // (site)
    kSlotSiteNumber = 1,  // (site, channel number)
    kCommonSlotCount = 2,
};

inline void ReadCommonKeys(const CElement::IndexFieldsStruct& fields, std::vector<SlotKey>& out) {
    out.push_back({kSlotSite, ElementKey(fields.site)});
    out.push_back({kSlotSiteNumber, ElementKey(fields.site, fields.channel_no)});
}

}  // namespace details

template <typename Kind>
struct ElementIndexKeys;

template <>
struct ElementIndexKeys<CCameraElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,  // (site, camera number)
        kPhysics,                                // (physical id), any site
        // (site, remote channel id); a central-site camera is filed under
        // (0, channel id), which is what the central site looks it up by.
        kSiteRemoteChannel,
        kSiteDevice,        // (site, encoding device)
        kSiteDeviceNumber,  // (site, encoding device, camera number)
        kSiteDeviceOpcal,   // (site, encoding device, device-protocol channel number)
        kSlotCount,
    };
    static void Read(const CCameraElement& camera, std::vector<SlotKey>& out) {
        const CElement::IndexFieldsStruct fields = camera.GetIndexFields();
        details::ReadCommonKeys(fields, out);
        const ID site = fields.site;
        const ID device = fields.device;
        out.push_back({kPhysics, ElementKey(fields.channel_id)});  // the physical id
        const unsigned int channel = site == kHostWorkstationID ? fields.channel_id : fields.remote_channel_id;
        out.push_back({kSiteRemoteChannel, ElementKey(site, channel)});
        out.push_back({kSiteDevice, ElementKey(site, device)});
        out.push_back({kSiteDeviceNumber, ElementKey(site, device, fields.channel_no)});  // the camera number
        out.push_back({kSiteDeviceOpcal, ElementKey(site, device, fields.opcal_no)});
    }
};

template <>
struct ElementIndexKeys<CDoorElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,
        kDevice,  // (encoding device), any site
        kSlotCount,
    };
    static void Read(const CDoorElement& door, std::vector<SlotKey>& out) {
        const CElement::IndexFieldsStruct fields = door.GetIndexFields();
        details::ReadCommonKeys(fields, out);
        out.push_back({kDevice, ElementKey(fields.device)});
    }
};

template <>
struct ElementIndexKeys<CAlarmInputElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,
        kPhysics,  // (physical id), any site
        kSlotCount,
    };
    static void Read(const CAlarmInputElement& input, std::vector<SlotKey>& out) {
        const CElement::IndexFieldsStruct fields = input.GetIndexFields();
        details::ReadCommonKeys(fields, out);
        out.push_back({kPhysics, ElementKey(fields.channel_id)});  // the alarm input id
    }
};

template <>
struct ElementIndexKeys<CRadarElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,
        kDevice,  // (encoding device), any site
        kSlotCount,
    };
    static void Read(const CRadarElement& radar, std::vector<SlotKey>& out) {
        const CElement::IndexFieldsStruct fields = radar.GetIndexFields();
        details::ReadCommonKeys(fields, out);
        out.push_back({kDevice, ElementKey(fields.device)});
    }
};

template <>
struct ElementIndexKeys<CElevatorElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,
        kFloor,  // (floor id), one key per floor the elevator holds
        kSlotCount,
    };
    static void Read(const CElevatorElement& elevator, std::vector<SlotKey>& out) {
        details::ReadCommonKeys(elevator.GetIndexFields(), out);
        CElevatorElement::FloorList floors;
        elevator.GetRleatedFloorElements(floors);
        for (const CFloorElement::Ref& floor : floors) {
            if (floor) {
                out.push_back({kFloor, ElementKey(floor->GetFloorElementID())});
            }
        }
    }
};

template <>
struct ElementIndexKeys<CThirdPartyElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,
        kGuid,  // (GUID text), byte for byte
        kSlotCount,
    };
    static void Read(const CThirdPartyElement& element, std::vector<SlotKey>& out) {
        details::ReadCommonKeys(element.GetIndexFields(), out);
        out.push_back({kGuid, ElementKey(element.GetGuid())});
    }
};

template <>
struct ElementIndexKeys<COtherElement> {
    enum Slot : std::size_t {
        kSite = details::kSlotSite,
        kSiteNumber = details::kSlotSiteNumber,
        kType,        // (element type), any site
        kDeviceType,  // (encoding device, element type), any site
        kSlotCount,
    };
    static void Read(const COtherElement& element, std::vector<SlotKey>& out) {
        const CElement::IndexFieldsStruct fields = element.GetIndexFields();
        details::ReadCommonKeys(fields, out);
        const auto type = static_cast<std::uint32_t>(fields.type);
        out.push_back({kType, ElementKey(type)});
        out.push_back({kDeviceType, ElementKey(fields.device, type)});
    }
};

}  // namespace Inventory
