#pragma once
// What the element store does differently per element kind, as one table.
//
// ElementStoreKind<Kind> gives, for each kind but the e-map: its downloaded
// record, how an element is made from it and how a later record updates it,
// the resource type its area messages and counts are filed under, its
// element notices (kNoNotice where it sends none), the last error of a failed
// find by id, and its hand-over to the about-to-delete manager. The store's
// create, modify, find and delete operations are written once over this
// table (ElementManagerInner*.cpp).

#include <cstdint>
#include <map>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/ElementManagerObserver.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

namespace details {

using NoticeState = ElementManagerObserverStates::State;
constexpr std::int32_t kNoNotice = -1;
constexpr std::int32_t kNoMissError = 0;

// Where the site of a modification notice comes from.
enum class NoticeSite { kRecord, kElement };

// The defaults most kinds share.
struct ElementStoreKindDefaults {
    // A find by id of INVALID_ID answers empty without a lookup.
    static constexpr bool kInvalidIdIsEmpty = false;
    static constexpr std::int32_t kMissError = kNoMissError;
    static constexpr std::int32_t kCreateNotice = kNoNotice;
    static constexpr std::int32_t kModifyNotice = kNoNotice;
    static constexpr std::int32_t kDeleteNotice = kNoNotice;
    static constexpr NoticeSite kModifyNoticeSite = NoticeSite::kElement;
    // The notices carry the element's type (other elements).
    static constexpr bool kNoticeCarriesType = false;
    // The deletion looks at the area's e-map relation (cameras).
    static constexpr bool kTracksEmapRelation = false;

    // Called on a deleted element once it left the area buffer, before its
    // area is told.
    template <typename Kind>
    static void OnDeleted(Kind& /*element*/) {}
};

}  // namespace details

template <typename Kind>
struct ElementStoreKind;

template <>
struct ElementStoreKind<CCameraElement> : details::ElementStoreKindDefaults {
    using Record = CameraStruct;
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_CAMERA;
    static constexpr bool kInvalidIdIsEmpty = true;
    // Also when a creation finds the camera held and modifies it.
    static constexpr std::int32_t kCreateNotice = details::NoticeState::CAMERA_ADD;
    static constexpr std::int32_t kDeleteNotice = details::NoticeState::CAMERA_DELETE;
    static constexpr bool kTracksEmapRelation = true;

    static CCameraElement::Ref New(const Record& record) { return CCameraElement::Ref(new CCameraElement(record)); }
    static void Update(CCameraElement& camera, const Record& record) { camera.SetBasicInfor(record); }
    static void HandOver(const std::vector<CCameraElement::Ref>& deleted) {
        CAboutToDeleteManager::Instance().AddAboutToDeleteCameraElements(deleted);
    }
};

template <>
struct ElementStoreKind<CAlarmInputElement> : details::ElementStoreKindDefaults {
    using Record = AlarmInputStruct;
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_ALARM_INPUT;
    static constexpr std::int32_t kMissError = 2116;

    static CAlarmInputElement::Ref New(const Record& record) {
        return CAlarmInputElement::Ref(new CAlarmInputElement(record));
    }
    static void Update(CAlarmInputElement& input, const Record& record) { input.Modify(record); }
    static void HandOver(const std::vector<CAlarmInputElement::Ref>& deleted) {
        CAboutToDeleteManager::Instance().AddAboutToDeleteAlarmInputElements(deleted);
    }
};

template <>
struct ElementStoreKind<CDoorElement> : details::ElementStoreKindDefaults {
    using Record = DoorStruct;
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_DOOR;
    static constexpr std::int32_t kMissError = 2140;
    static constexpr std::int32_t kCreateNotice = details::NoticeState::DOOR_ADD;
    static constexpr std::int32_t kModifyNotice = details::NoticeState::DOOR_MODIFY;
    static constexpr std::int32_t kDeleteNotice = details::NoticeState::DOOR_DELETE;

    static CDoorElement::Ref New(const Record& record) { return CDoorElement::Ref(new CDoorElement(record)); }
    static void Update(CDoorElement& door, const Record& record) { door.SetBasicInfor(record); }
    // The door's own observers hear of the deletion before its area does.
    static void OnDeleted(CDoorElement& door) { door.NotifyDoorDeleteState(); }
    static void HandOver(const std::vector<CDoorElement::Ref>& deleted) {
        CAboutToDeleteManager::Instance().AddAboutToDeleteDoorElements(deleted);
    }
};

template <>
struct ElementStoreKind<CRadarElement> : details::ElementStoreKindDefaults {
    using Record = RadarStruct;
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_RADAR;
    static constexpr bool kInvalidIdIsEmpty = true;
    static constexpr std::int32_t kMissError = 2115;
    static constexpr std::int32_t kCreateNotice = details::NoticeState::RADAR_ADD;
    static constexpr std::int32_t kDeleteNotice = details::NoticeState::RADAR_DELETE;

    static CRadarElement::Ref New(const Record& record) { return CRadarElement::Ref(new CRadarElement(record)); }
    static void Update(CRadarElement& radar, const Record& record) { radar.SetBasicInfor(record); }
    static void HandOver(const std::vector<CRadarElement::Ref>& deleted) {
        CAboutToDeleteManager::Instance().AddAboutToDeleteRadarElements(deleted);
    }
};

template <>
struct ElementStoreKind<CElevatorElement> : details::ElementStoreKindDefaults {
    using Record = ElevatorElementStruct;
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_ELEVATOR;
    static constexpr bool kInvalidIdIsEmpty = true;
    static constexpr std::int32_t kMissError = 2115;
    static constexpr std::int32_t kCreateNotice = details::NoticeState::ELEVATOR_ADD;
    static constexpr std::int32_t kModifyNotice = details::NoticeState::ELEVATOR_MODIFY;
    static constexpr std::int32_t kDeleteNotice = details::NoticeState::ELEVATOR_DELETE;

    static CElevatorElement::Ref New(const Record& record) {
        return CElevatorElement::Ref(new CElevatorElement(record));
    }
    static void Update(CElevatorElement& elevator, const Record& record) { elevator.SetBasicInfor(record); }
    static void HandOver(const std::vector<CElevatorElement::Ref>& deleted) {
        CAboutToDeleteManager::Instance().AddAboutToDeleteElevatorElements(deleted);
    }
};

template <>
struct ElementStoreKind<CThirdPartyElement> : details::ElementStoreKindDefaults {
    using Record = ThirdPartyElementStruct;
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_THIRD_PARTY_ELEMENT;
    static constexpr bool kInvalidIdIsEmpty = true;
    static constexpr std::int32_t kMissError = 2115;
    static constexpr std::int32_t kCreateNotice = details::NoticeState::EXTERNAL_ELEMENT_ADD;
    static constexpr std::int32_t kDeleteNotice = details::NoticeState::EXTERNAL_ELEMENT_DELETE;

    static CThirdPartyElement::Ref New(const Record& record) {
        return CThirdPartyElement::Ref(new CThirdPartyElement(record));
    }
    static void Update(CThirdPartyElement& element, const Record& record) { element.SetBasicInfor(record); }
    static void HandOver(const std::vector<CThirdPartyElement::Ref>& deleted) {
        CAboutToDeleteManager::Instance().AddAboutToDeleteThirdPartyElements(deleted);
    }
};

template <>
struct ElementStoreKind<COtherElement> : details::ElementStoreKindDefaults {
    using Record = OtherElementStruct;
    // Other elements file their area messages and counts under their own type.
    static constexpr comm_method::ResourceType kAreaType = comm_method::RESOURCE_NONE;
    static constexpr std::int32_t kCreateNotice = details::NoticeState::OTHER_ELEMENT_ADD;
    static constexpr std::int32_t kModifyNotice = details::NoticeState::OTHER_ELEMENT_MODIFY;
    static constexpr std::int32_t kDeleteNotice = details::NoticeState::OTHER_ELEMENT_DELETE;
    static constexpr details::NoticeSite kModifyNoticeSite = details::NoticeSite::kRecord;
    static constexpr bool kNoticeCarriesType = true;

    static COtherElement::Ref New(const Record& record) {
        return COtherElement::Ref(new COtherElement(record.device_attribute, record.element_attribute,
                                                    record.other_element_attribute, record.element_attribute.area_id));
    }
    static void Update(COtherElement& element, const Record& record) { element.SetBasicInfor(record); }
    // Each type filed under its own code, so that deleting one type leaves
    // what another type has pending.
    static void HandOver(const std::vector<COtherElement::Ref>& deleted) {
        std::map<comm_method::ResourceType, std::vector<COtherElement::Ref>> byType;
        for (const COtherElement::Ref& element : deleted) {
            byType[element->GetElementType()].push_back(element);
        }
        for (const auto& ofType : byType) {
            CAboutToDeleteManager::Instance().AddAboutToDeleteOtherElements(ofType.first, ofType.second);
        }
    }
};

}  // namespace Inventory
