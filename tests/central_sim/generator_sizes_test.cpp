// The generator's per-site sizes: the central site may have its own count
// of root areas; the remote sites keep the shared one, and the validation
// counts the records of each site as it will be made.

#include <gtest/gtest.h>

#include <string>

#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace SimTest {
namespace {

using namespace CentralSim;

std::size_t AreasOfSite(const rapidjson::Document& fixture, int site) {
    const rapidjson::Value& areas = fixture["Records"]["1010"];
    std::size_t count = 0;
    for (const rapidjson::Value& area : areas.GetArray()) {
        count += GetInt(area, "SiteID", -1) == site ? 1 : 0;
    }
    return count;
}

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

TEST(GeneratorSizes, TheRecordLimitCountsTheCentralSiteOnItsOwn) {
    GeneratorOptionsStruct options;
    options.rootAreas = 1;
    options.areaDepth = 1;
    options.camerasPerArea = 100000;
    options.centralRootAreas = 30;  // 30 x 100 000 cameras: over the limit
    std::string error;
    EXPECT_FALSE(ValidateGeneratorOptions(options, &error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    options.centralRootAreas = 1;
    EXPECT_TRUE(ValidateGeneratorOptions(options, &error)) << error;
    options.centralRootAreas = -2;
    EXPECT_FALSE(ValidateGeneratorOptions(options, &error));
}

}  // namespace
}  // namespace SimTest
