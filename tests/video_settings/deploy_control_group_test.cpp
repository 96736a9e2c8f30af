// The deploy-control group store: replacement by id, lookups by camera,
// the stop, and readers racing a modification.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "VideoSettingsFixture.h"

namespace VideoSettingsTest {
namespace {

using DeployControlGroupTest = CVideoSettingsTest;

TEST_F(DeployControlGroupTest, AddingAHeldIdReplacesTheGroupWhileTheOldHolderKeepsItsCopy) {
    Groups().AddDeployControlGroup(Group(3, "gate", {30}));
    const auto old = Groups().FindDeployControlGroupByID(3);
    ASSERT_TRUE(old);
    Groups().AddDeployControlGroup(Group(3, "gate 2", {31}));
    const auto replaced = Groups().FindDeployControlGroupByID(3);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, old);
    EXPECT_EQ(old->GetName(), "gate");
    EXPECT_EQ(replaced->GetName(), "gate 2");
    EXPECT_TRUE(old->HasOneRef()) << "the store dropped its reference";
}

TEST_F(DeployControlGroupTest, ACameraFindsTheGroupWithTheSmallestId) {
    Groups().AddDeployControlGroup(Group(7, "seven", {100, 200}));
    Groups().AddDeployControlGroup(Group(3, "three", {200}));
    EXPECT_EQ(Groups().FindDeployControlGroupByCameraID(200)->GetGroupID(), 3u);
    EXPECT_EQ(Groups().FindDeployControlGroupByCameraID(100)->GetGroupID(), 7u);
    EXPECT_FALSE(Groups().FindDeployControlGroupByCameraID(300));
    EXPECT_TRUE(Groups().DeleteDeployControlGroup(3));
    EXPECT_TRUE(Groups().DeleteDeployControlGroup(3)) << "an id not held still succeeds";
    EXPECT_EQ(Groups().FindDeployControlGroupByCameraID(200)->GetGroupID(), 7u);
}

TEST_F(DeployControlGroupTest, AfterStopBothLookupsAreEmpty) {
    Groups().AddDeployControlGroup(Group(1, "one", {10}));
    const auto held = Groups().FindDeployControlGroupByID(1);
    Groups().UninitManager();
    EXPECT_FALSE(Groups().FindDeployControlGroupByID(1));
    EXPECT_FALSE(Groups().FindDeployControlGroupByCameraID(10));
    EXPECT_EQ(held->GetName(), "one");
}

TEST_F(DeployControlGroupTest, ThreadsReadAGroupWhileItsDescriptionIsReplaced) {
    Groups().AddDeployControlGroup(Group(1, "g0", {0}));
    const auto group = Groups().FindDeployControlGroupByID(1);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        std::set<ID> cameras;
        while (!stop.load()) {
            const std::string name = group->GetName();
            group->GetCameraID(cameras);
            EXPECT_EQ(name.substr(0, 1), "g");
            EXPECT_EQ(cameras.size(), 1u);
            static_cast<void>(Groups().FindDeployControlGroupByCameraID(*cameras.begin()));
        }
    });
    for (ID i = 1; i <= 300; ++i) {
        ASSERT_TRUE(group->ModifyInfo(Group(1, "g" + std::to_string(i), {i})));
    }
    stop = true;
    reader.join();
    EXPECT_EQ(group->GetName(), "g300");
    EXPECT_EQ(group->GetGroupID(), 1u);
}

}  // namespace
}  // namespace VideoSettingsTest
