// What the incremental and physical planners put into a list: one object per
// code still to fetch, of the code's kind, asking for what the caller named.
// No server is needed: nothing is held, so every code is planned.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Download/DownloadDeviceObject.h"
#include "Download/DownloadElementObjects.h"
#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Keystone/DownloadResource.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "support/LogCapture.h"

namespace IncrementalTest {
namespace {

using Inventory::CDownloadInventory;
using Inventory::ElementRequest;
using Inventory::ID;

std::shared_ptr<Inventory::CDownloadLogicalResource> Request(std::vector<comm_method::ResourceType> codes,
                                                             std::int32_t area, bool depth = false) {
    auto request = std::make_shared<Inventory::CDownloadLogicalResource>();
    request->SetVal_source_type(std::move(codes));
    request->SetVal_site_id(0);
    request->SetVal_area_id(area);
    request->SetVal_device_id(44);
    request->SetVal_extra_request_type(Inventory::EXTRA_REQUEST_ELEMENT_IDS);
    request->SetVal_extra_ids({7, 9});
    request->SetVal_inner_camera_type({Inventory::RESOURCE_IN_CAMERA_QUEUE});
    request->SetVal_is_depth_traversal(depth);
    request->SetVal_b_force_update(true);  // whatever memory holds
    return request;
}

// The element request an element object of the list carries; null for
// another object.
const ElementRequest* ElementRequestOf(const std::shared_ptr<Keystone::CDownloadResourceObject>& object) {
    using namespace Inventory;
    if (auto* o = dynamic_cast<CDownloadCameraElementResource*>(object.get())) return &o->GetRequest();
    if (auto* o = dynamic_cast<CDownloadAlarmInputResource*>(object.get())) return &o->GetRequest();
    if (auto* o = dynamic_cast<CDownloadDoorElementResource*>(object.get())) return &o->GetRequest();
    if (auto* o = dynamic_cast<CDownloadElevatorElementResource*>(object.get())) return &o->GetRequest();
    if (auto* o = dynamic_cast<CDownloadRadarElementResource*>(object.get())) return &o->GetRequest();
    if (auto* o = dynamic_cast<CDownloadThirdPartyElementResource*>(object.get())) return &o->GetRequest();
    if (auto* o = dynamic_cast<CDownloadOtherElementResource*>(object.get())) return &o->GetRequest();
    return nullptr;
}

template <typename Object>
bool Is(const std::shared_ptr<Keystone::CDownloadResourceObject>& object) {
    return dynamic_cast<Object*>(object.get()) != nullptr;
}

struct KindCaseStruct {
    comm_method::ResourceType code;
    const char* kind;
    std::function<bool(const std::shared_ptr<Keystone::CDownloadResourceObject>&)> matches;
};

class IncrementalPlanTest : public ::testing::Test {
protected:
    void SetUp() override { Inventory::CAreaManager::Instance().UnInit(); }
    void TearDown() override { Inventory::CAreaManager::Instance().UnInit(); }

    Keystone::DownloadObjectList Plan(std::shared_ptr<Inventory::CDownloadLogicalResource>& request) {
        Keystone::DownloadObjectList list;
        CDownloadInventory::Instance().CreateIncrementalDownloadObjects(list, &owner, request);
        return list;
    }

    Keystone::CDownloadResource owner;
};

TEST_F(IncrementalPlanTest, EachCodeGetsTheObjectOfItsKind) {
    using namespace Inventory;
    const std::vector<KindCaseStruct> cases = {
        {comm_method::RESOURCE_CAMERA, "camera", Is<CDownloadCameraElementResource>},
        {comm_method::RESOURCE_DOOR, "door", Is<CDownloadDoorElementResource>},
        {comm_method::RESOURCE_ALARM_INPUT, "alarm input", Is<CDownloadAlarmInputResource>},
        {comm_method::RESOURCE_ELEVATOR, "elevator", Is<CDownloadElevatorElementResource>},
        {comm_method::RESOURCE_RADAR, "radar", Is<CDownloadRadarElementResource>},
        {comm_method::RESOURCE_THIRD_PARTY_ELEMENT, "third party", Is<CDownloadThirdPartyElementResource>},
        {comm_method::RESOURCE_AREA, "area", Is<CDownloadAreaResource>},
        {comm_method::RESOURCE_EMAP, "e-map", Is<CDownloadEmapResource>},
        {comm_method::RESOURCE_FAVORITES, "other (favourites code)", Is<CDownloadOtherElementResource>},
        {comm_method::RESOURCE_OTHER_ELEMENT_1026, "other", Is<CDownloadOtherElementResource>},
    };
    for (const KindCaseStruct& kind : cases) {
        auto request = Request({kind.code}, 12);
        const Keystone::DownloadObjectList list = Plan(request);
        ASSERT_EQ(list.size(), 1u) << kind.kind;
        EXPECT_TRUE(kind.matches(list.front())) << kind.kind;
        if (const ElementRequest* asked = ElementRequestOf(list.front())) {
            EXPECT_EQ(asked->element_type, kind.code) << kind.kind;
        }
    }
}

TEST_F(IncrementalPlanTest, ElementRequestsAskForWhatTheCallerNamedInFull) {
    auto request = Request({comm_method::RESOURCE_DOOR, comm_method::RESOURCE_OTHER_ELEMENT_1026}, 12, true);
    const Keystone::DownloadObjectList list = Plan(request);
    ASSERT_EQ(list.size(), 2u);
    for (const auto& object : list) {
        const ElementRequest* asked = ElementRequestOf(object);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->workstation_id, 0);
        EXPECT_EQ(asked->area_id, 12);
        EXPECT_EQ(asked->device_id, 44);
        EXPECT_EQ(asked->extra_request_type, Inventory::EXTRA_REQUEST_ELEMENT_IDS);
        EXPECT_EQ(asked->extra_ids, (std::set<ID>{7, 9}));
        EXPECT_EQ(asked->inner_camera_type, std::vector<Inventory::ResourceTypeInCamera>{
                                                Inventory::RESOURCE_IN_CAMERA_QUEUE});
        EXPECT_TRUE(asked->is_depth_traversal);
        EXPECT_EQ(asked->nVersion, -1);
    }
}

TEST_F(IncrementalPlanTest, NoAreaMeansTheWholeSiteWithItsSubAreas) {
    auto request = Request({comm_method::RESOURCE_EMAP, comm_method::RESOURCE_DOOR, comm_method::RESOURCE_AREA}, -1);
    const Keystone::DownloadObjectList list = Plan(request);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(request->GetVal_is_depth_traversal()) << "the caller's record is widened";

    const auto* emap = dynamic_cast<Inventory::CDownloadEmapResource*>(list[0].get());
    ASSERT_NE(emap, nullptr);
    EXPECT_TRUE(emap->GetParam().is_include_sub_area);
    EXPECT_EQ(emap->GetParam().area_id, Inventory::INVALID_ID);
    EXPECT_EQ(emap->GetParam().workstation_id, 0u);
    EXPECT_EQ(emap->GetParam().nVersion, -1);
    EXPECT_TRUE(emap->GetParam().keyword.empty());
    const ElementRequest* door = ElementRequestOf(list[1]);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->is_depth_traversal);
    EXPECT_TRUE(Is<Inventory::CDownloadAreaResource>(list[2]));
}

TEST_F(IncrementalPlanTest, AnAreaNamedKeepsTheCallersDepth) {
    auto request = Request({comm_method::RESOURCE_DOOR}, 12, false);
    const Keystone::DownloadObjectList list = Plan(request);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(request->GetVal_is_depth_traversal());
    EXPECT_FALSE(ElementRequestOf(list.front())->is_depth_traversal);
}

TEST_F(IncrementalPlanTest, CodesOfNoLogicalResourceAreLoggedAndSkipped) {
    InventoryTest::LogCapture log;
    auto request = Request({comm_method::RESOURCE_NONE, comm_method::RESOURCE_EMAP_CHANGE, comm_method::RESOURCE_DOOR},
                           12);
    const Keystone::DownloadObjectList list = Plan(request);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(Is<Inventory::CDownloadDoorElementResource>(list.front()));
    EXPECT_EQ(log.CountContaining("NoneSourceType wrong param."), 2u);
}

TEST_F(IncrementalPlanTest, AStartWithOnlyCodesOfNoLogicalResourceHasNothingToDo) {
    InventoryTest::LogCapture log;
    auto request = Request({comm_method::RESOURCE_NONE, comm_method::RESOURCE_EMAP_CHANGE}, 12);
    bool nothingToDo = false;
    ASSERT_TRUE(CDownloadInventory::Instance().StartIncrementalDownloadLogicalResource(request, nothingToDo));
    EXPECT_TRUE(nothingToDo);
    EXPECT_FALSE(CDownloadInventory::Instance().IsDownloading()) << "no thread for an empty list";
}

TEST_F(IncrementalPlanTest, HeldCodesAreLeftOut) {
    Inventory::CAreaManager::Instance().SetSiteResourceDown(0, 12, comm_method::RESOURCE_DOOR, false);
    auto request = Request({comm_method::RESOURCE_DOOR, comm_method::RESOURCE_RADAR}, 12);
    request->SetVal_site_id(0);
    request->SetVal_device_id(-1);
    request->SetVal_extra_request_type(Inventory::EXTRA_REQUEST_NONE);
    request->SetVal_b_force_update(false);
    const Keystone::DownloadObjectList list = Plan(request);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(Is<Inventory::CDownloadRadarElementResource>(list.front()));
}

TEST_F(IncrementalPlanTest, CheckAlreadyDownloadSkipsCodesOfNoLogicalResource) {
    InventoryTest::LogCapture log;
    auto request = Request({comm_method::RESOURCE_EMAP_CHANGE}, 12);
    EXPECT_TRUE(CDownloadInventory::Instance().CheckAlreadyDownload(request));
    EXPECT_TRUE(log.Contains("ClientInventoryError", "NoneSourceType wrong param."));

    request->SetVal_source_type({comm_method::RESOURCE_EMAP_CHANGE, comm_method::RESOURCE_DOOR});
    EXPECT_FALSE(CDownloadInventory::Instance().CheckAlreadyDownload(request)) << "doors are not held";
    request->SetVal_source_type({});
    EXPECT_TRUE(CDownloadInventory::Instance().CheckAlreadyDownload(request));
}

TEST_F(IncrementalPlanTest, PhysicalPlanLeavesOutDeviceKindsHeld) {
    Inventory::CDeviceManager::Instance().UninitManager();
    Inventory::CDeviceManager::Instance().SetDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE);
    auto request = std::make_shared<Inventory::CDownloadPhysicalResource>();
    request->SetVal_source_type({comm_method::RESOURCE_ENCODE_DEVICE, static_cast<comm_method::ResourceType>(2002)});
    Keystone::DownloadObjectList list;
    CDownloadInventory::Instance().CreatePhysicalDownloadObjects(list, &owner, request);
    ASSERT_EQ(list.size(), 1u);
    const auto* device = dynamic_cast<Inventory::CDownloadDeviceResource*>(list.front().get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetDeviceType(), 2002);
    Inventory::CDeviceManager::Instance().UninitManager();
}

}  // namespace
}  // namespace IncrementalTest
