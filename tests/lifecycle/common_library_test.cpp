// The sub-library list: registration order, the first refusal ending an
// update, and the list emptied only by UnInit.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CommLibrary/CommonLibraryMgr.h"
#include "LifecycleFixture.h"

namespace LifecycleTest {
namespace {

using Inventory::CCommonLibraryMgr;

// Tests of the process-wide manager, whose list would otherwise carry over from one test to the
// next; hence UnInit on both sides of each test. TearDown runs before the fixture's members are
// destroyed, so the fakes still exist when the manager makes its last calls to them.
class CCommonLibraryMgrTest : public ::testing::Test {
protected:
    void SetUp() override { Manager().UnInit(); }
    void TearDown() override { Manager().UnInit(); }
    static CCommonLibraryMgr& Manager() { return CCommonLibraryMgr::Instance(); }

    // Made here, registered by the test: they outlive the UnInit of TearDown.
    CFakeLibrary& Make(std::string name, bool accepts = true, std::string errorText = "") {
        m_libraries.emplace_back(std::move(name), accepts, std::move(errorText));
        return m_libraries.back();
    }

private:
    // A list, because the manager is handed plain pointers to the elements: a later Make must not
    // move the ones already registered, as a growing vector would.
    std::list<CFakeLibrary> m_libraries;
};

TEST_F(CCommonLibraryMgrTest, UpdateWithNoLibrarySucceedsAndLeavesTheErrorEmpty) {
    std::string error;
    EXPECT_TRUE(Manager().UpdateFrame(error, 1));
    EXPECT_EQ(error, "");
}

TEST_F(CCommonLibraryMgrTest, SecondOfThreeRefusingEndsTheUpdateBeforeTheThird) {
    CFakeLibrary& first = Make("first");
    CFakeLibrary& second = Make("second", false, "second refused");
    CFakeLibrary& third = Make("third");
    Manager().AddCommonLibrary(&first);
    Manager().AddCommonLibrary(&second);
    Manager().AddCommonLibrary(&third);

    std::string error;
    EXPECT_FALSE(Manager().UpdateFrame(error, 4));

    // The text comes from the library that refused. Both the first and the second saw the number
    // 4, so the refusal ends the walk without undoing the calls before it.
    EXPECT_EQ(error, "second refused");
    EXPECT_EQ(first.calls, std::vector<std::string>{"first.UpdateFrame 4"});
    EXPECT_EQ(second.calls, std::vector<std::string>{"second.UpdateFrame 4"});
    EXPECT_TRUE(third.calls.empty());
}

TEST_F(CCommonLibraryMgrTest, StopWorkingReachesEveryLibraryInOrderAndKeepsThem) {
    std::vector<std::string> order;
    CFakeLibrary& first = Make("first", false, "refuses updates");
    CFakeLibrary& second = Make("second");
    first.onStop = [&] { order.push_back("first"); };
    second.onStop = [&] { order.push_back("second"); };
    Manager().AddCommonLibrary(&first);
    Manager().AddCommonLibrary(&second);

    EXPECT_TRUE(Manager().StopWorking(9));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    std::string error;
    // The result is ignored on purpose: first refuses updates, so this returns false. What counts
    // is the recorded call, which shows the library is still in the list.
    Manager().UpdateFrame(error, 0);
    EXPECT_EQ(first.calls.back(), "first.UpdateFrame 0") << "still registered after StopWorking";
}

TEST_F(CCommonLibraryMgrTest, NullIsIgnoredAndARepeatIsCalledTwice) {
    CFakeLibrary& library = Make("library");
    Manager().AddCommonLibrary(nullptr);
    Manager().AddCommonLibrary(&library);
    Manager().AddCommonLibrary(&library);

    std::string error;
    EXPECT_TRUE(Manager().UpdateFrame(error, 2));
    EXPECT_TRUE(Manager().StopWorking(3));

    EXPECT_EQ(library.calls, (std::vector<std::string>{"library.UpdateFrame 2", "library.UpdateFrame 2",
                                                       "library.StopWorking 3", "library.StopWorking 3"}));
}

TEST_F(CCommonLibraryMgrTest, SecondUnInitFindsTheListEmpty) {
    CFakeLibrary& library = Make("library");
    Manager().AddCommonLibrary(&library);

    EXPECT_TRUE(Manager().UnInit());
    EXPECT_TRUE(Manager().UnInit());

    // One call for two UnInits: the first reached the library and dropped it from the list, and
    // the second still reports success with nothing to do.
    EXPECT_EQ(library.calls, std::vector<std::string>{"library.UnInit"});
}

TEST_F(CCommonLibraryMgrTest, LibraryRegisteringAnotherDuringTheUpdateDoesNotBreakTheWalk) {
    CFakeLibrary& late = Make("late");
    CFakeLibrary& registrar = Make("registrar");
    registrar.onUpdate = [&] { Manager().AddCommonLibrary(&late); };
    Manager().AddCommonLibrary(&registrar);

    std::string error;
    EXPECT_TRUE(Manager().UpdateFrame(error, 0));
    EXPECT_TRUE(late.calls.empty()) << "joins with the next fan-out";

    // The registrar adds late again during this update. Still, late is called once: the entry from
    // the first update takes part, while the one added now waits for the next walk.
    EXPECT_TRUE(Manager().UpdateFrame(error, 1));
    EXPECT_EQ(late.calls, std::vector<std::string>{"late.UpdateFrame 1"});
}

}  // namespace
}  // namespace LifecycleTest
