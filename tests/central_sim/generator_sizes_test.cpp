// The generator's per-site sizes: the central site may have its own count
// of root areas; the remote sites keep the shared one, and the validation
// counts the records of each site as it will be made.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace SimTest {
namespace {

using namespace CentralSim;

// Generates fixtures with chosen sizes and counts the records per site straight from the JSON,
// without loading them into a model. Records are grouped under their type code as text, and a
// record's SiteID says whose it is, with 0 for the central site. The tests cover the references
// from record settings and groups to cameras, the central site's own root count, and the limit on
// the number of records.
std::size_t AreasOfSite(const rapidjson::Document& fixture, int site) {
    const rapidjson::Value& areas = fixture["Records"]["1010"];
    std::size_t count = 0;
    for (const rapidjson::Value& area : areas.GetArray()) {
        count += GetInt(area, "SiteID", -1) == site ? 1 : 0;
    }
    return count;
}

// A type without records may have no member at all, so this falls back to an empty array that
// callers can loop over. The array is static because a reference to it is returned and has to
// outlive the call.
const rapidjson::Value& RecordsOf(const rapidjson::Document& fixture, int type) {
    static const rapidjson::Value none(rapidjson::kArrayType);
    const std::string key = std::to_string(type);
    const auto found = fixture["Records"].FindMember(key.c_str());
    return found == fixture["Records"].MemberEnd() ? none : found->value;
}

// Settings need a camera of their own, so their number is the smaller of 5 and the central
// cameras: 3 areas x 1 camera give 3, 3 x 2 = 6 give 5. Groups may share cameras, so all 4 are
// made as soon as there is one camera.
TEST(GeneratorSizes, RecordSettingsAndGroupsNameOnlyCamerasItMade) {
    struct CaseStruct {
        int camerasPerArea;
        int remoteSites;
        std::size_t settings;  // of 5 asked
        std::size_t groups;    // of 4 asked
    };
    // One root area with two children per site: 3 areas, so 3 x cameras per area.
    const CaseStruct cases[] = {
        {0, 0, 0, 0},  // no camera at all: nothing to point at
        {0, 2, 0, 0},
        {1, 0, 3, 4},  // fewer cameras than settings: one each; groups share cameras
        {1, 2, 3, 4},  // the remote sites' cameras are not the central site's
        {2, 0, 5, 4},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE("cameras per area " + std::to_string(c.camerasPerArea) + ", remote sites " +
                     std::to_string(c.remoteSites));
        GeneratorOptionsStruct options;
        options.remoteSites = c.remoteSites;
        options.areaDepth = 2;
        options.areaFanOut = 2;
        options.camerasPerArea = c.camerasPerArea;
        options.recordSettings = 5;
        options.deployControlGroups = 4;
        rapidjson::Document fixture;
        ASSERT_TRUE(GenerateFixture(options, fixture));
        std::set<int> centralCameras;
        for (const rapidjson::Value& camera : RecordsOf(fixture, ResourceTypes::kCamera).GetArray()) {
            // Only central cameras are collected. With two remote sites and one camera per area
            // there are 9 cameras in all, but just 3 of them may be named below.
            if (GetInt(camera, "SiteID", -1) == 0) {
                centralCameras.insert(static_cast<int>(GetInt(camera, "ID", -1)));
            }
        }
        const rapidjson::Value& settings = RecordsOf(fixture, ResourceTypes::kRecordSetting);
        const rapidjson::Value& groups = RecordsOf(fixture, ResourceTypes::kDeployControlGroup);
        EXPECT_EQ(settings.Size(), c.settings);
        EXPECT_EQ(groups.Size(), c.groups);
        std::set<int> withSetting;
        for (const rapidjson::Value& setting : settings.GetArray()) {
            const int camera = static_cast<int>(GetInt(setting, "CameraElementID", -1));
            EXPECT_EQ(centralCameras.count(camera), 1u) << "record setting names camera " << camera;
            // insert reports false for a camera seen before, which would mean two settings for one
            // camera. The groups below get no such check, as they may share.
            EXPECT_TRUE(withSetting.insert(camera).second) << "camera " << camera << " has two record settings";
        }
        for (const rapidjson::Value& group : groups.GetArray()) {
            for (const rapidjson::Value& element : group["CameraElementList"]["Element"].GetArray()) {
                const int camera = static_cast<int>(GetInt(element, "ElementID", -1));
                EXPECT_EQ(centralCameras.count(camera), 1u) << "group names camera " << camera;
            }
        }
    }
}

// Each root brings itself and 3 children, 4 areas. The central site's 5 roots give 20; the two
// remote sites keep the shared 2 roots and give 8 each.
TEST(GeneratorSizes, TheCentralSiteMayHaveItsOwnRootCount) {
    GeneratorOptionsStruct options;
    options.remoteSites = 2;
    options.rootAreas = 2;
    options.centralRootAreas = 5;
    options.areaDepth = 2;
    options.areaFanOut = 3;  // 4 areas per root
    rapidjson::Document fixture;
    ASSERT_TRUE(GenerateFixture(options, fixture));
    EXPECT_EQ(AreasOfSite(fixture, 0), 20u);
    EXPECT_EQ(AreasOfSite(fixture, 1), 8u);
    EXPECT_EQ(AreasOfSite(fixture, 2), 8u);
}

// Leaving centralRootAreas alone must give the same fixture as setting it to the shared count. The
// whole JSON text is compared, so a difference in ids, GUIDs or order would show as well as one in
// the counts.
TEST(GeneratorSizes, WithoutItEverySiteHasTheSharedRootCount) {
    GeneratorOptionsStruct shared;
    shared.remoteSites = 1;
    shared.rootAreas = 3;
    GeneratorOptionsStruct same = shared;
    same.centralRootAreas = 3;
    rapidjson::Document a, b;
    ASSERT_TRUE(GenerateFixture(shared, a));
    ASSERT_TRUE(GenerateFixture(same, b));
    EXPECT_EQ(ToJsonText(a), ToJsonText(b));
    EXPECT_EQ(AreasOfSite(a, 0), AreasOfSite(a, 1));
}

// The shared root count alone stays within the limit at 100 000 cameras. Only counting the central
// site with its own 30 roots, 3 000 000 cameras, goes over it, so a validation that used rootAreas
// for all sites would wrongly accept this.
TEST(GeneratorSizes, TheRecordLimitCountsTheCentralSiteOnItsOwn) {
    GeneratorOptionsStruct options;
    options.rootAreas = 1;
    options.areaDepth = 1;
    options.camerasPerArea = 100000;
    options.centralRootAreas = 30;  // 30 x 100 000 cameras: over the limit
    std::string error;
    EXPECT_FALSE(ValidateGeneratorOptions(options, &error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    // Same options with one central root: acceptance here shows that the refusal above came from
    // the central count and not from the cameras per area.
    options.centralRootAreas = 1;
    EXPECT_TRUE(ValidateGeneratorOptions(options, &error)) << error;
    options.centralRootAreas = -2;
    EXPECT_FALSE(ValidateGeneratorOptions(options, &error));
}

}  // namespace
}  // namespace SimTest
