// The element notices: the parameter record, their delivery through the
// facade, and observers that call back into the store from their callback.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FacadeFixture.h"

namespace ElementFacadeTest {
namespace {

using Param = CElementManagerObserver::Param;
using States = Inventory::ElementManagerObserverStates;

// --- The parameter record ------------------------------------------------------

TEST(ElementManagerObserverParamTest, DefaultParamHoldsNewRecordWithDefaults) {
    const Param param;
    ASSERT_NE(param.Get(), nullptr);
    EXPECT_EQ(param->GetVal_enumState(), 0);
    EXPECT_EQ(param->GetVal_workstation_id(), INVALID_ID);
    EXPECT_EQ(param->GetVal_element_id(), INVALID_ID);
    EXPECT_EQ(param->GetVal_element_Type(), comm_method::RESOURCE_NONE);
    EXPECT_TRUE(param->GetVal_error_code_() == Wren::Base::Error::ErrorCode());

    // Two default parameters do not share a record.
    const Param other;
    other->SetVal_element_id(7);
    EXPECT_EQ(param->GetVal_element_id(), INVALID_ID);
}

TEST(ElementManagerObserverParamTest, ConstructorsShareOrCopyAsTheyPromise) {
    auto record = std::make_shared<ElementManagerObserverParam>();
    Inventory::CElementManagerObserverParam shared(record);
    shared.SetVal_element_id(5);
    EXPECT_EQ(record->element_id, 5u);  // shares the given record

    Inventory::CElementManagerObserverParam copied(*record);
    copied.SetVal_element_id(6);
    EXPECT_EQ(record->element_id, 5u);  // holds a copy

    auto wrapper = std::make_shared<Inventory::CElementManagerObserverParam>(record);
    const Param handle(wrapper);
    handle->SetVal_workstation_id(3);
    EXPECT_EQ(record->workstation_id, 3u);  // the handle reaches the same record
    EXPECT_EQ(handle.Get(), wrapper);

    const Param fromNull(std::shared_ptr<Inventory::CElementManagerObserverParam>{});
    ASSERT_NE(fromNull.Get(), nullptr);  // never empty
    EXPECT_EQ(fromNull->GetVal_element_id(), INVALID_ID);
}

TEST(ElementManagerObserverParamTest, ErrorValueIsCopiedInAndOut) {
    const Param param;
    Wren::Base::Error::ErrorCode error(1, 20, 2115);
    error.SetCasadingErrorInfo("remote site");
    param->SetVal_error_code_(error);

    Wren::Base::Error::ErrorCode read = param->GetVal_error_code_();
    EXPECT_TRUE(read == error);
    EXPECT_EQ(read.GetCasadingErrorInfo(), "remote site");
    read.SetMainError(99);  // a copy: the record keeps its value
    EXPECT_EQ(param->GetVal_error_code_().GetMainError(), 20);
}

// --- Delivery ----------------------------------------------------------------------

class ElementNoticeTest : public CFacadeTest {
protected:
    // Who was called, in order.
    std::vector<std::string> Observers() const {
        return journal.Select([](const Seen&) { return true; }, [](const Seen& seen) { return seen.observer; });
    }
};

TEST_F(ElementNoticeTest, NoticesReachEveryObserverInQueueAndRegistrationOrder) {
    Observe("first");
    Observe("second");

    Facade().AddToNotifyQueue(Notice(States::CAMERA_ADD, 2, 10));
    Facade().AddToNotifyQueue(Notice(States::OTHER_ELEMENT_ADD, 0, 11, comm_method::RESOURCE_OTHER_ELEMENT_1004));
    Facade().AddToNotifyQueue(Notice(States::CAMERA_DELETE, 2, 10));

    const std::vector<Seen> seen = Settled();
    ASSERT_EQ(seen.size(), 6u);
    const std::vector<std::string> order{"first", "second", "first", "second", "first", "second"};
    const std::vector<ID> elements{10, 10, 11, 11, 10, 10};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].observer, order[i]) << i;
        EXPECT_EQ(seen[i].element, elements[i]) << i;
    }
    EXPECT_EQ(seen[0].state, States::CAMERA_ADD);
    EXPECT_EQ(seen[0].site, 2u);
    EXPECT_EQ(seen[2].state, States::OTHER_ELEMENT_ADD);
    EXPECT_EQ(seen[2].type, comm_method::RESOURCE_OTHER_ELEMENT_1004);
    EXPECT_EQ(seen[4].state, States::CAMERA_DELETE);
}

TEST_F(ElementNoticeTest, ObserverRemovedDuringNoticeIsNotCalledAgain) {
    CRecorder* removed = nullptr;
    bool removedOnce = false;
    Observe("remover", [&](const Param&) {
        if (!removedOnce) {
            removedOnce = true;
            EXPECT_TRUE(Facade().RemoveObserver(removed));
        }
    });
    removed = &Observe("removed");

    Facade().AddToNotifyQueue(Notice(States::DOOR_ADD, 0, 1));
    Facade().AddToNotifyQueue(Notice(States::DOOR_DELETE, 0, 1));

    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(Observers(), (std::vector<std::string>{"remover", "remover"}));
}

TEST_F(ElementNoticeTest, ObserverMayRemoveItselfFromItsCallback) {
    CRecorder* self = nullptr;
    self = &Observe("leaving", [&](const Param&) { EXPECT_TRUE(Facade().RemoveObserver(self)); });
    Observe("staying");

    Facade().AddToNotifyQueue(Notice(States::RADAR_ADD, 0, 1));
    Facade().AddToNotifyQueue(Notice(States::RADAR_DELETE, 0, 1));

    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(Observers(), (std::vector<std::string>{"leaving", "staying", "staying"}));
}

TEST_F(ElementNoticeTest, StoreChangesArriveAsNoticesInTheOrderTheyHappened) {
    Observe("observer");

    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "gate"), true));
    ASSERT_TRUE(Store().CreateDoorElement(DoorRecord(2, "front door"), true));
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(3, "yard", 4), true));
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteCameraElements({1}, changes);

    const std::vector<Seen> seen = Settled();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].state, States::CAMERA_ADD);
    EXPECT_EQ(seen[0].element, 1u);
    EXPECT_EQ(seen[1].state, States::DOOR_ADD);
    EXPECT_EQ(seen[1].element, 2u);
    EXPECT_EQ(seen[2].state, States::CAMERA_ADD);
    EXPECT_EQ(seen[2].element, 3u);
    EXPECT_EQ(seen[2].site, 4u);
    EXPECT_EQ(seen[3].state, States::CAMERA_DELETE);
    EXPECT_EQ(seen[3].element, 1u);
}

// A store notice's parameter lives in the task that carried it; what an
// observer keeps of it (the parameter, a copy of its wrapper, its record)
// must stay valid and keep sharing one record after the loop dropped the task.
TEST_F(ElementNoticeTest, WhatAnObserverKeepsOfAStoreNoticeOutlivesItsDelivery) {
    std::vector<Param> kept;
    std::shared_ptr<ElementManagerObserverParam> keptRecord;
    std::unique_ptr<Inventory::CElementManagerObserverParam> keptWrapper;
    Observe("keeper", [&](const Param& param) {
        kept.push_back(param);
        if (!keptRecord) {
            keptRecord = param->GetDataPtr();
            keptWrapper = std::make_unique<Inventory::CElementManagerObserverParam>(*param);
        }
    });

    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "gate"), true));
    ASSERT_TRUE(Store().CreateDoorElement(DoorRecord(2, "front door"), true));
    ASSERT_EQ(Settled().size(), 2u);
    ASSERT_EQ(kept.size(), 2u);

    EXPECT_EQ(kept[0]->GetVal_enumState(), States::CAMERA_ADD);
    EXPECT_EQ(kept[1]->GetVal_enumState(), States::DOOR_ADD);
    EXPECT_EQ(kept[1]->GetVal_element_id(), 2u);
    EXPECT_NE(kept[0]->GetDataPtr(), kept[1]->GetDataPtr());  // a record per notice

    // The record and the wrapper's copy are the notice's own, and they own it.
    kept.clear();  // the parameter goes; the record and the copy still hold the notice
    ASSERT_NE(keptRecord, nullptr);
    EXPECT_GE(keptRecord.use_count(), 2);
    EXPECT_EQ(keptWrapper->GetDataPtr(), keptRecord);
    keptWrapper->SetVal_element_id(77);
    EXPECT_EQ(keptRecord->element_id, 77u);
    EXPECT_EQ(keptRecord->enumState, States::CAMERA_ADD);
    EXPECT_EQ(keptRecord->element_Type, comm_method::RESOURCE_NONE);
    EXPECT_TRUE(keptRecord->error_code_ == Wren::Base::Error::ErrorCode());
    keptWrapper.reset();
    EXPECT_EQ(keptRecord->element_id, 77u);  // ASan: the record must still be alive
}

// An observer that writes a notice's own record back into it (itself, or a
// copy saved before) leaves the notice free to go once delivered.
TEST_F(ElementNoticeTest, ANoticeGivenItsOwnRecordBackIsStillFreed) {
    std::vector<std::weak_ptr<Inventory::CElementManagerObserverParam>> seen;
    Observe("restorer", [&](const Param& param) {
        seen.push_back(param.Get());
        if (seen.size() == 1) {
            *param = *param;
        } else {
            const Inventory::CElementManagerObserverParam saved(*param);
            *param = saved;
        }
        EXPECT_EQ(param->GetVal_element_id(), seen.size());  // the same record read through it
    });
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "gate"), true));
    ASSERT_TRUE(Store().CreateDoorElement(DoorRecord(2, "front door"), true));
    ASSERT_EQ(Settled().size(), 2u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].expired());
    EXPECT_TRUE(seen[1].expired());
}

// --- Observers calling back into the store ------------------------------------------

// What an observer found when it looked the notice's camera up.
struct Lookup {
    ID element = INVALID_ID;
    bool found = false;
    std::string name;
    std::size_t listed = 0;  // cameras of the notice's site
};

TEST_F(ElementNoticeTest, ObserverFindsAndListsFromItsCallbackThread) {
    InventoryTest::CEventJournal<Lookup> lookups;
    Observe("reader", [&](const Param& param) {
        if (param->GetVal_enumState() != States::CAMERA_ADD) {
            return;
        }
        const ID id = param->GetVal_element_id();
        std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
        Facade().GetAllCameraElements(param->GetVal_workstation_id(), cameras);
        lookups.Add({id, bool(Facade().FindCameraElementByID(id)), Facade().GetElementName(id), cameras.size()});
    });

    // Writers keep the store busy while the observer reads on the
    // notification loop.
    constexpr ID kPerWriter = 40;
    std::vector<std::thread> writers;
    for (ID writer = 0; writer < 2; ++writer) {
        writers.emplace_back([writer] {
            for (ID i = 0; i < kPerWriter; ++i) {
                const ID id = 1 + writer * kPerWriter + i;
                Store().CreateCameraElement(CameraRecord(id, "camera " + std::to_string(id), 1), true);
                Store().CreateDoorElement(DoorRecord(1000 + id, "door " + std::to_string(id)), true);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }

    ASSERT_TRUE(TestSupport::FlushNotifyLoop(std::chrono::seconds(5))) << "an observer's call back into the store blocked";
    const std::vector<Lookup> found = lookups.Events();
    ASSERT_EQ(found.size(), 2 * kPerWriter);
    for (const Lookup& lookup : found) {
        EXPECT_TRUE(lookup.found) << lookup.element;
        EXPECT_EQ(lookup.name, "camera " + std::to_string(lookup.element));
        EXPECT_GE(lookup.listed, 1u);
    }
}

TEST_F(ElementNoticeTest, ObserverReadsWhileAnotherThreadDeletesConcurrently) {
    for (ID id = 1; id <= 30; ++id) {
        ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(id, "camera", 1), false));
    }
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());  // the creation notices are out of the way
    std::atomic<int> delivered{0};
    Observe("reader", [&](const Param& param) {
        ASSERT_EQ(param->GetVal_enumState(), States::CAMERA_DELETE);
        // The camera of a delete notice has left the store already; the
        // lookup must answer (empty), not block.
        EXPECT_FALSE(Facade().FindCameraElementByID(param->GetVal_element_id()));
        std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
        Facade().GetAllCameraElements(1, cameras);
        ++delivered;
    });

    std::thread deleter([] {
        for (ID id = 1; id <= 30; ++id) {
            Inventory::AreaCountChanges changes;
            Store().BatchDeleteCameraElements({id}, changes);
        }
    });
    deleter.join();

    ASSERT_TRUE(TestSupport::FlushNotifyLoop(std::chrono::seconds(5)));
    EXPECT_EQ(delivered.load(), 30);
}

}  // namespace
}  // namespace ElementFacadeTest
