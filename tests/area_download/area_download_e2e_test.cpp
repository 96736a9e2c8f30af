// The area download end to end: the simulated central server over real HTTP,
// the business library's transport with a real login, the download
// framework, the area object and factory, and the area tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "Download/DownloadErrors.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Keystone/DownloadManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/StoreSetUp.h"

namespace AreaDownloadTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::FaultStruct;
using Inventory::CAreaManager;
using Inventory::INVALID_ID;
using Wren::Base::Error::ErrorCode;


// Plans the area objects the download plans plan: the initial download asks
// for site 0's whole tree, a change synchronisation for the changes of every
// site since the client's version.
class CAreaDownloadManager : public Keystone::CBaseDownloadManager {
public:
    ~CAreaDownloadManager() override { UninitManager(); }

    void CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& objects) override {
        objects.push_back(std::make_shared<Inventory::CDownloadAreaResource>(GetAsynCDownloadResource(), 0, INVALID_ID,
                                                                             -1, true, false));
    }
    void CreateSynDownloadObjects(Keystone::DownloadObjectList& objects) override {
        std::vector<int> types;
        GetLastUpdateTypes(types);
        for (int type : types) {
            if (type == comm_method::RESOURCE_AREA) {
                objects.push_back(std::make_shared<Inventory::CDownloadAreaResource>(
                    GetUpdateCDownloadResource(), INVALID_ID, INVALID_ID, Get_Version()->GetCurrentClientVersion(),
                    true, true));
            }
        }
    }
};

class AreaDownloadE2eTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kAreas;
        ASSERT_TRUE(SetUpStore(setUp));
    }

    void StartServer(int fanOut, int depth = 3, int remoteSites = 0) {
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaDepth = depth;
        options.generator.areaFanOut = fanOut;
        options.generator.remoteSites = remoteSites;
        options.generator.areaCustomFields = CentralSim::GeneratorOptionsStruct().areaCustomFields;
        ASSERT_TRUE(StartCentralSim(options));
    }

    void TearDown() override {
        manager.UninitManager();
        CStoreSetUpTest::TearDown();
    }

    // Every live area of the server's site 0 is held with its parent and
    // name, and the tree holds no other area of the site.
    ::testing::AssertionResult TreeMatchesServer() {
        std::size_t count = 0;
        for (const CentralSim::RecordEntryStruct& entry : Model().List(CentralSim::ResourceTypes::kArea)) {
            if (CentralSim::GetInt(*entry.record, "SiteID", -1) != 0) {
                continue;
            }
            ++count;
            auto area = CAreaManager::Instance().FindAreaByID(entry.id);
            if (!area) {
                return ::testing::AssertionFailure() << "area " << entry.id << " missing";
            }
            const std::int64_t parent = CentralSim::GetInt(*entry.record, "ParentAreaID", -1);
            const Inventory::ID expectedParent = parent < 0 ? INVALID_ID : static_cast<Inventory::ID>(parent);
            if (area->GetParentID() != expectedParent ||
                area->GetName() != CentralSim::GetString(*entry.record, "Name")) {
                return ::testing::AssertionFailure() << "area " << entry.id << " differs";
            }
        }
        if (CAreaManager::Instance().GetAreaTotalNum(0) != count) {
            return ::testing::AssertionFailure()
                   << "the tree holds " << CAreaManager::Instance().GetAreaTotalNum(0) << " areas, the server " << count;
        }
        return ::testing::AssertionSuccess();
    }

    bool InitialDownload(ErrorCode& error) {
        manager.InitManager();
        manager.AsynStartInitDownload();
        EXPECT_TRUE(manager.WaitForAsynInitDownloadFinish());
        return manager.GetAsynInitDownloadResult(error);
    }

    bool Marked() const {
        return CAreaManager::Instance().GetSiteResourceIsDown(0, INVALID_ID, comm_method::RESOURCE_AREA, true);
    }

    std::size_t AreaRequests() const { return Requests(kAreasPath).size(); }

    static rapidjson::Document AreaRecord(std::uint32_t id, std::int64_t parent, const std::string& name) {
        CentralSim::AreaSpecStruct spec;
        spec.id = id;
        spec.parentId = parent;
        spec.name = name;
        spec.guid = "guid-" + std::to_string(id);
        return CentralSim::MakeAreaRecord(spec);
    }

    CAreaDownloadManager manager;
};

TEST_F(AreaDownloadE2eTest, FullDownloadBuildsTheServersTreeAndMarksTheSite) {
    StartServer(3);  // 1 + 3 + 9 areas
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    EXPECT_TRUE(TreeMatchesServer());
    EXPECT_TRUE(Marked());
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), Model().Version());
    std::vector<Inventory::TopAreaStruct> tops;
    ASSERT_TRUE(CAreaManager::Instance().GetTopAreas(0, tops));
    EXPECT_EQ(tops.size(), 1u);
}

TEST_F(AreaDownloadE2eTest, ThreePagesOverHttp) {
    StartServer(64);  // 1 + 64 + 4096 areas
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    EXPECT_EQ(AreaRequests(), 3u);
    EXPECT_TRUE(TreeMatchesServer());
    EXPECT_TRUE(Marked());
}

TEST_F(AreaDownloadE2eTest, AChangeDownloadFetchesOnlyTheChangesAndTheTreeFollows) {
    StartServer(3);
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    const int since = manager.Get_Version()->GetCurrentClientVersion();

    // Added (a child listed before its new parent), modified (renamed,
    // moved) and deleted areas.
    std::vector<CentralSim::EditStruct> edits(5);
    edits[0] = {CentralSim::EditStruct::Op::kAdd, CentralSim::ResourceTypes::kArea, 900,
                std::make_shared<rapidjson::Document>(AreaRecord(900, 901, "child first"))};
    edits[1] = {CentralSim::EditStruct::Op::kAdd, CentralSim::ResourceTypes::kArea, 901,
                std::make_shared<rapidjson::Document>(AreaRecord(901, 1, "new parent"))};
    edits[2] = {CentralSim::EditStruct::Op::kReplace, CentralSim::ResourceTypes::kArea, 2,
                std::make_shared<rapidjson::Document>(AreaRecord(2, 1, "renamed"))};
    edits[3] = {CentralSim::EditStruct::Op::kReplace, CentralSim::ResourceTypes::kArea, 5,
                std::make_shared<rapidjson::Document>(AreaRecord(5, 3, "moved"))};
    edits[4] = {CentralSim::EditStruct::Op::kRemove, CentralSim::ResourceTypes::kArea, 13, nullptr};
    std::string editError;
    ASSERT_TRUE(Model().Apply(edits, &editError)) << editError;

    Inventory::CmsAreaList changes;
    ASSERT_TRUE(Inventory::CmsAreaList::DownloadAreaList(changes, INVALID_ID, -1, since, true, true));
    EXPECT_EQ(changes.area_list.size(), 5u) << "only the changes since the client's version";

    ASSERT_TRUE(manager.StartSynResource(error)) << error.ToString();
    EXPECT_TRUE(TreeMatchesServer());
    EXPECT_EQ(HeldParent(900), 901);
    EXPECT_EQ(HeldParent(5), 3);
    EXPECT_EQ(HeldParent(13), -2);
    EXPECT_EQ(manager.Get_Version()->GetCurrentClientVersion(), Model().Version());
    const auto asked = server->Journal().ForPath(kAreasPath).back();
    ASSERT_TRUE(asked.body);
    EXPECT_EQ(CentralSim::GetInt(*asked.body, "/AreasRequest/ClientResourceVersion", -99), since);
}

TEST_F(AreaDownloadE2eTest, AChangeDownloadMarksNothing) {
    StartServer(3);
    ASSERT_TRUE(Model().Add(CentralSim::ResourceTypes::kArea, 950, AreaRecord(950, -1, "late")));
    manager.Get_Version()->SetCurrentClientVersion(0);  // as after an earlier download
    ErrorCode error;
    ASSERT_TRUE(manager.StartSynResource(error)) << error.ToString();
    EXPECT_EQ(HeldParent(950), INVALID_ID);
    EXPECT_FALSE(Marked());
}

struct FaultCase {
    const char* name;
    FaultKind kind;
    int page;
    bool persistent;
    bool applied;
    bool marked;
    int sub;  // of the initial download's result
};

class AreaDownloadFaultTest : public AreaDownloadE2eTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AreaDownloadFaultTest, TheTreeOnlyTakesWhatMayBeApplied) {
    const FaultCase& c = GetParam();
    StartServer(50);  // 1 + 50 + 2500 areas: two pages
    FaultStruct fault;
    fault.kind = c.kind;
    fault.path = kAreasPath;
    fault.page = c.page;
    fault.persistent = c.persistent;
    fault.errorCode = 216;
    fault.shortBy = 100;
    server->Faults().Add(fault);

    ErrorCode error;
    EXPECT_EQ(InitialDownload(error), c.sub == 0) << error.ToString();
    EXPECT_EQ(error.GetSubError(), c.sub);
    EXPECT_EQ(CAreaManager::Instance().GetAreaTotalNum(0) > 0, c.applied);
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_LE(AreaRequests(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AreaDownloadFaultTest,
    ::testing::Values(
        FaultCase{"EmptyFirstBody", FaultKind::kEmptyBody, 1, false, false, false,
                  Inventory::DownloadError::kIncompleteAnswer},
        FaultCase{"ErrorOnPageTwo", FaultKind::kErrorEnvelope, 2, false, false, false, 216},
        FaultCase{"MissingErrorCode", FaultKind::kMissingErrorCode, 1, false, false, false, -1},
        // What came is kept, but the download is incomplete: not a success.
        FaultCase{"ShortSecondPage", FaultKind::kShortPage, 2, false, true, false,
                  Inventory::DownloadError::kIncompleteAnswer},
        FaultCase{"RepeatedFullPages", FaultKind::kIgnorePageIndex, 0, true, false, false,
                  Inventory::DownloadError::kIncompleteAnswer}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(AreaDownloadE2eTest, AnErrorOnPageTwoKeepsPageOneInTheList) {
    StartServer(50);
    FaultStruct fault;
    fault.kind = FaultKind::kErrorEnvelope;
    fault.path = kAreasPath;
    fault.page = 2;
    fault.errorCode = 216;
    server->Faults().Add(fault);
    Inventory::CmsAreaList list;
    EXPECT_FALSE(Inventory::CmsAreaList::DownloadAreaList(list, 0, -1, -1, true, true));
    EXPECT_EQ(list.area_list.size(), 2000u);
    EXPECT_EQ(list.error_code.GetSubError(), 216);
}

TEST_F(AreaDownloadE2eTest, OneAreaByIdFromARemoteSite) {
    StartServer(2, 2, 1);
    std::uint32_t remoteArea = 0;
    for (const CentralSim::RecordEntryStruct& entry : server->Model(1)->List(CentralSim::ResourceTypes::kArea)) {
        remoteArea = entry.id;
        break;
    }
    ASSERT_NE(remoteArea, 0u);
    Inventory::CmsAreaList list;
    ASSERT_TRUE(Inventory::CmsAreaList::GetAreaByID(list, static_cast<int>(remoteArea), 1)) << list.error_code.ToString();
    ASSERT_EQ(list.area_list.size(), 1u);
    EXPECT_EQ(list.area_list[0].id, remoteArea);
    EXPECT_EQ(list.area_list[0].workstation_id, 1u);
    EXPECT_EQ(server->Journal().ForPath(std::string(kAreasPath) + "/" + std::to_string(remoteArea)).at(0).listenerSiteId,
              1u);

    Inventory::CmsAreaList missing;
    EXPECT_FALSE(Inventory::CmsAreaList::GetAreaByID(missing, 999999, 0));
    EXPECT_EQ(missing.error_code.GetSubError(), 4004);
    EXPECT_TRUE(missing.area_list.empty());
}

TEST_F(AreaDownloadE2eTest, CustomFieldDefinitionsAndTheirChanges) {
    StartServer(2, 2);
    Inventory::CmsAreaCustomFieldList all;
    ASSERT_TRUE(Inventory::CmsAreaCustomFieldList::GetAreaCustomFieldList(all, -1));
    EXPECT_EQ(all.custom_field_list.size(), 2u);  // the generator's definitions

    const int since = Model().Version();
    ASSERT_TRUE(Model().Remove(CentralSim::ResourceTypes::kAreaCustomField, all.custom_field_list.at(0).id));
    Inventory::CmsAreaCustomFieldList changed;
    ASSERT_TRUE(Inventory::CmsAreaCustomFieldList::GetAreaCustomFieldList(changed, since));
    ASSERT_EQ(changed.custom_field_list.size(), 1u);
    EXPECT_EQ(changed.custom_field_list[0].i_method, 2);
}

}  // namespace
}  // namespace AreaDownloadTest
