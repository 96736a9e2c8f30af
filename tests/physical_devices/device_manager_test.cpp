// The device manager: where devices are found, what creating twice does,
// what deleting removes, logs out and announces, the download marks, the
// wake-up notices, the stop, and the store under concurrent use.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "Download/DeviceFactory.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Physical/Device/DeviceIPManager.h"
#include "WrenBase/Error.h"

namespace PhysicalDevicesTest {
namespace {

using Inventory::DeviceManagerObserverStates;

// Fills the process-wide device manager through the fixture's Create, acts on it through
// devices(), then compares what the lookups find with what TakeManagerNotices hands over. Taking
// the notices also empties them, so a case takes them once after its setup to leave just those of
// the step under test. Logouts and releases come later than the call that causes them:
// FlushLoginLoop has to run before logouts are counted, and RunDelayedTasksNow before IsAlive is
// expected to turn false. The factory cases reach the same store through downloaded records, and
// the inventory cases check a separate notifier with its own observer.
inline CDeviceManager& devices() { return CDeviceManager::Instance(); }

using DeviceManagerTest = DeviceModelTest;

// A device is held under its site and its id together. Id 5 is first held at site 3, where
// FindDeviceByID cannot see it; once site 0 has a 5 as well, the two live side by side as distinct
// objects.
TEST_F(DeviceManagerTest, FindingByIdLooksOnlyAtTheCentralSite) {
    Create(Description(5, 3));
    EXPECT_FALSE(devices().FindDeviceByID(5));
    ASSERT_TRUE(devices().FindDeviceBySiteIDAndDevice(3, 5));
    EXPECT_EQ(devices().FindDeviceBySiteIDAndDevice(3, 5)->GetWorkStationID(), 3u);
    EXPECT_FALSE(devices().FindDeviceBySiteIDAndDevice(0, 5));

    Create(Description(5, 0));
    EXPECT_TRUE(devices().FindDeviceByID(5));
    EXPECT_NE(devices().FindDeviceByID(5).get(), devices().FindDeviceBySiteIDAndDevice(3, 5).get());
}

// A second creation with the same site and id changes the held object in place, so references
// taken earlier see the new name. The third description is invisible and is ignored as a whole:
// the name stays "second" and the device stays visible.
TEST_F(DeviceManagerTest, CreatingAgainModifiesTheHeldDeviceUnlessTheDescriptionIsInvisible) {
    const CDevice::Ref first = Create(Description(4, 0, "first"));
    Create(Description(4, 0, "second"));
    Create(Description(4, 0, "placeholder", false));

    const CDevice::Ref held = devices().FindDeviceByID(4);
    EXPECT_EQ(held.get(), first.get());
    EXPECT_EQ(held->GetName(), "second");
    EXPECT_TRUE(held->IsVisible());

    const auto notices = TakeManagerNotices();
    ASSERT_EQ(notices.size(), 1u);  // only the creation
    EXPECT_EQ(notices[0]->GetVal_state(), DeviceManagerObserverStates::DEVICE_ADDED);
    EXPECT_EQ(notices[0]->GetVal_device_id(), 4u);
    // Adding a device concerns no camera, so the camera field carries the value with all bits set
    // instead of an id.
    EXPECT_EQ(notices[0]->GetVal_camera_id(), 0xFFFFFFFFu);
}

TEST_F(DeviceManagerTest, AnInvisibleDeviceIsNeitherAnnouncedNorListed) {
    Create(Description(1));
    Create(Description(2, 0, "", false));
    Create(Description(3, 0, "", true, 2002));
    Create(Description(4, 6));  // remote

    // The vector already holds device 9 when it is passed in. A listing that appended would give
    // 9, 1, 9; the expected 1, 9 shows that the old content is dropped first.
    std::vector<CDevice::Ref> listed{Create(Description(9))};
    devices().GetAllDeviceByType(listed, comm_method::RESOURCE_ENCODE_DEVICE);
    std::vector<ID> ids;
    for (const CDevice::Ref& device : listed) {
        ids.push_back(device->GetID());
    }
    EXPECT_EQ(ids, (std::vector<ID>{1, 9}));

    // Announcing is wider than listing. Device 3 has another category and device 4 belongs to site
    // 6, so neither is listed, yet both are announced. Just the invisible device 2 is missing
    // here.
    std::vector<ID> announced;
    for (const auto& notice : TakeManagerNotices()) {
        announced.push_back(notice->GetVal_device_id());
    }
    EXPECT_EQ(announced, (std::vector<ID>{1, 3, 4, 9}));
}

// Modifying does not create: with id 6 held only at site 2, a change addressed to site 0 leaves
// the remote name alone and adds no central device. The same call takes effect once site 0 holds a
// 6.
TEST_F(DeviceManagerTest, ModifyDeviceReachesOnlyAHeldCentralDevice) {
    Create(Description(6, 2, "remote"));
    devices().ModifyDevice(Description(6, 0, "renamed"));
    EXPECT_EQ(devices().FindDeviceBySiteIDAndDevice(2, 6)->GetName(), "remote");
    EXPECT_FALSE(devices().FindDeviceByID(6));

    Create(Description(6, 0, "central"));
    devices().ModifyDevice(Description(6, 0, "renamed"));
    EXPECT_EQ(devices().FindDeviceByID(6)->GetName(), "renamed");
}

TEST_F(DeviceManagerTest, ABatchDeleteSkipsUnknownIdsAndReleasesTheOthersLoggedOut) {
    const CDevice::Ref kept = Create(Description(1));
    CDevice::Ref gone2 = Create(Description(2, 0, "", true, 2005));
    CDevice::Ref gone3 = Create(Description(3));
    // A user id stands for a login. Device 3 gets one and device 2 does not, so one logout is
    // expected from two deletions.
    gone3->SetUserID(30);
    Inventory::CDeviceIPManager::Instance().AddIP(3, "10.1.1.3");
    Inventory::CDeviceIPManager::Instance().AddNeedLoginID(3);
    TakeManagerNotices();

    devices().BatchDeleteDevice({}, 0);
    // Id 77 is not held and yields neither a notice nor a stop of the batch. The other notices
    // follow the order of the request, 3 before 2, not the order of the ids.
    devices().BatchDeleteDevice({3, 77, 2}, 0);
    ASSERT_TRUE(FlushLoginLoop());

    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_FALSE(devices().FindDeviceByID(2));
    EXPECT_FALSE(devices().FindDeviceByID(3));
    const auto notices = TakeManagerNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetVal_state(), DeviceManagerObserverStates::DEVICE_DELETED);
    EXPECT_EQ(notices[0]->GetVal_device_id(), 3u);
    EXPECT_EQ(notices[1]->GetVal_device_id(), 2u);
    // The notice carries the type of the deleted device, because a receiver can no longer look the
    // device up by its id.
    EXPECT_EQ(notices[1]->GetDeviceType(), static_cast<comm_method::ResourceType>(2005));

    const auto logouts = DevLinkSim::CSimulator::Instance().Logouts();
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].userId, 30);
    // The deletion also clears what the IP manager kept for the id, both the address and the mark
    // that a login is needed. Otherwise a device created later under id 3 would inherit them.
    EXPECT_EQ(Inventory::CDeviceIPManager::Instance().GetIP(3), "");
    EXPECT_FALSE(Inventory::CDeviceIPManager::Instance().IsNeedLoginID(3));

    // Released late: alive until the destroy tasks run.
    EXPECT_TRUE(gone2->IsAlive());
    // The references held by the test do not keep a deleted device alive. Device 1 is referenced
    // in the same way but is still in the store, so it outlasts the delayed tasks.
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(gone2->IsAlive());
    EXPECT_FALSE(gone3->IsAlive());
    EXPECT_TRUE(kept->IsAlive());
}

// Id 1 exists at the central site and at site 4, so the case shows that the site decides what
// goes. Unlike a batch delete this one sends no notice, and a site without devices is accepted
// too.
TEST_F(DeviceManagerTest, DeletingASiteRemovesItsDevicesWithoutNotices) {
    devices().DeleteDeviceBySiteID(4);  // nothing held there
    const CDevice::Ref central = Create(Description(1));
    const CDevice::Ref remote = Create(Description(1, 4));
    Create(Description(2, 4));
    TakeManagerNotices();

    devices().DeleteDeviceBySiteID(4);
    EXPECT_FALSE(devices().FindDeviceBySiteIDAndDevice(4, 1));
    EXPECT_FALSE(devices().FindDeviceBySiteIDAndDevice(4, 2));
    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_TRUE(TakeManagerNotices().empty());
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(remote->IsAlive());
    EXPECT_TRUE(central->IsAlive());
}

TEST_F(DeviceManagerTest, ElementMarksComeFromTheSiteOrTheDevice) {
    // The mark is kept with the device, so setting it for a device that is not held has nowhere to
    // go and returns false. After device 8 exists the same call succeeds, and device 9 still
    // answers false.
    EXPECT_FALSE(devices().SetElementInDeviceDownloadSucc(comm_method::RESOURCE_DOOR, 0, 8));
    Create(Description(8));
    EXPECT_FALSE(devices().IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 8));
    EXPECT_TRUE(devices().SetElementInDeviceDownloadSucc(comm_method::RESOURCE_DOOR, 0, 8));
    EXPECT_TRUE(devices().IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 8));
    EXPECT_FALSE(devices().IsElementInDeviceDownload(comm_method::RESOURCE_DOOR, 0, 9));

    // A mark set for the whole site answers for any device id asked there, even for 9, which the
    // store does not hold.
    Inventory::CAreaManager::Instance().SetSiteResourceDown(0, Inventory::INVALID_ID, comm_method::RESOURCE_RADAR, true);
    EXPECT_TRUE(devices().IsElementInDeviceDownload(comm_method::RESOURCE_RADAR, 0, 9));  // not held
    // The area manager is a singleton, so its site mark is dropped here to keep it from answering
    // in later cases.
    Inventory::CAreaManager::Instance().UnInit();
}

TEST_F(DeviceManagerTest, TheStopLogsOutEmptiesAndForgetsSilently) {
    CDevice::Ref device = Create(Description(3));
    device->SetUserID(5);
    // The mark belongs to one category: setting it for encoders leaves access controllers
    // unmarked. The stop below has to clear it, or an emptied store would still pass for a
    // downloaded one.
    devices().SetDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE);
    EXPECT_TRUE(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
    EXPECT_FALSE(devices().IsDeviceDownload(comm_method::RESOURCE_ACCESS_CONTROLLER));
    TakeManagerNotices();

    devices().UninitManager();
    // The logout of device 3 runs on the login loop, after the stop has returned, so the loop is
    // flushed before logouts are counted.
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_FALSE(devices().FindDeviceByID(3));
    EXPECT_FALSE(devices().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
    EXPECT_EQ(DevLinkSim::CSimulator::Instance().Logouts().size(), 1u);
    EXPECT_TRUE(TakeManagerNotices().empty());

    Create(Description(3));  // the store fills again
    EXPECT_TRUE(devices().FindDeviceByID(3));
}

TEST_F(DeviceManagerTest, WakeUpResultsAreAnnouncedWithTheirError) {
    devices().NotifyWakeUpResult(4, 40, true, Wren::Base::Error::ErrorCode());
    // The flag chooses between the succeeded and the failed state. The third number of the error
    // code is the one GetSubError gives back from the notice.
    devices().NotifyWakeUpResult(4, 41, false, Wren::Base::Error::ErrorCode(1, 20, 4105));
    const auto notices = TakeManagerNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetVal_state(), DeviceManagerObserverStates::DEVICE_WAKEUP_SUCCEEDED);
    EXPECT_EQ(notices[0]->GetVal_camera_id(), 40u);
    EXPECT_EQ(notices[1]->GetVal_state(), DeviceManagerObserverStates::DEVICE_WAKEUP_FAILED);
    EXPECT_EQ(notices[1]->GetVal_device_id(), 4u);
    EXPECT_EQ(notices[1]->GetVal_error_code().GetSubError(), 4105);
}

TEST_F(DeviceManagerTest, WakingTheDeviceOfAnUnknownCameraFails) {
    // The last error is reset first, so the numbers read below must come from this call and not
    // from an earlier failure.
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
    EXPECT_FALSE(devices().AsynWakeUpDevice(123456));
    const Wren::Base::Error::ErrorCode last = Wren::Base::Error::GetLastError();
    EXPECT_EQ(last.GetSubSystemErrorCode(), 2);
    EXPECT_EQ(last.GetMainError(), 20);
    EXPECT_EQ(last.GetSubError(), 2);

    Wren::Base::Error::ErrorCode error;
    // The synchronous form reports the same main and sub error, 20 and 2, through its output
    // argument instead of the last error.
    EXPECT_FALSE(devices().SynWakeUpDevice(123456, error));
    EXPECT_EQ(error.GetMainError(), 20);
    EXPECT_EQ(error.GetSubError(), 2);
}

struct PhysicalStateCase {
    int type;
    bool online;
    int state;  // -1: no notice
};

class PhysicalInventoryTest : public DeviceModelTest, public ::testing::WithParamInterface<PhysicalStateCase> {};

TEST_P(PhysicalInventoryTest, TheTypeAndFlagChooseTheState) {
    // The recorder is local while the inventory is a singleton, so it must be removed before it
    // goes out of scope. The loop is flushed before that, since a notice still waiting would
    // otherwise miss its observer.
    class CRecorder : public InventoryTest::CNoticeRecorder<Inventory::CPhysicalInventoryObserver> {
    public:
        void UpdatePhysicalInventoryState(const Param& param) override { Add(param); }
    } recorder;
    auto& inventory = Inventory::CPhysicalInventory::Instance();
    inventory.AddObserver(&recorder);
    inventory.SetResourceStateChanged(static_cast<Inventory::CPhysicalInventory::PhysicalResourceType>(GetParam().type),
                                      3, 17, GetParam().online);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    inventory.RemoveObserver(&recorder);

    const auto notices = recorder.All();
    // A negative state means that no notice may arrive at all; the return keeps the checks below
    // from reading an empty list.
    if (GetParam().state < 0) {
        EXPECT_TRUE(notices.empty());
        return;
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->GetVal_enumState(), GetParam().state);
    EXPECT_EQ(notices[0]->GetVal_resource_id(), 17u);
    EXPECT_EQ(notices[0]->GetVal_workstation_id(), 3u);
}

// Type 0 gives state 2 when online and 3 when offline, type 1 gives 0 and 1, so the states do not
// follow the order of the types. Type 2 is passed over.
INSTANTIATE_TEST_SUITE_P(States, PhysicalInventoryTest,
                         ::testing::Values(PhysicalStateCase{0, true, 2}, PhysicalStateCase{0, false, 3},
                                           PhysicalStateCase{1, true, 0}, PhysicalStateCase{1, false, 1},
                                           PhysicalStateCase{2, true, -1}));

// What the factory hands on, for records of every method.
class DeviceFactoryTest : public DeviceModelTest {
protected:
    void SetUp() override {
        DeviceModelTest::SetUp();
        // The detection manager outlives a single case, so its state is put back to idle before
        // records are applied.
        Inventory::CDeviceNetworkDetectManager::Instance().SetDetectState(
            Inventory::CDeviceNetworkDetectManager::kIdle);
    }

    // Builds a visible central record and sets the two fields that the factory decides by. Method
    // 0 adds, 1 modifies and 2 deletes; a network value of 3 asks for detection, while the default
    // 1 does not.
    static EncodeDeviceStruct Record(ID id, int method, int connect = 1, int category = 2001) {
        EncodeDeviceStruct d = Description(id, 0, "", true, category);
        d.method = method;
        d.device_network = connect;
        return d;
    }
};

TEST_F(DeviceFactoryTest, RecordsAreAppliedByMethodWithDeletionsAndDetectionsInOneBatch) {
    Create(Description(2, 0, "before"));
    Create(Description(5));
    Create(Description(6));
    TakeManagerNotices();

    Inventory::CmsEncodeDeviceList list;
    list.device_list = {
        Record(1, 0, 3),         // added, detected
        Record(2, 1, 3),         // modified while held, detected
        Record(3, 1, 3),         // modified but not held: nothing
        Record(5, 2),            // deleted
        Record(4, 0, 3, 2002),   // added, not an encoder: not detected
        Record(6, 2),            // deleted
        Record(7, 5),            // unknown method: nothing
        Record(8, 0, 1),         // added, not detected
    };
    // Index 1 is the record of device 2, held as "before". The new name makes the modification
    // visible, as modifying sends no notice.
    list.device_list[1].name = "after";
    EXPECT_TRUE(Inventory::CDeviceFactory::CreateDevicesFromRawData(&list));

    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_EQ(devices().FindDeviceByID(2)->GetName(), "after");
    EXPECT_FALSE(devices().FindDeviceByID(3));
    EXPECT_FALSE(devices().FindDeviceByID(5));
    EXPECT_FALSE(devices().FindDeviceByID(6));
    EXPECT_FALSE(devices().FindDeviceByID(7));
    EXPECT_TRUE(devices().FindDeviceByID(8));
    // Four records carry network value 3, but record 3 is not held and record 4 is no encoder,
    // which leaves 1 and 2.
    EXPECT_EQ(Inventory::CDeviceNetworkDetectManager::Instance().GetNeedDetectDevices(),
              (std::vector<std::uint32_t>{1, 2}));

    // Pairs of state and device id, where 0 is an addition and 1 a deletion. Record 5 stands
    // before 4 and 8 in the list, yet its notice comes after theirs because deletions are
    // collected into one batch.
    std::vector<std::pair<int, ID>> seen;
    for (const auto& notice : TakeManagerNotices()) {
        seen.emplace_back(notice->GetVal_state(), notice->GetVal_device_id());
    }
    // Creations as they come, the deletions after the last record.
    EXPECT_EQ(seen, (std::vector<std::pair<int, ID>>{{0, 1}, {0, 4}, {0, 8}, {1, 5}, {1, 6}}));
    EXPECT_TRUE(Inventory::CDeviceFactory::CreateDevicesFromRawData(nullptr));
}

TEST_F(DeviceFactoryTest, ADetectedDeviceIsHandedToDetectionOnceAcrossDownloads) {
    Inventory::CmsEncodeDeviceList list;
    // Device 1 qualifies twice within the list, as an addition and as a modification, and the list
    // is applied twice. The four chances must still leave a single entry.
    list.device_list = {Record(1, 0, 3), Record(1, 1, 3)};
    Inventory::CDeviceFactory::CreateDevicesFromRawData(&list);
    Inventory::CDeviceFactory::CreateDevicesFromRawData(&list);
    EXPECT_EQ(Inventory::CDeviceNetworkDetectManager::Instance().GetNeedDetectDevices(),
              (std::vector<std::uint32_t>{1}));
}

// Whatever removes a device, the presence test answers for it afresh, also
// right after it was answered for it (the test remembers the last device it
// found held).
TEST_F(DeviceManagerTest, APresenceTestAnswersForARemovalAtOnce) {
    struct RemovalCase {
        const char* name;
        void (*remove)();
    };
    const RemovalCase cases[] = {
        {"batch delete", [] { devices().BatchDeleteDevice({6}, 4); }},
        {"site delete", [] { devices().DeleteDeviceBySiteID(4); }},
        {"stop", [] { devices().UninitManager(); }},
    };
    for (const RemovalCase& removal : cases) {
        Create(Description(6, 4));
        Create(Description(7, 4));
        // Device 6 is asked for last and twice, so it is the remembered one when it is removed.
        // Asking with site and id swapped must fail, which shows that the two are not mixed up.
        EXPECT_TRUE(devices().HoldsDevice(4, 7)) << removal.name;
        EXPECT_TRUE(devices().HoldsDevice(4, 6)) << removal.name;
        EXPECT_TRUE(devices().HoldsDevice(4, 6)) << removal.name;
        EXPECT_FALSE(devices().HoldsDevice(6, 4)) << removal.name;
        removal.remove();
        EXPECT_FALSE(devices().HoldsDevice(4, 6)) << removal.name;
        Create(Description(6, 4));  // and held again
        EXPECT_TRUE(devices().HoldsDevice(4, 6)) << removal.name;
        // Empties the store for the next round, since the batch delete leaves device 7 behind and
        // the new device 6 is held too.
        devices().UninitManager();
        ASSERT_TRUE(FlushLoginLoop());
    }
}

TEST_F(DeviceManagerTest, ConcurrentCreationsLookupsAndDeletionsKeepTheStoreWhole) {
    constexpr int kThreads = 4;
    constexpr ID kIds = 64;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            // The threads spin until the flag is set, so that they start together and overlap as
            // much as possible.
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (ID id = 1; id <= kIds; ++id) {
                EncodeDeviceStruct d = Description(id, 0, "thread " + std::to_string(t));
                d.login_param.strUserPwd = "pw" + std::to_string(t);
                CDeviceManager::Instance().CreateDevice(d);
                CDeviceManager::Instance().HoldsDevice(0, id - 4);  // beside its deletion below
                // Thread 0 may delete this device at the same moment. The reference has to stay
                // usable for the reads and the status change even then.
                if (const CDevice::Ref held = CDeviceManager::Instance().FindDeviceByID(id)) {
                    held->GetName();
                    held->GetLoginParam();
                    held->SetOnlineStatus(t % 2 == 0);
                }
                std::vector<CDevice::Ref> listed;
                CDeviceManager::Instance().GetAllDeviceByType(listed, comm_method::RESOURCE_ENCODE_DEVICE);
                // Thread 0 deletes 4 when it reaches 8, 12 when it reaches 16, and so on up to 60:
                // eight ids in total.
                if (t == 0 && id % 8 == 0) {
                    CDeviceManager::Instance().BatchDeleteDevice({id - 4}, 0);
                }
            }
        });
    }
    go.store(true);
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<CDevice::Ref> listed;
    devices().GetAllDeviceByType(listed, comm_method::RESOURCE_ENCODE_DEVICE);
    // At most 8 of the 64 ids are gone, so at least 56 remain. A slower thread may create a
    // deleted id again, which is why the count is a range and not a fixed number.
    EXPECT_GE(listed.size(), kIds - kIds / 8);
    EXPECT_LE(listed.size(), static_cast<std::size_t>(kIds));
    for (ID id = 1; id <= kIds; ++id) {
        const CDevice::Ref held = devices().FindDeviceByID(id);
        if (held) {
            EXPECT_EQ(held->GetID(), id);
        }
        // The presence test and the lookup must agree for each id, whichever way the race over the
        // deleted ones ended.
        EXPECT_EQ(devices().HoldsDevice(0, id), static_cast<bool>(held)) << id;
    }
}

}  // namespace
}  // namespace PhysicalDevicesTest
