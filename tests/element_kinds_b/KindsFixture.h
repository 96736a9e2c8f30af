#pragma once
// Fixture and recorders of the elevator, radar, external-platform and e-map
// tests.
//
// One journal of text lines receives, in the order they happen, the kinds'
// notices (on the notification loop) and the resource-update records (on
// the sender's thread). A record's callback first flushes the notification
// loop, so the journal order is the order in which notices were queued and
// records sent. The managers are reset as in the camera tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../element_camera/ElementCameraFixture.h"
#include "Resource/Entity/Logical/EmapElement.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"
#include "support/EventJournal.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"

namespace KindsTest {

using Inventory::ID;
using Inventory::INVALID_ID;
using Lines = std::vector<std::string>;

using CLineJournal = InventoryTest::CEventJournal<std::string>;

inline std::string Num(ID value) { return value == INVALID_ID ? "-" : std::to_string(value); }

// "notice <element> <state> ..." with the fields each kind's notices carry.
inline std::string Describe(const Inventory::CElevatorObserver::Param& p) {
    return "notice " + Num(p->GetVal_id()) + " " + std::to_string(p->GetVal_enumState()) + " name=" +
           p->GetVal_strName() + " floor=" + Num(p->GetVal_floor_id()) +
           " lock=" + std::to_string(p->GetVal_lock_state()) + " policy=" + std::to_string(p->GetVal_policy_state());
}
inline std::string Describe(const Inventory::CRadarObserver::Param& p) {
    return "notice " + Num(p->GetVal_id()) + " " + std::to_string(p->GetVal_enumState()) + " name=" +
           p->GetVal_strName() + " zone=" + Num(p->GetVal_zone_id_());
}
inline std::string Describe(const Inventory::CThirdPartyElementObserver::Param& p) {
    return "notice " + Num(p->GetVal_id()) + " " + std::to_string(p->GetVal_enumState()) + " name=" +
           p->GetVal_strName();
}
inline std::string Describe(const Inventory::CEmapElementObserver::Param& p) {
    return "notice " + Num(p->GetVal_element_id()) + " " + std::to_string(p->GetVal_enumState()) +
           " error=" + std::to_string(p->GetVal_error_code_().GetMainError());
}

class CElevatorRecorder : public Inventory::CElevatorObserver {
public:
    explicit CElevatorRecorder(CLineJournal& journal) : m_journal(journal) {}
    void UpdateElevatorState(const Param& param) override { m_journal.Add(Describe(param)); }

private:
    CLineJournal& m_journal;
};

class CRadarRecorder : public Inventory::CRadarObserver {
public:
    explicit CRadarRecorder(CLineJournal& journal) : m_journal(journal) {}
    void UpdateRadarState(const Param& param) override { m_journal.Add(Describe(param)); }

private:
    CLineJournal& m_journal;
};

class CThirdPartyRecorder : public Inventory::CThirdPartyElementObserver {
public:
    explicit CThirdPartyRecorder(CLineJournal& journal) : m_journal(journal) {}
    void UpdateThirdPartyElementState(const Param& param) override { m_journal.Add(Describe(param)); }

private:
    CLineJournal& m_journal;
};

class CEmapRecorder : public Inventory::CEmapElementObserver {
public:
    explicit CEmapRecorder(CLineJournal& journal) : m_journal(journal) {}
    void UpdateEmapElementState(const Param& param) override { m_journal.Add(Describe(param)); }

private:
    CLineJournal& m_journal;
};

// "record <id> <enum_state> <name> <status> <child_type>".
inline std::string RecordLine(const InventoryTest::ResourceRecord& r) {
    return "record " + r.id + " " + std::to_string(r.enum_state) + " " + r.name + " " + std::to_string(r.online_state) +
           " " + std::to_string(r.child_type) + r.other_change_info;
}

template <typename Recorder>
struct RecorderOf;
template <>
struct RecorderOf<Inventory::CElevatorElement> {
    using type = CElevatorRecorder;
};
template <>
struct RecorderOf<Inventory::CRadarElement> {
    using type = CRadarRecorder;
};
template <>
struct RecorderOf<Inventory::CThirdPartyElement> {
    using type = CThirdPartyRecorder;
};
template <>
struct RecorderOf<Inventory::CEmapElement> {
    using type = CEmapRecorder;
};

// One step of a table: what is done, and the journal lines it produces.
struct Step {
    std::string what;
    std::function<void()> action;
    Lines expected;
};

class CKindsTest : public ElementCameraTest::CElementCameraTest {
protected:
    void TearDown() override {
        m_attached.DetachAll();
        CElementCameraTest::TearDown();
    }

    // A kind object whose notices, and the records filed under `recordType`
    // (none for 0), go to the journal.
    template <typename Kind, typename Record>
    Wren::Base::CScopedRefptr<Kind> Watched(const Record& record, int recordType) {
        Wren::Base::CScopedRefptr<Kind> kind(new Kind(record));
        m_attached.Attach(kind, std::make_shared<typename RecorderOf<Kind>::type>(lines));
        if (recordType != 0) {
            m_records.Listen(recordType, std::to_string(kind->GetID()),
                             [this](const InventoryTest::ResourceRecord& record) { lines.Add(RecordLine(record)); });
        }
        return kind;
    }

    // The journal once every queued notice has arrived; emptied.
    Lines Settled() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return lines.Take();
    }

    void RunSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            step.action();
            EXPECT_EQ(Settled(), step.expected) << step.what;
        }
    }

    CLineJournal lines;

private:
    InventoryTest::CAttachedObservers m_attached;
    InventoryTest::CRecordListeners m_records;
};

// The common part of a record: element `id` named `name`, offline, no area.
inline Inventory::ElementAttributeStruct ElementPart(ID id, const std::string& name,
                                                     comm_method::ResourceType type) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = id;
    attr.name = name;
    attr.element_type = type;
    attr.area_id = INVALID_ID;
    return attr;
}

}  // namespace KindsTest
