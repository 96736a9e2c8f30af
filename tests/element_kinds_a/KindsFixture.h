#pragma once
// Fixture of the door, alarm input and other element tests, on top of the
// element tests' fixture (ElementCameraFixture.h): its journal takes the
// resource-update records, and the kinds' notices are entered there too, as
// camera-shaped notices carrying the id, the state and the name, so that one
// journal shows notices and records in the order they were queued and sent.
// Alarm input notices also leave a line with their status fields.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "element_camera/ElementCameraFixture.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/OtherElement.h"

namespace ElementKindsTest {

using ElementCameraTest::CJournal;
using Inventory::ID;
using Inventory::INVALID_ID;

// Enters a kind's notice into the journal.
template <typename NoticeRecord>
void Enter(CJournal& journal, const NoticeRecord& notice) {
    Inventory::CameraObserverParam shape;
    shape.id = notice.id;
    shape.enumState = static_cast<Inventory::CameraObserverParam::State>(notice.enumState);
    shape.strName = notice.strName;
    journal.Add({false, {}, std::make_shared<Inventory::CCameraObserverParam>(shape)});
}

class CDoorRecorder : public Inventory::CDoorObserver {
public:
    explicit CDoorRecorder(CJournal& journal) : m_journal(journal) {}
    void UpdateDoorState(const Param& param) override {
        EXPECT_EQ(param->GetVal_no(), INVALID_ID);
        Enter(m_journal, *param->GetDataPtr());
    }

private:
    CJournal& m_journal;
};

class COtherRecorder : public Inventory::COtherElementObserver {
public:
    explicit COtherRecorder(CJournal& journal) : m_journal(journal) {}
    void UpdateOtherElementState(const Param& param) override { Enter(m_journal, *param->GetDataPtr()); }

private:
    CJournal& m_journal;
};

class CAlarmInputRecorder : public Inventory::CAlarmInputObserver {
public:
    explicit CAlarmInputRecorder(CJournal& journal) : m_journal(journal) {}
    void UpdateAlarmInputState(const Param& param) override {
        Enter(m_journal, *param->GetDataPtr());
        std::lock_guard<std::mutex> lock(m_mutex);
        // "<state> <bypass> <fault> <alarm> <arming>"
        m_lines.push_back(std::to_string(param->GetVal_enumState()) + " " +
                          std::to_string(param->GetVal_bypass_status()) + " " +
                          std::to_string(param->GetVal_fault_status()) + " " +
                          std::to_string(param->GetVal_alarm_status()) + " " +
                          std::to_string(param->GetVal_b_arming_enable() ? 1 : 0));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    CJournal& m_journal;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Common attributes of an element of `type` on the central site, served by
// no device.
inline Inventory::ElementAttributeStruct ElementAttribute(ID id, const std::string& name, bool online,
                                                          comm_method::ResourceType type) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = id;
    attr.name = name;
    attr.b_online = online;
    attr.element_type = type;
    attr.channel_id = 100 + id;
    attr.channel_no = id;
    return attr;
}

class CElementKindsTest : public ElementCameraTest::CElementCameraTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        m_attached.DetachAll();
        CElementCameraTest::TearDown();
    }

    // `element` with its notices going to the journal (and the recorder
    // returned), and its records of `recordType` too.
    template <typename Recorder, typename Element>
    Recorder& Watch(const Wren::Base::CScopedRefptr<Element>& element, int recordType) {
        Recorder& recorder = m_attached.Attach(element, std::make_shared<Recorder>(journal));
        ListenTo(recordType, element->GetID());
        return recorder;
    }

private:
    InventoryTest::CAttachedObservers m_attached;
};

}  // namespace ElementKindsTest
