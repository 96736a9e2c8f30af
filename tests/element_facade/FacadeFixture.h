#pragma once
// Fixture, recorders and record builders of the element facade tests and of
// the work-station manager's queries.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Error.h"
#include "support/EventJournal.h"
#include "support/NotifyLoop.h"

namespace ElementFacadeTest {

using Inventory::CElementManager;
using Inventory::CElementManagerObserver;
using Inventory::ElementManagerObserverParam;
using Inventory::ID;
using Inventory::INVALID_ID;
using State = Inventory::CElementManagerObserverParam::State;

// What an observer saw of one notice.
struct Seen {
    std::string observer;
    State state = static_cast<State>(0);
    ID site = INVALID_ID;
    ID element = INVALID_ID;
    comm_method::ResourceType type = comm_method::RESOURCE_NONE;
};

using CJournal = InventoryTest::CEventJournal<Seen>;

// Enters every notice into the journal; `react` (if any) runs after that,
// inside the callback.
class CRecorder : public CElementManagerObserver {
public:
    CRecorder(CJournal& journal, std::string name, std::function<void(const Param&)> react = {})
        : m_journal(journal), m_name(std::move(name)), m_react(std::move(react)) {}

    void UpdateElementManagerState(const Param& param) override {
        m_journal.Add({m_name, param->GetVal_enumState(), param->GetVal_workstation_id(), param->GetVal_element_id(),
                       param->GetVal_element_Type()});
        if (m_react) {
            m_react(param);
        }
    }

private:
    CJournal& m_journal;
    std::string m_name;
    std::function<void(const Param&)> m_react;
};

// A notice as the store builds one.
inline CElementManagerObserver::Param Notice(State state, ID site, ID element,
                                             comm_method::ResourceType type = comm_method::RESOURCE_NONE) {
    return CElementManagerObserver::Param(ElementManagerObserverParam(state, site, element, type));
}

inline Inventory::ElementAttributeStruct Attribute(ID id, const std::string& name, ID area,
                                                   comm_method::ResourceType type) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = id;
    attr.name = name;
    attr.area_id = area;
    attr.element_type = type;
    attr.channel_id = 100 + id;
    attr.channel_no = id;
    return attr;
}

// A camera of `site` numbered `no` in `area` (INVALID_ID: none).
inline Inventory::CameraStruct CameraRecord(ID id, const std::string& name, ID site = 0, ID area = INVALID_ID,
                                            unsigned int no = INVALID_ID) {
    Inventory::CameraStruct record;
    record.element_attribute = Attribute(id, name, area, comm_method::RESOURCE_CAMERA);
    record.element_attribute.channel_no = no == INVALID_ID ? id : no;
    record.device_attribute.workstation_id = site;
    return record;
}

inline Inventory::AlarmInputStruct AlarmInputRecord(ID id, const std::string& name, ID area, ID hostArm) {
    Inventory::AlarmInputStruct record;
    record.element_attribute = Attribute(id, name, area, comm_method::RESOURCE_ALARM_INPUT);
    record.alarm_input_attribute.related_alarm_host_arm = hostArm;
    return record;
}

inline Inventory::DoorStruct DoorRecord(ID id, const std::string& name, ID area = INVALID_ID) {
    Inventory::DoorStruct record;
    record.element_attribute = Attribute(id, name, area, comm_method::RESOURCE_DOOR);
    return record;
}

inline Inventory::AreaStruct AreaRecord(ID id, ID parent, const std::string& name, ID site = 0) {
    Inventory::AreaStruct record;
    record.workstation_id = site;
    record.id = id;
    record.name = name;
    record.guid = "guid-" + std::to_string(id);
    record.parent_id = parent;
    return record;
}

template <typename Kind>
std::vector<ID> IdsOf(const std::vector<Wren::Base::CScopedRefptr<Kind>>& list) {
    std::vector<ID> ids;
    for (const auto& item : list) {
        ids.push_back(item ? item->GetID() : INVALID_ID);
    }
    return ids;
}

// Every test starts with empty stores, no observers and an idle
// notification loop, and leaves them so.
class CFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Store().InitManager();
    }
    void TearDown() override {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        for (const auto& recorder : m_recorders) {
            Facade().RemoveObserver(recorder.get());
        }
        m_recorders.clear();
        Reset();
    }

    static void Reset() {
        Inventory::CAreaManager::Instance().UnInit();
        Inventory::CWorkStationManager::Instance().UninitManager();
        Store().UninitManager();
        Inventory::CDeviceManager::Instance().UninitManager();
        Inventory::CResourceUpdateManager::Instance().UninitManager();
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    static CElementManager& Facade() { return CElementManager::Instance(); }
    static Inventory::CElementManagerInner& Store() { return Inventory::CElementManagerInner::Instance(); }
    static Inventory::CWorkStationManager& Sites() { return Inventory::CWorkStationManager::Instance(); }
    static Inventory::CAreaManager& Areas() { return Inventory::CAreaManager::Instance(); }

    static Inventory::CArea::Ref CreateArea(ID id, ID parent, const std::string& name, ID site = 0) {
        return Areas().CreateArea(AreaRecord(id, parent, name, site), false);
    }

    // A recorder registered with the facade for the rest of the test.
    CRecorder& Observe(const std::string& name, std::function<void(const CElementManagerObserver::Param&)> react = {}) {
        m_recorders.push_back(std::make_shared<CRecorder>(journal, name, std::move(react)));
        EXPECT_TRUE(Facade().AddObserver(m_recorders.back().get()));
        return *m_recorders.back();
    }

    // The journal once every queued notice has arrived.
    std::vector<Seen> Settled() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return journal.Events();
    }

    CJournal journal;

private:
    std::vector<std::shared_ptr<CRecorder>> m_recorders;
};

}  // namespace ElementFacadeTest
