// Readers and writers of the area store on several threads at once; run
// under ThreadSanitizer. Each test must finish: a lock-order inversion would
// hang it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AreaFixture.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"

namespace AreaTest {
namespace {

// Ends the process with a message when a test has not finished in time: a
// deadlocked thread can be neither joined nor reported otherwise.
class CDeadlockWatchdog {
public:
    explicit CDeadlockWatchdog(std::chrono::seconds bound = std::chrono::seconds(60))
        : m_thread([this, bound] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_finished.wait_for(lock, bound, [this] { return m_done; })) {
                  std::fprintf(stderr, "%s: no progress for %lld s, deadlock suspected\n",
                               ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                               static_cast<long long>(bound.count()));
                  std::abort();
              }
          }) {}
    ~CDeadlockWatchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;
};

class AreaConcurrencyTest : public CAreaTest {
protected:
    CDeadlockWatchdog watchdog;

    static std::shared_ptr<Inventory::CFilterAreaParam> DoorFilter() {
        auto filter = std::make_shared<Inventory::CFilterAreaParam>();
        filter->SetVal_vc_types({comm_method::RESOURCE_DOOR});
        return filter;
    }
    // Counting e-maps first asks whether they are downloaded: the download
    // flags are read from inside the filter.
    static std::shared_ptr<Inventory::CFilterAreaParam> MapFilter() {
        auto filter = std::make_shared<Inventory::CFilterAreaParam>();
        filter->SetVal_vc_types({comm_method::RESOURCE_EMAP});
        return filter;
    }
    static void PlaceDoor(ID area) {
        auto info = std::make_shared<Inventory::CCustomResourceInfo>();
        info->SetVal_id(area);
        info->SetVal_area_id({area});
        auto batch = std::make_shared<Inventory::CCustomResourceInArea>();
        batch->SetVal_source_type(comm_method::RESOURCE_DOOR);
        batch->SetVal_resource_data({info});
        Manager().SetCustomResourceInfoInArea(batch);
    }
};

// Creating a root holds the index while it takes the roots lock; a filtered
// root listing must therefore never hold the roots lock while it filters
// (filtering reaches the index).
TEST_F(AreaConcurrencyTest, ThreadCreatingRootsWhileAnotherListsFilteredRoots) {
    constexpr ID kRoots = 400;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (ID id = 1; id <= kRoots; ++id) {
            Manager().CreateArea(AreaRecord(id, INVALID_ID, "root " + std::to_string(id)), true);
            Manager().CreateArea(AreaRecord(id + 10000, id, "child"), true);
            if (id % 3 == 0) {
                PlaceDoor(id + 10000);
            }
        }
        done = true;
    });
    std::size_t listed = 0;
    while (!done) {
        std::vector<CArea::Ref> roots;
        Manager().GetAllNoParentsAreas(roots, DoorFilter(), 0);
        listed = std::max(listed, roots.size());
        std::vector<CArea::Ref> all;
        Manager().GetAllAreas(all, 0);
    }
    writer.join();
    std::vector<CArea::Ref> roots;
    Manager().GetAllNoParentsAreas(roots, DoorFilter(), 0);
    EXPECT_EQ(roots.size(), kRoots / 3);
    EXPECT_LE(listed, roots.size());
}

// Download flags are written for a sub-tree while filtered listings of that
// sub-tree read them and a third thread edits its children.
TEST_F(AreaConcurrencyTest, ConcurrentFlagsListingsAndEditsOfOneSubTree) {
    Create(1, INVALID_ID, "top");
    for (ID id = 2; id < 40; ++id) {
        Create(id, 1, "child");
    }
    std::atomic<bool> stop{false};
    std::thread flags([&] {
        while (!stop) {
            Manager().SetSiteResourceDown(0, 1, comm_method::RESOURCE_EMAP, true);
            Manager().GetSiteResourceIsDown(0, 5, comm_method::RESOURCE_EMAP, true);
        }
    });
    std::thread lister([&] {
        CArea::Ref top = Manager().FindAreaByID(1);
        while (!stop) {
            std::vector<CArea::Ref> out;
            top->GetAllChildAreas(out, true, MapFilter());
            top->FilterEmptyArea(MapFilter());
        }
    });
    for (int round = 0; round < 200; ++round) {
        const ID id = 100 + static_cast<ID>(round);
        Manager().CreateArea(AreaRecord(id, 1, "new"), true);
        Manager().ModifyArea(AreaRecord(id, 2, "moved"));
        Manager().DeleteArea(id);
    }
    stop = true;
    flags.join();
    lister.join();
    EXPECT_EQ(Manager().GetAreaTotalNum(0), 39u);
}

// Renames, moves and name lookups race; the name directory ends in step.
TEST_F(AreaConcurrencyTest, ConcurrentRenamesAndNameLookups) {
    Create(1, INVALID_ID, "top");
    Create(2, 1, "a");
    Create(3, 1, "b");
    std::atomic<bool> stop{false};
    std::thread finder([&] {
        while (!stop) {
            Manager().FindAreaByName("a", 0);
            Manager().FindAreaByName("renamed", 0);
            Manager().GetAreaTotalNum(0);
            std::string message;
            Manager().GetAreaSendMsg(message, {1010});
        }
    });
    std::thread renamer([&] {
        for (int i = 0; i < 300; ++i) {
            Manager().FindAreaByID(2)->SetName(i % 2 == 0 ? "renamed" : "a");
        }
    });
    for (int i = 0; i < 300; ++i) {
        Manager().ModifyArea(AreaRecord(3, i % 2 == 0 ? 2 : 1, "b"));
    }
    renamer.join();
    stop = true;
    finder.join();
    EXPECT_EQ(Manager().FindAreaByName("a", 0)->GetID(), 2u);
    EXPECT_FALSE(Manager().FindAreaByName("renamed", 0));
    EXPECT_EQ(Manager().FindAreaByID(3)->GetParentID(), 1u);
}

// Presence tests on another thread, which remember the area they found last,
// never make an area deleted here read as held.
TEST_F(AreaConcurrencyTest, PresenceTestsBesideDeletionsAnswerEachDeletionAtOnce) {
    Create(1, INVALID_ID, "top");
    std::atomic<bool> stop{false};
    std::thread asker([&] {
        while (!stop) {
            for (ID id = 2; id < 6; ++id) {
                Manager().HoldsArea(id);
            }
        }
    });
    for (int round = 0; round < 300; ++round) {
        const ID id = 2 + static_cast<ID>(round % 4);
        Create(id, 1, "child");
        EXPECT_TRUE(Manager().HoldsArea(id));
        Manager().DeleteArea(id);
        EXPECT_FALSE(Manager().HoldsArea(id)) << "round " << round;
    }
    stop = true;
    asker.join();
}

// Which of `parents` hold `child` in their child lists.
std::vector<ID> ParentsListing(ID child, const std::vector<ID>& parents) {
    std::vector<ID> holders;
    for (ID parent : parents) {
        std::vector<CArea::Ref> children;
        CAreaManager::Instance().FindAreaByID(parent)->GetAllChildAreas(children, false);
        for (const CArea::Ref& area : children) {
            if (area->GetID() == child) {
                holders.push_back(parent);
            }
        }
    }
    return holders;
}

// A change that keeps the parent (a rename) meets a move of the same area:
// whichever wins, the area's parent is the one whose child list holds it.
TEST_F(AreaConcurrencyTest, RenameKeepingTheParentAgainstAMoveOfTheSameArea) {
    Create(1, INVALID_ID, "top");
    Create(2, 1, "left");
    Create(3, 1, "right");
    Create(4, 2, "moving");
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Manager().ModifyArea(AreaRecord(4, 2, "moving")));
        std::atomic<int> ready{0};
        const auto together = [&ready] {
            ++ready;
            while (ready < 2) {
            }
        };
        std::thread mover([&] {
            together();
            Manager().ModifyArea(AreaRecord(4, 3, "moving"));
        });
        together();
        Manager().ModifyArea(AreaRecord(4, 2, "renamed " + std::to_string(round)));
        mover.join();
        const ID parent = Manager().FindAreaByID(4)->GetParentID();
        ASSERT_EQ(ParentsListing(4, {2, 3}), std::vector<ID>{parent});
    }
}

// Field definitions are renamed on one thread while another reads the
// fields it was handed, without the area's lock.
TEST_F(AreaConcurrencyTest, FieldRenamesWhileReadersReadTheirCopies) {
    Inventory::AreaStruct record = AreaRecord(1, INVALID_ID, "top");
    Inventory::AreaCustomField field;
    field.id = 5;
    field.name = "first name of the field";
    field.value = "v";
    record.custom_fields = {std::make_shared<Inventory::CAreaCustomField>(field)};
    CArea::Ref area(new CArea(record));
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            std::vector<std::shared_ptr<Inventory::CAreaCustomField>> fields;
            area->GetCustomField(fields);
            const std::string name = fields.at(0)->GetVal_name();
            EXPECT_FALSE(name.empty());
            const Inventory::AreaStruct copy = area->ToStruct();
            EXPECT_FALSE(copy.custom_fields.at(0)->GetVal_name().empty());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        Inventory::AreaCustomField change;
        change.id = 5;
        change.name = (i % 2 == 0 ? "second, longer name of the field " : "third name ") + std::to_string(i);
        change.i_method = 1;
        area->SetCustomField(change);
    }
    stop = true;
    reader.join();
    std::vector<std::shared_ptr<Inventory::CAreaCustomField>> fields;
    area->GetCustomField(fields);
    EXPECT_EQ(fields.at(0)->GetVal_name(), "third name 1999");
}

// A plug-in told synchronously of a new root looks it up at once, on the
// creating thread: no lock of the index may be held while it is told.
class CLookingSite : public ResourceData::IResourceObserver {
public:
    void UpdateResourceInfos(const Param& param) override {
        const ID id = static_cast<ID>(std::stoul(param.child_id));
        found = static_cast<bool>(CAreaManager::Instance().FindAreaByID(id));
        std::vector<CArea::Ref> roots;
        CAreaManager::Instance().GetAllNoParentsAreas(roots, 0);
        listed = roots.size();
    }
    std::string GetObjectName() override { return "looking site"; }
    bool found = false;
    std::size_t listed = 0;
};

TEST_F(AreaConcurrencyTest, SiteObserverMayLookTheNewRootUpFromItsCallback) {
    Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(0));
    CLookingSite site;
    Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(&site, RegistrationText(11000, "0"));
    ASSERT_TRUE(Manager().CreateArea(AreaRecord(7, INVALID_ID, "root"), true));
    EXPECT_TRUE(site.found);
    EXPECT_EQ(site.listed, 1u);
}

}  // namespace
}  // namespace AreaTest

namespace AreaTest {
namespace {

// Told of one area, creates (once) another one and renames the area it was
// told of, from inside its callback, as a plug-in that mirrors the tree does.
class CCreatingObserver : public ResourceData::IResourceObserver {
public:
    CCreatingObserver(Inventory::AreaStruct toCreate, Inventory::AreaStruct toModify)
        : m_toCreate(std::move(toCreate)), m_toModify(std::move(toModify)) {}

    void UpdateResourceInfos(const Param& param) override {
        told.push_back(param.child_id);
        if (m_acted) {
            return;
        }
        m_acted = true;
        created = CAreaManager::Instance().CreateArea(m_toCreate, true);
        modified = CAreaManager::Instance().ModifyArea(m_toModify);
    }
    std::string GetObjectName() override { return "creating observer"; }

    std::vector<std::string> told;  // the child ids of the records, in order
    CArea::Ref created;
    bool modified = false;

private:
    Inventory::AreaStruct m_toCreate;
    Inventory::AreaStruct m_toModify;
    bool m_acted = false;
};

// The records of a creation are sent once the create lock is released: an
// observer may create and change areas from its callback. The records of
// the creation it makes follow, once its callback has returned.
TEST_F(AreaConcurrencyTest, ObserverOfANewAreaMayCreateAndChangeAreasFromItsCallback) {
    struct Case {
        const char* name;
        ID parent;            // of the area created first
        int registeredType;   // who is told of it: the site (11000) or the parent (1010)
        std::string registeredId;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        // The site hears of the new root only; the root's child goes to the root.
        {"NewRootToldToTheSite", INVALID_ID, 11000, "0", {"7"}},
        {"NewChildToldToTheParent", 1, 1010, "1", {"7", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Inventory::CWorkStationManager::Instance().CreateWorkStation(SiteRecord(0));
        ASSERT_TRUE(Create(1, INVALID_ID, "top"));
        const ID secondParent = c.parent == INVALID_ID ? 7 : c.parent;
        CCreatingObserver observer(AreaRecord(8, secondParent, "made by the observer"),
                                   AreaRecord(7, c.parent, "renamed by the observer"));
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(
            &observer, RegistrationText(c.registeredType, c.registeredId));

        ASSERT_TRUE(Manager().CreateArea(AreaRecord(7, c.parent, "first"), true));

        EXPECT_EQ(observer.told, c.told);
        ASSERT_TRUE(observer.created);
        EXPECT_EQ(observer.created->GetParentID(), secondParent);
        EXPECT_TRUE(observer.modified);
        EXPECT_EQ(Manager().FindAreaByID(7)->GetName(), "renamed by the observer");
        Inventory::CResourceUpdateManager::Instance().UninitManager();
    }
}

// Children created on several threads at once: the parent's observers hear
// of them in the order they joined the parent, although nobody is told
// under the create lock.
TEST_F(AreaConcurrencyTest, ChildAddedRecordsKeepTheOrderOfCreation) {
    ASSERT_TRUE(Create(1, INVALID_ID, "parent"));
    ListenTo(1010, "1");
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> creators;
    for (int t = 0; t < kThreads; ++t) {
        creators.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                const ID id = static_cast<ID>(100 + t * kEach + i);
                EXPECT_TRUE(Manager().CreateArea(AreaRecord(id, 1, "child " + std::to_string(id)), true));
            }
        });
    }
    for (std::thread& creator : creators) {
        creator.join();
    }
    std::vector<std::string> told;
    for (const Record& record : journal.Records()) {
        told.push_back(record.child_id);
    }
    std::vector<CArea::Ref> children;
    Manager().FindAreaByID(1)->GetAllChildAreas(children, false);
    std::vector<std::string> joined;
    for (const CArea::Ref& child : children) {
        joined.push_back(std::to_string(child->GetID()));
    }
    EXPECT_EQ(told.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(told, joined);
}

}  // namespace
}  // namespace AreaTest
