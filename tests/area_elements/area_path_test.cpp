// The paths of an area from the top of its site down, in both entry forms.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AreaElementsFixture.h"

namespace AreaElementsTest {
namespace {

// "id:name:type" per entry.
std::vector<std::string> Steps(const Inventory::AreaLinkList& path) {
    std::vector<std::string> steps;
    for (const auto& step : path) {
        steps.push_back(std::to_string(step.first) + ":" + (step.second ? step.second->GetAreaName() : "<null>") +
                        ":" + std::to_string(step.second ? static_cast<int>(step.second->GetAreaType()) : -1));
    }
    return steps;
}

class AreaPathTest : public CAreaElementsTest {
protected:
    static CArea::Ref Typed(ID id, ID parent, const std::string& name, Inventory::AreaType type) {
        Inventory::AreaStruct record = AreaRecord(id, parent, name);
        record.area_type = type;
        return Manager().CreateArea(record, false);
    }
};

TEST_F(AreaPathTest, BriefPathRunsFromTheTopDownToTheArea) {
    Typed(1, INVALID_ID, "Site top", static_cast<Inventory::AreaType>(0));
    Typed(2, 1, "Floor", static_cast<Inventory::AreaType>(1));
    const CArea::Ref room = Typed(3, 2, "Room", static_cast<Inventory::AreaType>(2));
    Inventory::AreaLinkList path;
    room->GetAreaPath(path);
    EXPECT_EQ(Steps(path), (std::vector<std::string>{"1:Site top:0", "2:Floor:1", "3:Room:2"}));
}

TEST_F(AreaPathTest, TopAreaHasItselfAloneAndEntriesGoInFrontOfWhatWasHeld) {
    const CArea::Ref top = Typed(1, INVALID_ID, "Top", static_cast<Inventory::AreaType>(0));
    Inventory::AreaLinkList path{{99, nullptr}};
    top->GetAreaPath(path);
    EXPECT_EQ(Steps(path), (std::vector<std::string>{"1:Top:0", "99:<null>:-1"}));

    std::vector<std::pair<ID, std::string>> named{{99, "held"}};
    top->GetAreaPath(named);
    EXPECT_EQ(named, (std::vector<std::pair<ID, std::string>>{{1, "Top"}, {99, "held"}}));
}

TEST_F(AreaPathTest, EachEntryHasABriefOfItsOwn) {
    Typed(1, INVALID_ID, "Top", static_cast<Inventory::AreaType>(0));
    const CArea::Ref below = Typed(2, 1, "Below", static_cast<Inventory::AreaType>(0));
    Inventory::AreaLinkList first;
    Inventory::AreaLinkList second;
    below->GetAreaPath(first);
    below->GetAreaPath(second);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(first[0].second, second[0].second);
    first[0].second->SetAreaName("changed");
    EXPECT_EQ(second[0].second->GetAreaName(), "Top");
    EXPECT_EQ(Manager().FindAreaByID(1)->GetName(), "Top");
}

TEST_F(AreaPathTest, MissingAncestorEndsThePathAtTheLastOneFound) {
    // 3's parent 2 names a parent (1) that the manager does not hold.
    Create(2, INVALID_ID, "Orphan top");
    const CArea::Ref orphanChild = Create(3, 2, "Child");
    Inventory::AreaStruct dangling = AreaRecord(2, 1, "Orphan top");
    Manager().FindAreaByID(2)->ModofyAreaInfo(dangling);
    Inventory::AreaLinkList path;
    orphanChild->GetAreaPath(path);
    EXPECT_EQ(Steps(path).size(), 2u);
    EXPECT_EQ(path.front().first, 2u);
}

}  // namespace
}  // namespace AreaElementsTest
