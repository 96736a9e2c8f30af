// The camera order of sorted listings and the sorted listing of an area.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AreaElementsFixture.h"
#include "Resource/Entity/Logical/CameraElement.h"

namespace AreaElementsTest {
namespace {

using Inventory::CCameraElement;
using Inventory::CCameraElementDescendingSort;
using CameraList = std::vector<CCameraElement::Ref>;

CCameraElement::Ref NamedCamera(ID id, const std::string& name) {
    return CCameraElement::Ref(new CCameraElement(CameraIn(id, INVALID_ID, name)));
}

std::vector<std::string> NamesOf(const CameraList& cameras) {
    std::vector<std::string> names;
    for (const auto& camera : cameras) {
        names.push_back(camera ? camera->GetCameraElementName() : "<null>");
    }
    return names;
}

CameraList Sorted(CameraList cameras) {
    std::stable_sort(cameras.begin(), cameras.end(), CCameraElementDescendingSort());
    return cameras;
}

TEST(CameraSortTest, NamesSortAscendingByUnsignedBytes) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {{"B", "a", "A"}, {"A", "B", "a"}},           // upper case before lower case
        {{"Cam1", "Cam"}, {"Cam", "Cam1"}},           // a prefix before the longer name
        {{"Cam10", "Cam9", "Cam2"}, {"Cam10", "Cam2", "Cam9"}},  // bytes, not numbers
        {{"\xC3\xA9t\xC3\xA9", "zone", ""}, {"", "zone", "\xC3\xA9t\xC3\xA9"}},  // bytes above 0x7F last
    };
    for (const Case& c : cases) {
        CameraList cameras;
        for (const std::string& name : c.names) {
            cameras.push_back(NamedCamera(static_cast<ID>(cameras.size() + 1), name));
        }
        EXPECT_EQ(NamesOf(Sorted(cameras)), c.sorted);
    }
}

TEST(CameraSortTest, NullCamerasComeFirstAndNeverBeforeEachOther) {
    const CCameraElementDescendingSort before;
    const CCameraElement::Ref camera = NamedCamera(1, "A");
    EXPECT_TRUE(before(nullptr, camera));
    EXPECT_FALSE(before(camera, nullptr));
    EXPECT_FALSE(before(nullptr, nullptr));
    EXPECT_EQ(NamesOf(Sorted({camera, nullptr, NamedCamera(2, "B"), nullptr})),
              (std::vector<std::string>{"<null>", "<null>", "A", "B"}));
}

TEST(CameraSortTest, EqualNamesKeepTheirOrder) {
    const CameraList sorted =
        Sorted({NamedCamera(5, "gate"), NamedCamera(2, "door"), NamedCamera(9, "gate"), NamedCamera(1, "gate")});
    EXPECT_EQ(IdsOf(sorted), (std::vector<ID>{2, 5, 9, 1}));
}

class SortedCamerasTest : public CAreaElementsTest {};

TEST_F(SortedCamerasTest, AreaWhoseCamerasAreAllBelowItGivesFalseAndNothing) {
    Create(1, INVALID_ID, "top");
    Create(2, 1, "below");
    Store().CreateCameraElement(CameraIn(10, 2, "B"), false);
    CameraList out;
    EXPECT_FALSE(Manager().FindAreaByID(1)->GetSortedCamerasOfCurrentArea(out));
    EXPECT_TRUE(out.empty());
}

TEST_F(SortedCamerasTest, SortsTheAreasOwnCamerasTogetherWithWhatTheListHeld) {
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    Create(2, 1, "below");
    Store().CreateCameraElement(CameraIn(10, 1, "B"), false);
    Store().CreateCameraElement(CameraIn(11, 1, "a"), false);
    Store().CreateCameraElement(CameraIn(12, 2, "0 below"), false);
    CameraList out{NamedCamera(90, "A")};
    ASSERT_TRUE(top->GetSortedCamerasOfCurrentArea(out));
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"A", "B", "a"}));
}

}  // namespace
}  // namespace AreaElementsTest
