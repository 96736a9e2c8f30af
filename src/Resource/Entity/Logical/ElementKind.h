#pragma once
// CElementKind<Kind, Observer>: what every element kind shares, written once.
//
// A kind (camera, door, alarm input, elevator, radar, other element,
// external-platform element) is an element that other plug-ins observe. It
// derives from this template, which makes it a CElement and observable
// through Observer, and gives it the setters all kinds share: they compare
// with the value held, store, queue a notice for the observers (delivered
// later on the notification loop) and hand a resource-update record to the
// plug-ins registered with CResourceUpdateManager (at once, on the caller's
// thread), in that order.
//
// A kind describes itself with three members:
//
//   class CDoorElement : public CElementKind<CDoorElement, CDoorObserver> {
//       WREN_BASE_POOLED_ALLOCATION(CDoorElement);
//   public:
//       // The notice states and record rules of the kind.
//       static constexpr ElementKindRules kRules{/*online*/ 0, /*offline*/ 1, /*name*/ 2,
//                                                /*related cameras*/ 3, ...};
//       // The observers' notification operation.
//       static constexpr auto kObserverMethod = &CDoorObserver::UpdateDoorState;
//       // Only when its notices carry more than the id (the camera adds
//       // its site): the base's NewNotice fills id and state.
//       CameraObserverParam NewNotice(std::int32_t state) const;
//       // First thing: no notice may reach a kind being destroyed.
//       ~CDoorElement() override { RevokeNotices(); }
//       ...
//   };
//
// Observer::Param is a shared pointer to the kind's notice wrapper, whose
// record has the fields `enumState` and `strName`.
//
// The kind's own setters are then one line each: SetNickName calls
// RenameAndTell, SetOnlineStatus SetOnlineAndTell, SetRelatedCamera
// SetRelatedCamerasAndTell; its other states use PostState / PostNotice and
// SendRecord. Its modify takes the record's cameras with RelatedCamerasOf and
// ends with TakeRecordParts. Its records (ElementKindRules::records) are
// edited through CElement's copy-on-write attribute record, so readers on
// other threads stay safe.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/ResourceSynchronization/ResourceObserver.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"
#include "WrenBase/Observer.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

// How a kind tells its changes.
struct ElementKindRules {
    // A state the kind does not send.
    static constexpr std::int32_t kNoState = -1;

    enum class Records {
        kNone,           // no resource-update records (alarm inputs)
        kOfKindType,     // records filed under record_type
        kOfElementType,  // records filed under the element's own type (other elements)
    };

    std::int32_t online_state;
    std::int32_t offline_state;
    std::int32_t name_state;
    std::int32_t related_camera_state = kNoState;
    // Renaming an element that has left the model fails (last error (20, 2)).
    bool rename_needs_alive = true;
    Records records = Records::kOfKindType;
    comm_method::ResourceType record_type = comm_method::RESOURCE_NONE;
    // The online record says 11/12 instead of 1/2 while the element has
    // related cameras.
    bool online_counts_related_cameras = false;
};

template <typename Kind, typename Observer>
class CElementKind : public CElement, public Wren::Base::CObserverableWrap<Kind, Observer> {
public:
    using ObserverParam = typename Observer::Param;
    using Notice = typename ObserverParam::element_type;
    using NoticeRecord = typename Notice::RecordType;
    using RecordParam = ResourceData::IResourceObserver::Param;

    // Runs on the notification loop: calls every registered observer.
    void NotifyObserversEIT(const ObserverParam& param) { this->Notify(Kind::kObserverMethod, param); }

    // A notice of this element with `state`. A kind whose notices carry more
    // than the element's id declares its own NewNotice, which hides this one.
    NoticeRecord NewNotice(std::int32_t state) const {
        NoticeRecord notice;
        notice.id = GetID();
        notice.enumState = static_cast<decltype(notice.enumState)>(state);
        return notice;
    }

protected:
    CElementKind(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device) : CElement(attr, device) {}
    // The kind's own destructor must call RevokeNotices() first: a notice
    // delivered on the notification loop reaches the kind's
    // NotifyObserversEIT, so it has to finish (and later ones be revoked)
    // before any part of the kind is destroyed.
    ~CElementKind() override = default;

    // ---- The shared setters ---------------------------------------------------

    // SetNickName: false, with last error (20, 2), on an element that has left
    // the model (when the kind checks); true and nothing sent for the same
    // name; else stores it, notices the name state and sends the name record.
    bool RenameAndTell(const std::string& name) {
        if (Kind::kRules.rename_needs_alive && !IsAlive()) {
            Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(20, 2));
            return false;
        }
        const bool changed = EditElementAttribute([&name](ElementAttributeStruct& attr) {
            if (attr.name == name) {
                return false;
            }
            attr.name = name;
            return true;
        });
        if (changed) {
            NoticeRecord notice = Self().NewNotice(Kind::kRules.name_state);
            notice.strName = name;
            PostNotice(notice);
            SendRecord(ResourceData::IResourceObserver::NAME_CHANGED, name, ResourceData::IResourceObserver::ONLINE);
        }
        return true;
    }

    // Stores the online flag; false when it already had that value. Kinds
    // whose online change does more than the shared setter (area counts)
    // build on this.
    bool StoreOnlineFlag(bool online) {
        return EditElementAttribute([online](ElementAttributeStruct& attr) {
            if (attr.b_online == online) {
                return false;
            }
            attr.b_online = online;
            return true;
        });
    }

    // SetOnlineStatus: false and nothing sent when the flag is unchanged; else
    // stores it, notices the online or offline state, sends the online record.
    bool SetOnlineAndTell(bool online) {
        if (!StoreOnlineFlag(online)) {
            return false;
        }
        PostState(online ? Kind::kRules.online_state : Kind::kRules.offline_state);
        SendRecord(ResourceData::IResourceObserver::ONLINE_STATE_CHANGED, std::string(),
                   OnlineStatusNumber(online, Kind::kRules.online_counts_related_cameras && IsRelatedCamera()));
        return true;
    }

    // SetRelatedCamera: a list equal to the held one (same ids, same order)
    // changes and sends nothing; else it is stored, a record goes out when
    // the list became non-empty (11/12) or empty (1/2), and the related-camera
    // state is noticed. Every id of the new list is logged either way.
    void SetRelatedCamerasAndTell(const std::vector<ID>& cameras) {
        bool wasEmpty = true;
        bool online = false;
        const bool changed = EditElementAttribute([&](ElementAttributeStruct& attr) {
            std::vector<unsigned int>& held = attr.related_elements[comm_method::RESOURCE_CAMERA];
            online = attr.b_online;
            if (held == cameras) {
                return false;
            }
            wasEmpty = held.empty();
            held = cameras;
            return true;
        });
        if (changed) {
            if (wasEmpty != cameras.empty()) {
                SendRecord(ResourceData::IResourceObserver::ONLINE_STATE_CHANGED, std::string(),
                           OnlineStatusNumber(online, !cameras.empty()));
            }
            PostState(Kind::kRules.related_camera_state);
        }
        for (const ID camera : cameras) {
            INVENTORY_LOG_INFO("vcCameras camera id:%d", static_cast<int>(camera));
        }
    }

    // ---- Taking a later record ---------------------------------------------------

    // The related cameras a downloaded record lists (its 1001 entry); empty
    // when it lists none.
    static std::vector<ID> RelatedCamerasOf(const ElementAttributeStruct& attr) {
        const auto found = attr.related_elements.find(comm_method::RESOURCE_CAMERA);
        return found == attr.related_elements.end() ? std::vector<ID>() : found->second;
    }

    // The last steps of every kind's modify, once its setters have judged the
    // record against the data still held: the ability list, the device key,
    // the kind's own record (replaceKindRecord()) and the element record,
    // each replaced in this order.
    template <typename ReplaceKindRecord>
    void TakeRecordParts(const ElementAttributeStruct& attr, const EncodeDeviceAttribute& device,
                         ReplaceKindRecord&& replaceKindRecord) {
        ModAbility(attr.ability);
        ReplaceEncodeDeviceAttribute(device);
        replaceKindRecord();
        ReplaceElementAttribute(attr);
    }

    // ---- Notices and records -----------------------------------------------------

    void PostState(std::int32_t state) { PostNotice(Self().NewNotice(state)); }
    void PostNotice(const NoticeRecord& notice) { this->AddToNotifyQueue(std::make_shared<Notice>(notice)); }

    // Hands a record about this element to the registered plug-ins, on this
    // thread; nothing for a kind without records.
    void SendRecord(std::int32_t change, const std::string& name, std::int32_t status,
                    const std::string& otherInfo = std::string()) const {
        if (Kind::kRules.records == ElementKindRules::Records::kNone) {
            return;
        }
        RecordParam record;
        record.id = Wren::Base::StringUtil::T2String(GetID());
        record.enum_state = change;
        record.name = name;
        record.online_state = status;
        record.child_type = comm_method::RESOURCE_CAMERA;
        record.other_change_info = otherInfo;
        const comm_method::ResourceType type = Kind::kRules.records == ElementKindRules::Records::kOfElementType
                                                   ? GetElementType()
                                                   : Kind::kRules.record_type;
        CResourceUpdateManager::Instance().UpdateResourceInfo(record, type);
    }

    static std::int32_t OnlineStatusNumber(bool online, bool withRelatedCameras) {
        using Status = ResourceData::IResourceObserver;
        if (withRelatedCameras) {
            return online ? Status::ONLINE_WITH_RELATED_CAMERA : Status::OFFLINE_WITH_RELATED_CAMERA;
        }
        return online ? Status::ONLINE : Status::OFFLINE;
    }

private:
    const Kind& Self() const { return static_cast<const Kind&>(*this); }
};

}  // namespace Inventory
