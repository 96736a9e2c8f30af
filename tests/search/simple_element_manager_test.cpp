// The simple element manager's notices and stored lists with a scripted
// server (the lists from the simulated server are in search_http_test.cpp).

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Resource/Entity/Logical/SimpleElementManager.h"
#include "SearchTestSupport.h"
#include "support/NotifyLoop.h"

namespace SearchTest {
namespace {

using Inventory::CSimpleElementManager;
using Inventory::CSimpleElementManagerObserverParam;
using InventoryTest::FakeAnswer;
using InventoryTest::FakeRequestStruct;

// The parts of a notice that the tests compare, copied out as plain numbers so they outlive the
// param.
struct NoticeStruct {
    int state;
    int type;
    int subError;
};

// The fixture is itself the observer and journals what it is told. The manager is a single shared
// instance, so state left by one test must be cleared before the next one looks at its notices.
class SimpleElementManagerTest : public ::testing::Test, public Inventory::CSimpleElementManagerObserver {
protected:
    SimpleElementManagerTest() {
        // The order matters: the worker ends first, then its queued notices are delivered, and
        // then this observer joins. Joining earlier would put notices of the previous test into
        // the journal.
        Manager().UninitManager();
        TestSupport::FlushNotifyLoop();  // notices of earlier searches go to nobody
        Manager().AddObserver(this);
    }
    ~SimpleElementManagerTest() override {
        // The worker must be finished before fake and journal are destroyed, which happens right
        // after this body.
        Manager().UninitManager();
        Manager().RemoveObserver(this);
    }

    void UpdateSimpleElementManagerState(const Param& param) override {
        journal.Add({param->GetVal_state(), param->GetVal_element_type(), param->GetVal_error_code_().GetSubError()});
    }

    static CSimpleElementManager& Manager() { return CSimpleElementManager::Instance(); }

    std::vector<int> TypesAsked() const {
        std::vector<int> types;
        for (const FakeRequestStruct& request : fake->RequestsTo(kElementsPath)) {
            // Each search request names a single type here; stoi would read just the first number
            // of a list.
            types.push_back(std::stoi(BodyText(request.body, "/ElementsRequest/Types")));
        }
        return types;
    }

    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::CEventJournal<NoticeStruct> journal;
};

TEST_F(SimpleElementManagerTest, FailedDoorRequestStopsTheSearchAndNotifiesItsError) {
    fake->On(0, "POST", kElementsPath).Reply(FakeAnswer::Failure(3002));
    ASSERT_TRUE(Manager().SearchSimpleElementByWorkStation({comm_method::RESOURCE_DOOR, comm_method::RESOURCE_ELEVATOR}, 0));
    Manager().UninitManager();  // waits for the worker
    ASSERT_TRUE(journal.WaitForCount(1, kNoticeWait));
    // Lets queued notices through before counting, so that a second one would show up in the
    // journal.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    const std::vector<NoticeStruct> notices = journal.Events();
    ASSERT_EQ(notices.size(), 1u);  // no "finished" notice
    EXPECT_EQ(notices[0].state, CSimpleElementManagerObserverParam::SIMPLE_ELEMENT_SEARCH_FAILED);
    EXPECT_EQ(notices[0].type, comm_method::RESOURCE_DOOR);
    EXPECT_EQ(notices[0].subError, 3002);
    EXPECT_EQ(TypesAsked(), (std::vector<int>{comm_method::RESOURCE_DOOR}));  // the elevators are not asked
}

TEST_F(SimpleElementManagerTest, TypeWithoutListIsStoredEmptyAndTheSearchFinishes) {
    // Cameras are not among the types with a simple list, so no request is sent. The search still
    // finishes, and its notice carries the door type although cameras were asked for.
    ASSERT_TRUE(Manager().SearchSimpleElementByWorkStation({comm_method::RESOURCE_CAMERA}, 0));
    ASSERT_TRUE(journal.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(journal.Events().front().state, CSimpleElementManagerObserverParam::SIMPLE_ELEMENT_SEARCH_FINISHED);
    EXPECT_EQ(journal.Events().front().type, comm_method::RESOURCE_DOOR);
    EXPECT_TRUE(fake->Requests().empty());
    CSimpleElementManager::SimpleElementList list;
    Manager().GetSimpleElements(list, {comm_method::RESOURCE_CAMERA});
    EXPECT_TRUE(list.empty());
}

TEST_F(SimpleElementManagerTest, ElementUpdatedOnlyNotifies) {
    Manager().ElementUpdated(comm_method::RESOURCE_ELEVATOR);
    ASSERT_TRUE(journal.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(journal.Events().front().state, CSimpleElementManagerObserverParam::SIMPLE_ELEMENT_UPDATED);
    EXPECT_EQ(journal.Events().front().type, comm_method::RESOURCE_ELEVATOR);
    EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(SimpleElementManagerTest, NoSiteStartsNothing) {
    EXPECT_FALSE(Manager().SearchSimpleElementByWorkStation({comm_method::RESOURCE_DOOR}, Inventory::INVALID_ID));
    // An absent notice proves something only after the loop has been flushed.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(journal.Events().empty());
    EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(SimpleElementManagerTest, ThreadedSearchesFromSeveralCallersRunOneAfterTheOther) {
    fake->On(0, "POST", kElementsPath).Reply(FakeAnswer::Ok(R"({"ElementList":{"TotalNum":0,"Element":[]}})"));
    std::vector<std::thread> callers;
    // Four callers with two types each must give four finished notices and eight requests, so no
    // search is dropped or merged while another one runs.
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([] {
            Manager().SearchSimpleElementByWorkStation({comm_method::RESOURCE_DOOR, comm_method::RESOURCE_ELEVATOR}, 0);
        });
    }
    CSimpleElementManager::SimpleElementList list;
    // Reads go on while the searches may be storing; their results are not checked, since what
    // they find depends on timing.
    for (int i = 0; i < 50; ++i) {
        Manager().GetSimpleElements(list, {comm_method::RESOURCE_DOOR});
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    ASSERT_TRUE(journal.WaitForCount(4, kNoticeWait));
    for (const NoticeStruct& notice : journal.Events()) {
        EXPECT_EQ(notice.state, CSimpleElementManagerObserverParam::SIMPLE_ELEMENT_SEARCH_FINISHED);
    }
    EXPECT_EQ(TypesAsked().size(), 8u);
}

}  // namespace
}  // namespace SearchTest
