// The element store's hot-spot and resource-on-map indexes, its listing of
// a resource type, its camera-serial index, and the ability and attribute
// answers over a few cameras.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "EmapSerialFixture.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Resource/Entity/Logical/ElementManager.h"

namespace EmapSerialTest {
namespace {

using Inventory::CBodyAttribute;
using Inventory::CElementManagerInner;
using Inventory::CFaceAttribute;
using Inventory::HotSpotsInfo;
using Inventory::ID;
using Inventory::ResourceKey;

HotSpotsInfo HotSpot(ID id, ID emap, std::int32_t type, ID resource, std::int32_t method) {
    HotSpotsInfo hotSpot;
    hotSpot.id = id;
    hotSpot.emap_id = emap;
    hotSpot.resource_type = type;
    hotSpot.resource_id = resource;
    hotSpot.method = method;
    return hotSpot;
}

// Puts the download manager in all-download mode (a small camera count),
// as after an initial download of a small platform.
class AllDownloadMode {
public:
    AllDownloadMode() {
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_CAMERA, 10);
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_ENCODE_DEVICE, 1);
        Keystone::DownloadObjectList unused;
        Inventory::CDownloadInventory::Instance().CreateAsynInitDownloadObjects(unused);
    }
    ~AllDownloadMode() { WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts(); }
};

class StoreMapsTest : public ::testing::Test {
protected:
    CElementManagerInner& Store() { return CElementManagerInner::Instance(); }
    bool OnMap(std::int32_t type, ID id) {
        return Store().IsResourceOnMap(static_cast<comm_method::ResourceType>(type), id);
    }

    CleanStore store;
};

TEST_F(StoreMapsTest, HotSpotMethodsDriveTheResourceOnMapIndex) {
    AllDownloadMode mode;
    ASSERT_TRUE(Inventory::CDownloadInventory::Instance().IsResourceAllDownloadMode());

    Store().AddHotSpotsData(2, {{1, HotSpot(1, 5, 1001, 40, 0)}, {2, HotSpot(2, 5, 1002, 41, 0)}});
    EXPECT_TRUE(OnMap(1001, 40));
    EXPECT_TRUE(OnMap(1002, 41));
    EXPECT_FALSE(OnMap(1001, 41)) << "the type takes part in the key";

    // Changed to show another camera: the index keeps what the hot spot
    // showed when it was added.
    Store().AddHotSpotsData(2, {{1, HotSpot(1, 5, 1001, 99, 1)}});
    EXPECT_TRUE(OnMap(1001, 40));
    EXPECT_FALSE(OnMap(1001, 99));

    Store().AddHotSpotsData(2, {{2, HotSpot(2, 5, 1002, 41, 2)}, {3, HotSpot(3, 5, 1003, 42, 7)}});
    EXPECT_FALSE(OnMap(1002, 41)) << "added, then deleted";
    EXPECT_FALSE(OnMap(1003, 42)) << "an unknown method is ignored";
}

TEST_F(StoreMapsTest, DeletingTheHotSpotsOfEmapsTouchesOnlyThatSite) {
    AllDownloadMode mode;
    Store().AddHotSpotsData(2, {{1, HotSpot(1, 5, 1001, 40, 0)}, {2, HotSpot(2, 6, 1001, 41, 0)},
                                {3, HotSpot(3, 7, 1001, 42, 0)}});
    Store().AddHotSpotsData(3, {{9, HotSpot(9, 5, 1001, 43, 0)}});

    Store().DeleteHotSpotsByMapID(2, {5, 6});
    EXPECT_FALSE(OnMap(1001, 40));
    EXPECT_FALSE(OnMap(1001, 41));
    EXPECT_TRUE(OnMap(1001, 42));
    EXPECT_TRUE(OnMap(1001, 43)) << "e-map 5 of site 3 keeps its hot spots";

    Store().DeleteHotSpotsByMapID(4, {7});  // no hot spots held for the site
    EXPECT_TRUE(OnMap(1001, 42));
}

TEST_F(StoreMapsTest, AResourceShownTwiceStaysOnTheMapUntilBothGo) {
    AllDownloadMode mode;
    Store().AddHotSpotsData(2, {{1, HotSpot(1, 5, 1001, 40, 0)}, {2, HotSpot(2, 6, 1001, 40, 0)}});
    Store().DeleteHotSpotsByMapID(2, {5});
    EXPECT_TRUE(OnMap(1001, 40));
    Store().AddHotSpotsData(2, {{2, HotSpot(2, 6, 1001, 40, 2)}});
    EXPECT_FALSE(OnMap(1001, 40));
}

TEST_F(StoreMapsTest, OutsideAllDownloadModeEveryResourceIsOnAMap) {
    WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_CAMERA, 1000000);
    Keystone::DownloadObjectList unused;
    Inventory::CDownloadInventory::Instance().CreateAsynInitDownloadObjects(unused);
    WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
    ASSERT_FALSE(Inventory::CDownloadInventory::Instance().IsResourceAllDownloadMode());
    EXPECT_TRUE(OnMap(1001, 12345));
}

TEST_F(StoreMapsTest, UninitManagerEmptiesTheHotSpotAndSerialIndexes) {
    AllDownloadMode mode;
    Store().AddHotSpotsData(2, {{1, HotSpot(1, 5, 1001, 40, 0)}});
    Inventory::CameraSerialInfor serial{40, 123, 2, 0};
    Store().UpdateCameraSerial({{40, serial}});
    Store().UninitManager();
    Store().InitManager();
    EXPECT_FALSE(OnMap(1001, 40));
    EXPECT_EQ(Store().GetCameraIDBySerialNumber(123), Inventory::INVALID_ID);
}

TEST_F(StoreMapsTest, ConcurrentHotSpotEditsAndQueriesThread) {
    AllDownloadMode mode;
    std::thread writer([this] {
        for (ID i = 1; i <= 300; ++i) {
            Store().AddHotSpotsData(i % 3, {{i, HotSpot(i, i % 7, 1001, i, 0)}});
            if (i % 5 == 0) {
                Store().DeleteHotSpotsByMapID(i % 3, {i % 7});
            }
        }
    });
    for (ID i = 1; i <= 300; ++i) {
        OnMap(1001, i);
    }
    writer.join();
    Store().DeleteHotSpotsByMapID(0, {0, 1, 2, 3, 4, 5, 6});
    Store().DeleteHotSpotsByMapID(1, {0, 1, 2, 3, 4, 5, 6});
    Store().DeleteHotSpotsByMapID(2, {0, 1, 2, 3, 4, 5, 6});
    for (ID i = 1; i <= 300; ++i) {
        ASSERT_FALSE(OnMap(1001, i)) << i;
    }
}

// ---- Camera-serial index -------------------------------------------------------------

Inventory::CameraSerialInfor Serial(ID element, std::uint32_t serial, ID site, std::int32_t method) {
    return Inventory::CameraSerialInfor{element, serial, site, method};
}

TEST_F(StoreMapsTest, SerialDeletionsByNumberAndByCamera) {
    Store().UpdateCameraSerial({{10, Serial(10, 7, 1, 0)}, {20, Serial(20, 7, 2, 0)}, {30, Serial(30, 8, 1, 0)}});
    EXPECT_EQ(Store().GetCameraIDBySerialNumber(7), 10u);

    // The camera's own entry goes when it holds the number.
    Store().UpdateCameraSerial({{20, Serial(20, 7, 2, 2)}});
    EXPECT_EQ(Store().GetCameraIDBySerialNumber(7), 10u);
    Inventory::ResourceKey key;
    Store().UpdateCameraSerial({{20, Serial(20, 7, 2, 0)}});

    // A deletion naming another camera removes the first entry with the number.
    Store().UpdateCameraSerial({{99, Serial(99, 7, 1, 2)}});
    ASSERT_TRUE(Store().GetCameraIDBySerialNumber(key, 7));
    EXPECT_EQ(key.resource_id, 20u);
    EXPECT_EQ(key.site_id, 2u);

    // A deletion without a number removes the camera's entry.
    Store().UpdateCameraSerial({{30, Serial(30, Inventory::kNoSerialNumber, 1, 2)}});
    EXPECT_EQ(Store().GetCameraIDBySerialNumber(8), Inventory::INVALID_ID);
    EXPECT_EQ(Store().GetCameraIDBySerialNumber(7), 20u);
}

TEST_F(StoreMapsTest, AnEmptySerialIndexAnswersNone) {
    EXPECT_EQ(Store().GetCameraIDBySerialNumber(7), Inventory::INVALID_ID);
    ResourceKey key(4, 5);
    EXPECT_FALSE(Store().GetCameraIDBySerialNumber(key, 7));
    EXPECT_EQ(key.site_id, 4u);
    EXPECT_EQ(key.resource_id, 5u);
}

// ---- Elements of a type, abilities and attributes ----------------------------------------

Inventory::CameraStruct Camera(ID id, std::vector<unsigned int> abilities = {}) {
    Inventory::CameraStruct camera;
    camera.element_attribute.element_id = id;
    camera.element_attribute.name = "camera " + std::to_string(id);
    camera.element_attribute.ability = std::move(abilities);
    return camera;
}

TEST_F(StoreMapsTest, SiteResourcesOfOtherTypesAreListedByTheirOwnType) {
    for (const auto& [id, type] : std::vector<std::pair<ID, comm_method::ResourceType>>{
             {1, comm_method::RESOURCE_OTHER_ELEMENT_1007}, {2, comm_method::RESOURCE_OTHER_ELEMENT_1004},
             {3, comm_method::RESOURCE_OTHER_ELEMENT_1007}}) {
        Inventory::OtherElementStruct other;
        other.element_attribute.element_id = id;
        other.element_attribute.element_type = type;
        ASSERT_TRUE(Store().CreateOtherElement(other, false));
    }
    ASSERT_TRUE(Store().CreateCameraElement(Camera(4), false));
    ASSERT_TRUE(Store().CreateCameraElement(Camera(5), false));

    const auto listed = [this](comm_method::ResourceType type) {
        Inventory::CElementManager::RefList<Inventory::CElement> out;
        Inventory::CElementManager::Instance().GetAllSiteResource(out, type, nullptr);
        std::vector<ID> ids;
        for (const auto& element : out) {
            ids.push_back(element->GetID());
        }
        return ids;
    };
    EXPECT_EQ(listed(comm_method::RESOURCE_OTHER_ELEMENT_1007), (std::vector<ID>{1, 3}));
    EXPECT_EQ(listed(comm_method::RESOURCE_OTHER_ELEMENT_1004), (std::vector<ID>{2}));
    EXPECT_EQ(listed(comm_method::RESOURCE_CAMERA), (std::vector<ID>{4, 5}));
    EXPECT_TRUE(listed(comm_method::RESOURCE_DOOR).empty());
}

TEST_F(StoreMapsTest, CamerasByAbility) {
    ASSERT_TRUE(Store().CreateCameraElement(Camera(1, {5033, 31}), false));
    ASSERT_TRUE(Store().CreateCameraElement(Camera(2, {31, 31}), false));
    ASSERT_TRUE(Store().CreateCameraElement(Camera(3), false));

    CElementManagerInner::RefList<Inventory::CCameraElement> with31;
    Store().GetAbilityCameras(with31, 31);
    ASSERT_EQ(with31.size(), 2u);
    EXPECT_EQ(with31[1]->GetID(), 2u);

    const auto classes = Store().ClassifyCameraIDByAbility({ResourceKey(0, 2), ResourceKey(0, 1), ResourceKey(0, 77)});
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes.at(31).size(), 3u) << "a value listed twice adds the camera twice";
    EXPECT_EQ(classes.at(5033).size(), 1u);
}

struct SupportCase {
    std::vector<bool> recognises;  // one camera per entry; in the key list
    int missingKeys;               // further keys naming no camera
    int expected;
};

class AttributeSupportTest : public StoreMapsTest, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(AttributeSupportTest, CountsOfThePersonAndFaceAttributes) {
    const SupportCase& c = GetParam();
    std::vector<ResourceKey> keys;
    ID id = 1;
    for (const bool recognises : c.recognises) {
        Inventory::CameraStruct camera = Camera(id);
        if (recognises) {
            camera.camera_attribute.human_attribute.vs_gender = {1, 2};
            camera.camera_attribute.face_attribute.vs_mask = {0, 1};
        }
        ASSERT_TRUE(Store().CreateCameraElement(camera, false));
        keys.emplace_back(0, id++);
    }
    for (int i = 0; i < c.missingKeys; ++i) {
        keys.emplace_back(0, 1000 + i);
    }
    const auto body = Store().GetPersonAttributeSupport(keys);
    ASSERT_EQ(body.size(), 13u);
    EXPECT_EQ(body.at(CBodyAttribute::GENDER), c.expected);
    EXPECT_EQ(body.at(CBodyAttribute::AGE_GROUP), 0);
    const auto face = Store().GetFaceAttributeSupport(keys);
    ASSERT_EQ(face.size(), 6u);
    EXPECT_EQ(face.at(CFaceAttribute::FACE_MASK), c.expected);
    EXPECT_EQ(face.count(static_cast<CFaceAttribute::FaceAttrType>(4)), 0u);
    if (c.missingKeys == 0) {
        EXPECT_EQ(Store().GetPersonAttributeSupport({}), body) << "no keys: every camera of the index";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttributeSupportTest,
    ::testing::Values(SupportCase{{true}, 0, 1},                // one camera: the raw count
                      SupportCase{{true, true}, 0, 2},          //
                      SupportCase{{true, false}, 0, 1},         //
                      SupportCase{{true, false, false}, 0, 1},  // some of three
                      SupportCase{{true, true, true}, 0, 2},    // all of three
                      SupportCase{{false, false, false}, 0, 0},  //
                      SupportCase{{true, true}, 1, 1}));        // a key naming no camera still counts

TEST_F(StoreMapsTest, AttributeListsAreThoseOfTheLastFoundCamera) {
    Inventory::CameraStruct first = Camera(1);
    first.camera_attribute.human_attribute.vs_gender = {1};
    first.camera_attribute.human_attribute.vs_hat = {4};
    Inventory::CameraStruct second = Camera(2);
    second.camera_attribute.human_attribute.vs_gender = {2, 3};
    second.camera_attribute.face_attribute.vc_smile = {1};
    ASSERT_TRUE(Store().CreateCameraElement(first, false));
    ASSERT_TRUE(Store().CreateCameraElement(second, false));

    const auto lists = Store().GetPersonAttributeFromCamera({ResourceKey(0, 1), ResourceKey(0, 2), ResourceKey(0, 9)});
    ASSERT_EQ(lists.size(), 13u);
    EXPECT_EQ(lists.at(CBodyAttribute::GENDER), (std::vector<std::int32_t>{2, 3}));
    EXPECT_TRUE(lists.at(CBodyAttribute::HAT).empty());
    const auto faces = Store().GetFaceAttributeFromCamera({ResourceKey(0, 2)});
    EXPECT_EQ(faces.at(CFaceAttribute::FACE_SMILE), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(Store().GetFaceAttributeFromCamera({ResourceKey(0, 9)}).empty());
}

}  // namespace
}  // namespace EmapSerialTest
