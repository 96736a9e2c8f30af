// The pattern the element kinds share (ElementKind.h), on a kind of the
// tests' own whose rules each test chooses: related cameras with their
// records and log lines, online records with and without related cameras,
// renames with and without the alive check, and where records are filed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ElementCameraFixture.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "support/LogCapture.h"

namespace ElementCameraTest {
namespace {

using Inventory::ElementKindRules;

struct TestKindNotice {
    ID id = INVALID_ID;
    std::int32_t enumState = 0;
    std::string strName;
};

class CTestKindNotice : public Inventory::CWrapperRecord<TestKindNotice> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
};

class CTestKindObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CTestKindNotice>;
    virtual void UpdateTestKindState(const Param& param) = 0;

protected:
    ~CTestKindObserver() = default;
};

// A door-like kind (records of type 1002, 11/12 with related cameras) and an
// alarm-like one (no records, no alive check), differing only in rules.
template <bool kDoorLike>
class CTestKind : public Inventory::CElementKind<CTestKind<kDoorLike>, CTestKindObserver> {
public:
    static constexpr ElementKindRules kRules{
        /*online_state*/ 0,
        /*offline_state*/ 1,
        /*name_state*/ 2,
        /*related_camera_state*/ 3,
        /*rename_needs_alive*/ kDoorLike,
        /*records*/ kDoorLike ? ElementKindRules::Records::kOfKindType : ElementKindRules::Records::kNone,
        /*record_type*/ comm_method::RESOURCE_DOOR,
        /*online_counts_related_cameras*/ kDoorLike};
    static constexpr auto kObserverMethod = &CTestKindObserver::UpdateTestKindState;

    explicit CTestKind(const Inventory::ElementAttributeStruct& attr)
        : Inventory::CElementKind<CTestKind, CTestKindObserver>(attr, Inventory::EncodeDeviceAttribute()) {}
    ~CTestKind() override { this->RevokeNotices(); }

    TestKindNotice NewNotice(std::int32_t state) const {
        TestKindNotice notice;
        notice.id = this->GetID();
        notice.enumState = state;
        return notice;
    }

    bool SetNickName(const std::string& name) { return this->RenameAndTell(name); }
    bool SetOnlineStatus(bool online) { return this->SetOnlineAndTell(online); }
    void SetRelatedCamera(const std::vector<ID>& cameras) { this->SetRelatedCamerasAndTell(cameras); }
};

class CKindRecorder : public CTestKindObserver {
public:
    explicit CKindRecorder(std::vector<std::string>& lines) : m_lines(lines) {}
    void UpdateTestKindState(const Param& param) override {
        m_lines.push_back("notice " + std::to_string(param->GetVal_enumState()) + " " + param->GetVal_strName());
    }

private:
    std::vector<std::string>& m_lines;
};

class CElementKindTest : public CElementCameraTest {
protected:
    template <bool kDoorLike>
    Wren::Base::CScopedRefptr<CTestKind<kDoorLike>> Kind(bool online) {
        Inventory::ElementAttributeStruct attr;
        attr.element_id = 30;
        attr.name = "door";
        attr.b_online = online;
        Wren::Base::CScopedRefptr<CTestKind<kDoorLike>> kind(new CTestKind<kDoorLike>(attr));
        m_observers.push_back(std::make_unique<CKindRecorder>(m_notices));
        kind->AddObserver(m_observers.back().get());
        return kind;
    }

    // The kind's notices once every queued one has arrived (the records are
    // in the fixture's journal).
    std::vector<std::string> Notices() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return m_notices;
    }

    void TearDown() override {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        CElementCameraTest::TearDown();
    }

private:
    std::vector<std::string> m_notices;
    std::vector<std::unique_ptr<CKindRecorder>> m_observers;
};

TEST_F(CElementKindTest, RelatedCamerasSendARecordOnlyWhenTheListBecomesEmptyOrNot) {
    auto door = Kind<true>(true);
    ListenTo(1002, 30);
    InventoryTest::LogCapture capture;

    door->SetRelatedCamera({1, 2});  // became non-empty: 11 while online
    door->SetRelatedCamera({1, 2});  // unchanged: nothing but the log lines
    door->SetRelatedCamera({2, 1});  // another non-empty list: the notice only
    door->SetRelatedCamera({});      // became empty: 1

    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 30 1  11 1001 ", "record 30 1  1 1001 "}));
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice 3 ", "notice 3 ", "notice 3 "}));
    EXPECT_EQ(capture.CountContaining("vcCameras camera id:"), 6u);
}

TEST_F(CElementKindTest, TheOnlineRecordCountsRelatedCamerasWhenTheKindSaysSo) {
    auto door = Kind<true>(true);
    ListenTo(1002, 30);
    EXPECT_TRUE(door->SetOnlineStatus(false));
    door->SetRelatedCamera({4});
    journal.Clear();

    EXPECT_TRUE(door->SetOnlineStatus(true));
    EXPECT_FALSE(door->SetOnlineStatus(true));
    EXPECT_TRUE(door->SetOnlineStatus(false));

    EXPECT_EQ(Settled(), (std::vector<std::string>{"record 30 1  11 1001 ", "record 30 1  12 1001 "}));
}

TEST_F(CElementKindTest, AKindWithoutRecordsRenamesEvenWhenDead) {
    auto alarm = Kind<false>(false);
    ListenTo(1002, 30);
    alarm->MarkNotAlive();

    EXPECT_TRUE(alarm->SetNickName("zone 1"));
    EXPECT_TRUE(alarm->SetOnlineStatus(true));

    EXPECT_TRUE(Settled().empty());
    EXPECT_EQ(Notices(), (std::vector<std::string>{"notice 2 zone 1", "notice 0 "}));
    EXPECT_EQ(alarm->GetName(), "zone 1");
}

TEST_F(CElementKindTest, ADeadKindWithTheAliveCheckRefusesTheRename) {
    auto door = Kind<true>(true);
    door->MarkNotAlive();
    EXPECT_FALSE(door->SetNickName("other"));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 2);
    EXPECT_TRUE(Notices().empty());
}

}  // namespace
}  // namespace ElementCameraTest
