#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/BaseManager.h"
#include "Keystone/BusinessInterfaceSet.h"
#include "Keystone/IInventory.h"
#include "WrenBase/CallJournal.h"

using Wren::Base::CCallJournal;

namespace {

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCallJournal::Instance().Clear();
        CCallJournal::Instance().Enable(true);
    }
    void TearDown() override {
        CCallJournal::Instance().Enable(false);
        CCallJournal::Instance().Clear();
    }
    static std::vector<std::string> Journal() { return CCallJournal::Instance().Entries(); }
};

class CFakeInventory : public Keystone::IInventory {
public:
    explicit CFakeInventory(bool& deleted) : m_deleted(deleted) {}
    ~CFakeInventory() override { m_deleted = true; }

    Keystone::DeviceKeyStruct GetDeviceKeyByCameraElement(std::uint32_t owner, std::uint32_t) override {
        Keystone::DeviceKeyStruct key;
        key.owner_id = owner;
        return key;
    }
    void SetIPModeLoginParam(std::uint32_t&, std::string) override {}
    void InterfaceReservation(std::string, std::string&) override {}

private:
    bool& m_deleted;
};

class CRecordingManager : public Keystone::CBaseManager {
public:
    CRecordingManager() : CBaseManager("CRecordingManager") {}
    bool initResult = true;
    bool uninitResult = false;
    int inits = 0;
    int uninits = 0;

protected:
    bool InitManagerPrivate() override {
        ++inits;
        return initResult;
    }
    bool UninitManagerPrivate() override {
        ++uninits;
        return uninitResult;
    }
};

class CUnnamedManager : public Keystone::CBaseManager {
protected:
    bool InitManagerPrivate() override { return true; }
    bool UninitManagerPrivate() override { return true; }
};

}  // namespace

TEST(DeviceKeyStruct, FieldsInOrderWithAllOnesDefaults) {
    const Keystone::DeviceKeyStruct key;
    EXPECT_EQ(key.owner_id, 0xFFFFFFFFu);
    EXPECT_EQ(key.device_id, 0xFFFFFFFFu);
    EXPECT_EQ(key.reserved, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(key.device_type, 0u);
    EXPECT_LT(offsetof(Keystone::DeviceKeyStruct, owner_id), offsetof(Keystone::DeviceKeyStruct, device_id));
    EXPECT_LT(offsetof(Keystone::DeviceKeyStruct, device_id), offsetof(Keystone::DeviceKeyStruct, reserved));
    EXPECT_LT(offsetof(Keystone::DeviceKeyStruct, reserved), offsetof(Keystone::DeviceKeyStruct, device_type));
}

TEST_F(JournalTest, SetInventoryIsJournalledAndNeverDeletesADelegate) {
    auto& set = Keystone::CBusinessInterfaceSet::Instance();
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new CFakeInventory(firstDeleted);
    auto* second = new CFakeInventory(secondDeleted);

    set.SetInventory(first);
    EXPECT_EQ(set.GetInventory(), first);
    EXPECT_EQ(set.GetInventory()->GetDeviceKeyByCameraElement(5, 9).owner_id, 5u);
    set.SetInventory(second);
    EXPECT_EQ(set.GetInventory(), second);
    set.SetInventory(nullptr);
    EXPECT_EQ(set.GetInventory(), nullptr);

    EXPECT_FALSE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    EXPECT_EQ(Journal(), std::vector<std::string>(3, "CBusinessInterfaceSet::SetInventory"));
    delete first;
    delete second;
}

TEST_F(JournalTest, BaseManagerRunsTheHooksAndJournalsUnderItsName) {
    CRecordingManager manager;
    EXPECT_TRUE(manager.InitManager());
    EXPECT_TRUE(manager.InitManager()) << "a second start while running is passed on";
    EXPECT_FALSE(manager.UninitManager());
    manager.initResult = false;
    EXPECT_FALSE(manager.InitManager());
    EXPECT_EQ(manager.inits, 3);
    EXPECT_EQ(manager.uninits, 1);

    CUnnamedManager unnamed;
    unnamed.InitManager();
    unnamed.UninitManager();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"CRecordingManager::InitManager", "CRecordingManager::InitManager",
                                                   "CRecordingManager::UninitManager",
                                                   "CRecordingManager::InitManager", "CBaseManager::InitManager",
                                                   "CBaseManager::UninitManager"}));
}
