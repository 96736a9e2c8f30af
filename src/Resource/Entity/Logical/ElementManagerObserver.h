#pragma once
// The notices of the element store and the interface through which the other
// plug-ins receive them (on the notification loop, from CElementManager).

#include <cstdint>
#include <memory>
#include <utility>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// What an element notice reports. The numbers are part of the interface with
// the other plug-ins; 0 to 2 are never sent. Alarm inputs send no notice, and
// modified radars and external-platform elements send none either.
struct ElementManagerObserverStates {
    enum State : std::int32_t {
        CAMERA_DELETE = 3,
        OTHER_ELEMENT_ADD = 4,       // element_Type: the element's type
        OTHER_ELEMENT_DELETE = 5,    // element_Type: the element's type
        OTHER_ELEMENT_MODIFY = 6,    // element_Type: the element's type
        DOOR_ADD = 7,
        DOOR_DELETE = 8,
        RADAR_ADD = 9,
        RADAR_DELETE = 10,
        ELEVATOR_ADD = 11,
        ELEVATOR_DELETE = 12,
        EXTERNAL_ELEMENT_ADD = 13,
        EXTERNAL_ELEMENT_DELETE = 14,
        EMAP_ADD = 15,               // element_id: the e-map id
        HOST_EMAP_DELETE = 16,       // an e-map of the central site (site 0)
        DOOR_MODIFY = 17,
        ELEVATOR_MODIFY = 18,
        CAMERA_ADD = 19,             // also a record received again for a held camera
    };
};

// One element notice. A notice fills only the fields its state needs.
struct ElementManagerObserverParam : ElementManagerObserverStates {
    State enumState = static_cast<State>(0);
    ID workstation_id = INVALID_ID;
    ID element_id = INVALID_ID;
    comm_method::ResourceType element_Type = comm_method::RESOURCE_NONE;
    Wren::Base::Error::ErrorCode error_code_;  // not set by the store

    ElementManagerObserverParam() = default;
    ElementManagerObserverParam(State state, ID site, ID element,
                                comm_method::ResourceType type = comm_method::RESOURCE_NONE)
        : enumState(state), workstation_id(site), element_id(element), element_Type(type) {}
};

class CElementManagerObserverParam : public CWrapperRecord<ElementManagerObserverParam>,
                                     public ElementManagerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(element_id)
    INVENTORY_RECORD_FIELD(element_Type)
    INVENTORY_RECORD_FIELD(error_code_)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order. An observer may call CElementManager (finds, lists)
// from inside its callback.
class CElementManagerObserver : public Wren::Base::IBaseObserver {
public:
    // A handle to one notice record; never empty. Copies share the record.
    class Param {
    public:
        // A new record with the defaults (no state, no site, no element).
        Param() : m_param(std::make_shared<CElementManagerObserverParam>()) {}
        // Shares `param`; an empty pointer gets a new default record.
        explicit Param(std::shared_ptr<CElementManagerObserverParam> param)
            : m_param(param ? std::move(param) : std::make_shared<CElementManagerObserverParam>()) {}
        // A new record holding a copy of `record`.
        explicit Param(const ElementManagerObserverParam& record)
            : m_param(std::make_shared<CElementManagerObserverParam>(record)) {}

        CElementManagerObserverParam* operator->() const { return m_param.get(); }
        CElementManagerObserverParam& operator*() const { return *m_param; }
        const std::shared_ptr<CElementManagerObserverParam>& Get() const { return m_param; }

    private:
        std::shared_ptr<CElementManagerObserverParam> m_param;
    };

    virtual void UpdateElementManagerState(const Param& param) = 0;

protected:
    ~CElementManagerObserver() = default;
};

// One element notice made in a single allocation with the task that carries
// it to the notification loop (CObserverableWrap::AddInPlaceToNotifyQueue):
// the record and its wrapper live in the task, and the parameter handed to
// the observers shares the task's ownership (see CWrappedInPlace).
class CElementNoticeInPlace : public CWrappedInPlace<CElementManagerObserverParam> {
public:
    using CWrappedInPlace::CWrappedInPlace;

    // The notice's parameter; `notice` owns the block it lives in.
    static CElementManagerObserver::Param MakeParam(std::shared_ptr<CElementNoticeInPlace> notice) {
        return CElementManagerObserver::Param(Share(std::move(notice)));
    }
};

}  // namespace Inventory
