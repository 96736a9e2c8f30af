// Change synchronisation end to end: after the initial download the server's
// areas and elements are added, changed and deleted, and one
// synchronisation brings the library's model to the server's; with a fault
// in the middle nothing held is lost or corrupted, the client's version
// stays, and the next synchronisation after the fault completes the model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Resource/Entity/Material/MaterialManager.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "ScenarioFixture.h"

namespace ScenarioTest {
namespace {

using CentralSim::EditStruct;
using CentralSim::FaultKind;

// The tests share one course: download once, edit the server, synchronise, then compare. The edits
// use fixed ids (800, 801, 90001, 90002), which must stay clear of the ids the generator hands
// out.
class ChangeSyncScenarioTest : public ScenarioTest {
protected:
    static constexpr std::uint32_t kSpareArea = 800;  // empty, deleted by the edits
    // Added by the first step of the edits and then used as the area of the new camera and of the
    // replaced third-party element.
    static constexpr std::uint32_t kNewArea = 801;

    // The server with a spare empty area, downloaded once.
    void StartAndDownload() {
        StartServer();
        // Added before the download so that the client really holds it; deleting an area the
        // client never had would prove nothing.
        ASSERT_TRUE(Model().Add(Types::kArea, kSpareArea, AreaRecord(kSpareArea, FirstId(0, Types::kArea), "spare")));
        ErrorCode error;
        ASSERT_TRUE(InitialDownload(error)) << error.ToString();
        ASSERT_TRUE(HeldEqualsServer());
        // The common starting point: with equal versions here, any later difference comes from the
        // edits of the test.
        ASSERT_EQ(ClientVersion(), Model().Version());
    }

    // Adds, changes and deletes records of every logical kind of site 0, as
    // two version steps.
    void EditEveryKind() {
        // The parent of the new area. It is not edited itself, which the test with a change during
        // the fetch relies on.
        const std::uint32_t root = FirstId(0, Types::kArea);
        const std::vector<std::uint32_t> areas = IdsOf(0, Types::kArea);
        // Listed before the edits and kept as copies, so front and back still name downloaded
        // cameras. Site 0 needs at least two, or the rename and the removal would meet in one
        // record.
        const std::vector<std::uint32_t> cameras = IdsOf(0, Types::kCamera);
        // The new area stands before the camera that lies in it, and the rename takes the second
        // area so that the root stays as it was.
        Apply({
                     Edit(EditStruct::Op::kAdd, Types::kArea, kNewArea, AreaRecord(kNewArea, root, "new area")),
                     Patch(Types::kArea, areas.at(1), R"({"Name":"renamed area"})"),
                     Remove(Types::kArea, kSpareArea),
                     Edit(EditStruct::Op::kAdd, Types::kCamera, 90001,
                          ElementRecord(Types::kCamera, 90001, kNewArea, "new camera")),
                     Patch(Types::kCamera, cameras.front(), R"({"Name":"renamed camera"})"),
                     Remove(Types::kCamera, cameras.back()),
                 });
        const std::uint32_t door = FirstId(0, Types::kDoor);
        const std::uint32_t thirdParty = FirstId(0, Types::kThirdParty);
        // A second step, so the client has to catch up over more than one version. The ids in the
        // braces are looked up before Apply runs, so the removed element of the other type is a
        // downloaded one, not the 90002 added beside it. The third-party element is replaced as a
        // whole record, where a patch exchanges only the members it names, and it moves into the
        // area the first step added.
        Apply({
                     Patch(Types::kDoor, door, R"({"AreaID":)" + std::to_string(areas.back()) + "}"),
                     Patch(Types::kAlarmInput, FirstId(0, Types::kAlarmInput), R"({"Name":"renamed input"})"),
                     Remove(Types::kElevator, FirstId(0, Types::kElevator)),
                     Patch(Types::kRadar, LastId(0, Types::kRadar), R"({"Name":"renamed radar"})"),
                     Remove(kOtherType, FirstId(0, kOtherType)),
                     Edit(EditStruct::Op::kReplace, Types::kThirdParty, thirdParty,
                          ElementRecord(Types::kThirdParty, thirdParty, kNewArea, "replaced external")),
                     Edit(EditStruct::Op::kAdd, kOtherType, 90002, ElementRecord(kOtherType, 90002, root, "new other")),
                 });
    }
};

TEST_F(ChangeSyncScenarioTest, OneSynchronisationBringsEveryAddChangeAndDeleteOfEveryKind) {
    StartAndDownload();
    EditEveryKind();
    // Shows that the edits moved the server's version, so that the equal versions at the end are
    // the work of the synchronisation.
    ASSERT_NE(ClientVersion(), Model().Version());

    ErrorCode error;
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    EXPECT_TRUE(HeldEqualsServer());
    EXPECT_EQ(ClientVersion(), Model().Version());
}

TEST_F(ChangeSyncScenarioTest, ASynchronisationWithoutChangesFetchesNoList) {
    StartAndDownload();
    // Drops the requests of the initial download, so the counts below cover the synchronisation
    // alone.
    server->Journal().Clear();
    ErrorCode error;
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    // One exchange is enough to learn that nothing changed; the two zero counts show that no list
    // was fetched on top of it.
    EXPECT_EQ(Requests(kChangesPath), 1u);
    EXPECT_EQ(Requests(CentralSim::Paths::kElements), 0u);
    EXPECT_EQ(Requests(kAreasPath), 0u);
    EXPECT_TRUE(HeldEqualsServer());
}

TEST_F(ChangeSyncScenarioTest, AChangeLandingWhileTheListsAreFetchedComesWithTheNextSynchronisation) {
    StartAndDownload();
    EditEveryKind();
    // While the first element list is being answered, the server changes
    // again: that change is newer than the version the exchange named.
    CentralSim::FaultStruct hook = Fault(FaultKind::kDelay, CentralSim::Paths::kElements, 1);
    // The hook fires later, while the server handles the request, so it keeps the model's address
    // and the area id by value instead of referring to the test's locals.
    CentralSim::CInventoryModel* model = &Model();
    const std::uint32_t area = FirstId(0, Types::kArea);  // not among the edits
    hook.onFire = [model, area] {
        rapidjson::Document patch;
        CentralSim::ParseJson(R"({"Name":"renamed during the synchronisation"})", patch);
        model->Modify(Types::kArea, area, patch);
    };
    AddFault(std::move(hook));
    // Taken after the edits but before the hook can fire. The check after the synchronisation then
    // accepts the area under its old name as held before, or under the new one as the server has
    // it now.
    const SnapshotStruct before = Snapshot();

    ErrorCode error;
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    EXPECT_TRUE(NothingLostOrCorrupted(before));
    // If the exchange names version 12 and the hook's rename makes 13, the client must keep 12.
    // Taking 13 would make the next exchange skip the rename.
    EXPECT_LT(ClientVersion(), Model().Version()) << "the version named before the lists, not after";

    // The hook was used up by the first run, so nothing changes in this one and full equality can
    // be asked for.
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    EXPECT_TRUE(HeldEqualsServer());
    EXPECT_EQ(ClientVersion(), Model().Version());
}

TEST_F(ScenarioTest, DevicesAndServersFollowTheirChanges) {
    auto options = DefaultOptions();
    options.generator.streamMediaServers = 0;  // only the change list asks for them
    StartServer(options);
    std::vector<comm_method::ResourceType> types = LogicalTypes();
    // The types are set before the initial download, and the full list is passed: the logical
    // types of the fixture plus the kinds this test adds.
    types.push_back(comm_method::RESOURCE_ENCODE_DEVICE);
    types.push_back(comm_method::RESOURCE_RECORD_SERVER);
    CDownloadInventory::Instance().SetDownloadResourceTypes(types);
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    // FirstId returns 0 when there is no record, so without this check the replacement below could
    // be aimed at id 0.
    ASSERT_FALSE(IdsOf(0, Types::kEncodeDevice).empty());
    EXPECT_TRUE(HeldEqualsServer(InventoryTest::PhysicalKinds()));

    CentralSim::DeviceSpecStruct device;
    // The id of a held device is kept, so the whole-record replacement below has to arrive as a
    // change of that device and not as a second one.
    device.id = FirstId(0, Types::kEncodeDevice);
    device.name = "renamed device";
    device.guid = "guid-device";
    device.address = "10.0.0.9";
    device.channels = 8;
    Apply({Edit(CentralSim::EditStruct::Op::kReplace, Types::kEncodeDevice, device.id,
                CentralSim::MakeEncodeDeviceRecord(device)),
           Patch(Types::kRecordServer, FirstId(0, Types::kRecordServer), R"({"Name":"renamed record server"})"),
           Edit(CentralSim::EditStruct::Op::kAdd, Types::kStreamMediaServer, 41,
                CentralSim::MakeStreamMediaServerRecord(41, "new stream server", "10.255.2.41"))});
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    EXPECT_TRUE(HeldEqualsServer(InventoryTest::PhysicalKinds()));
    // The areas and elements are compared as well: bringing in device and server changes must
    // leave them intact.
    EXPECT_TRUE(HeldEqualsServer());
}

TEST_F(ScenarioTest, EmapsFollowTheirChanges) {
    auto options = DefaultOptions();
    options.generator.emapsPerArea = 1;
    StartServer(options);
    std::vector<comm_method::ResourceType> types = LogicalTypes();
    types.push_back(comm_method::RESOURCE_EMAP);
    CDownloadInventory::Instance().SetDownloadResourceTypes(types);
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    ASSERT_FALSE(IdsOf(0, Types::kEmap).empty());
    EXPECT_TRUE(HeldEqualsServer(InventoryTest::MapKinds()));

    // Read before the edits. Renaming the front and removing the back needs two maps, which one
    // map per area gives as soon as site 0 has two areas.
    const std::vector<std::uint32_t> maps = IdsOf(0, Types::kEmap);
    Apply({Patch(Types::kEmap, maps.front(), R"({"Name":"renamed map"})"), Remove(Types::kEmap, maps.back()),
           Edit(CentralSim::EditStruct::Op::kAdd, Types::kEmap, 9001,
                CentralSim::MakeEmapRecord(9001, 0, "new map", std::to_string(FirstId(0, Types::kArea))))});
    // One run has to bring a rename, a removal and an addition of maps together.
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    EXPECT_TRUE(HeldEqualsServer(InventoryTest::MapKinds()));
}

// One fault during the synchronisation of the edits.
struct SyncFaultCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits.
    const char* name;
    // Used only when both flags below are false. A stall sets up a delay and a refusal of its own
    // and a restart a refusal, so in those rows this value has no effect.
    FaultKind kind;
    const char* path;
    // 0 matches any page; the list cases name page 1 so that the fault hits the first page of the
    // list.
    int page;
    bool stall = false;    // no answer for a while, then none at all
    bool restart = false;  // the server restarts at that request
};

class ChangeSyncFaultTest : public ChangeSyncScenarioTest, public ::testing::WithParamInterface<SyncFaultCase> {};

TEST_P(ChangeSyncFaultTest, NothingHeldIsLostAndTheNextSynchronisationCompletesTheModel) {
    const SyncFaultCase& c = GetParam();
    StartAndDownload();
    const int version = ClientVersion();
    EditEveryKind();
    // Stays empty unless the case is a stall, and EndStall then has nothing to do.
    std::vector<int> stall;
    if (c.restart) {
        AddRestart(c.path, c.page);
    } else if (c.stall) {
        // Both faults of the stall are persistent, so a retry by the transport meets them too;
        // they last until EndStall removes them.
        stall = AddStall(c.path, 300, c.page);
    } else {
        AddFault(Fault(c.kind, c.path, c.page));
    }
    // Holds the old model on the client's side and the edited one on the server's. The fault may
    // strike after some kinds were applied, so each record may be in either state, but in no third
    // one.
    const SnapshotStruct before = Snapshot();

    ErrorCode error;
    EXPECT_FALSE(Synchronise(error)) << "a synchronisation that met a fault reports it";
    EXPECT_FALSE(error.IsSuccess());
    EXPECT_TRUE(NothingLostOrCorrupted(before));
    // Had the version moved on, the changes that were not applied would never be asked for again.
    // As it stays, the next run also repeats those already applied, and must still end in the same
    // model.
    EXPECT_EQ(ClientVersion(), version) << "the changes are asked for again";

    // Has to come before the count of pending faults, since persistent faults do not go away by
    // firing. It also checks that each of them was met.
    EndStall(stall);
    // The restart ended every session, so without a new login the next synchronisation would be
    // refused.
    if (c.restart) {
        LogInAgain();
    }
    EXPECT_EQ(server->Faults().Pending(), 0u) << "the fault fired";
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    EXPECT_TRUE(HeldEqualsServer());
    EXPECT_EQ(ClientVersion(), Model().Version());
}

// The trailing flags go by position: a lone true makes a stall, false followed by true a restart.
// The rows cover the change exchange and the element, area and third-party lists, so a failure at
// any of these steps must leave the held model and version usable.
INSTANTIATE_TEST_SUITE_P(
    Faults, ChangeSyncFaultTest,
    ::testing::Values(
        SyncFaultCase{"ChangeExchangeServerError", FaultKind::kErrorEnvelope, kChangesPath, 0},
        SyncFaultCase{"ChangeExchangeMalformed", FaultKind::kMalformedJson, kChangesPath, 0},
        SyncFaultCase{"ElementListServerError", FaultKind::kErrorEnvelope, CentralSim::Paths::kElements, 1},
        SyncFaultCase{"ElementListMalformed", FaultKind::kMalformedJson, CentralSim::Paths::kElements, 1},
        SyncFaultCase{"ElementListEmptyBody", FaultKind::kEmptyBody, CentralSim::Paths::kElements, 1},
        SyncFaultCase{"ElementListWithoutErrorCode", FaultKind::kMissingErrorCode, CentralSim::Paths::kElements, 1},
        SyncFaultCase{"AreaListServerError", FaultKind::kErrorEnvelope, kAreasPath, 1},
        SyncFaultCase{"AreaListMalformed", FaultKind::kMalformedJson, kAreasPath, 1},
        SyncFaultCase{"ThirdPartyListServerError", FaultKind::kErrorEnvelope, CentralSim::Paths::kThirdPartyElements,
                      1},
        SyncFaultCase{"ElementListStalls", FaultKind::kDelay, CentralSim::Paths::kElements, 1, true},
        SyncFaultCase{"AreaListStalls", FaultKind::kDelay, kAreasPath, 1, true},
        SyncFaultCase{"ServerRestartsAtTheElementList", FaultKind::kRefuse, CentralSim::Paths::kElements, 1, false,
                      true},
        SyncFaultCase{"ServerRestartsAtTheAreaList", FaultKind::kRefuse, kAreasPath, 1, false, true}),
    [](const ::testing::TestParamInfo<SyncFaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ScenarioTest

namespace ScenarioTest {
namespace {

// Icons, record settings and deploy-control groups: filled by the initial
// download and kept up to date by the change synchronisation.
class VideoSettingScenarioTest : public ScenarioTest {
protected:
    // These managers are singletons and outlive the test, so they are shut down here, ahead of the
    // common tear-down, and a later test in the same process does not start with this one's icons,
    // settings and groups.
    void TearDown() override {
        Inventory::CMaterialManager::Instance().UninitManager();
        Inventory::CRecordSettingManage::Instance().UninitManager();
        Inventory::CDeployControlGroupManage::Instance().UninitManager();
        ScenarioTest::TearDown();
    }
};

TEST_F(VideoSettingScenarioTest, IconsRecordSettingsAndDeployGroupsFollowTheirChanges) {
    auto options = DefaultOptions();
    // The three numbers differ, so a count taken from the wrong manager would show in the checks
    // after the download.
    options.generator.icons = 3;
    options.generator.recordSettings = 4;
    options.generator.deployControlGroups = 2;
    StartServer(options);
    std::vector<comm_method::ResourceType> types = LogicalTypes();
    types.push_back(comm_method::RESOURCE_ICON);
    types.push_back(comm_method::RESOURCE_RECORD_SETTING);
    types.push_back(comm_method::RESOURCE_DEPLOY_CONTROL_GROUP);
    CDownloadInventory::Instance().SetDownloadResourceTypes(types);
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    ASSERT_TRUE(CDownloadInventory::Instance().IsResourceAllDownloadMode()) << "record settings need it";

    auto& icons = Inventory::CMaterialManager::Instance();
    auto& settings = Inventory::CRecordSettingManage::Instance();
    auto& groups = Inventory::CDeployControlGroupManage::Instance();
    std::vector<Inventory::CMaterialManager::IconRef> held;
    icons.GetAllIcons(held);
    EXPECT_EQ(held.size(), 3u);
    EXPECT_EQ(settings.Count(), 4u);
    EXPECT_EQ(groups.Count(), 2u);
    // Makes sure that the setting exists first; otherwise its absence after the removal would
    // prove nothing.
    ASSERT_TRUE(settings.FindRecordSettingByCameraID(2));

    // The counts expected afterwards follow from these edits: icons 3 + 1 = 4, record settings 4 -
    // 1 = 3, groups 2 - 1 = 1. The two patches change no count and are checked by value.
    Apply({Edit(CentralSim::EditStruct::Op::kAdd, Types::kIcon, 4, CentralSim::MakeIconRecord(4, "icon-type-4", "a.png")),
           Patch(Types::kIcon, 1, R"({"FilePath":"icons/renamed.png"})"),
           Remove(Types::kRecordSetting, 2),
           Patch(Types::kDeployControlGroup, 1, R"({"Name":"renamed group"})"),
           Remove(Types::kDeployControlGroup, 2)});
    EXPECT_TRUE(Synchronise(error)) << error.ToString();

    // Emptied first, so that the count of 4 is right whether GetAllIcons appends or replaces.
    held.clear();
    icons.GetAllIcons(held);
    EXPECT_EQ(held.size(), 4u);
    // The patch touched only the file path of icon 1, so the icon must still be found under its
    // type name.
    const auto renamed = icons.FindIconByTypeName("icon-type-1");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetIconFilePath(), "icons/renamed.png");
    EXPECT_EQ(settings.Count(), 3u);
    EXPECT_FALSE(settings.FindRecordSettingByCameraID(2));
    EXPECT_EQ(groups.Count(), 1u);
    // Stops the test before the next line would dereference a missing group.
    ASSERT_TRUE(groups.FindDeployControlGroupByID(1));
    EXPECT_EQ(groups.FindDeployControlGroupByID(1)->GetName(), "renamed group");
    EXPECT_FALSE(groups.FindDeployControlGroupByID(2));
    EXPECT_EQ(ClientVersion(), Model().Version());
}

}  // namespace
}  // namespace ScenarioTest
