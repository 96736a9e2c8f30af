// Icons and the material manager: one icon per type name, the notices of the
// manager and of each icon and their order, the finds, the stop, the pool
// running dry, and readers racing a modification.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "VideoSettingsFixture.h"
#include "support/EventJournal.h"
#include "support/LogCapture.h"

namespace VideoSettingsTest {
namespace {

using Inventory::CIcon;
using Inventory::CIconObserver;
using Inventory::CMaterialManagerObserver;

// (source, state, type name, path): "manager" or "icon".
using Event = std::tuple<std::string, int, std::string, std::string>;

// Collects the notices of the manager and of icons in one journal, so that a test can compare
// their order across both sources. The fixture registers the recorder with the manager for the
// length of a test; a test that also wants an icon's notices adds the same recorder to that icon
// and removes it before ending. Notices arrive through the notify loop, so Delivered() flushes
// that loop before it reads the journal. The tests drive the manager through creation,
// modification and finds, and check the events or the icon handed back.
class Recorder : public CMaterialManagerObserver, public CIconObserver {
public:
    void UpdateMaterialManagerState(const CMaterialManagerObserver::Param& param) override {
        journal.Add({"manager", param->GetVal_enumState(), param->GetVal_str_type_name(), param->GetVal_str_url()});
    }
    void UpdateIconState(const CIconObserver::Param& param) override {
        journal.Add(
            {"icon", param->GetVal_enum_state_(), param->GetVal_icon_type_name_(), param->GetVal_str_file_path_()});
    }
    InventoryTest::CEventJournal<Event> journal;
};

class MaterialManagerTest : public CVideoSettingsTest {
protected:
    // The base fixture comes first here and last in TearDown, so the manager is used between the
    // two. The manager is given the recorder's address, and the recorder dies with the test
    // object, so it has to be unregistered in TearDown.
    void SetUp() override {
        CVideoSettingsTest::SetUp();
        Materials().AddObserver(&recorder);
    }
    void TearDown() override {
        Materials().RemoveObserver(&recorder);
        CVideoSettingsTest::TearDown();
    }
    // A failed flush is recorded but the events are still returned: an ASSERT cannot be used in a
    // function that returns a value.
    std::vector<Event> Delivered() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return recorder.journal.Events();
    }
    Recorder recorder;
};

TEST_F(MaterialManagerTest, ATypeNameHoldsOneIconAndOnlyTheFirstCreationIsAnnounced) {
    const auto icon = Materials().CreateIcon(Icon(1, "barrier", "/a.png"), true);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetID(), 1u);
    // The id and the path differ from the first icon, so the type name alone makes this a
    // duplicate. The result is empty, not the icon already held.
    EXPECT_FALSE(Materials().CreateIcon(Icon(2, "barrier", "/b.png", true), true));
    EXPECT_EQ(Materials().FindIconByTypeName("barrier"), icon);
    EXPECT_EQ(icon->GetIconFilePath(), "/a.png") << "the held icon is left as it was";
    EXPECT_EQ(Delivered(), (std::vector<Event>{{"manager", 1, "barrier", "/a.png"}}));
}

TEST_F(MaterialManagerTest, ModifyAnnouncesTheIconChangeBeforeTheManagerChange) {
    const auto icon = Materials().CreateIcon(Icon(1, "barrier", "/a.png"), false);
    icon->AddObserver(&recorder);
    EXPECT_FALSE(Materials().ModifyIcon(Icon(9, "unknown", "/x.png")));
    // A modification with an unchanged path still gives a manager notice (state 2) but no icon
    // notice. The next one changes the path and gives both, the icon's first. The unknown type
    // name above gives neither.
    ASSERT_TRUE(Materials().ModifyIcon(Icon(1, "barrier", "/a.png", true)));  // same path
    ASSERT_TRUE(Materials().ModifyIcon(Icon(1, "barrier", "/b.png", true)));
    EXPECT_FALSE(icon->IsIconDefault());
    EXPECT_EQ(Delivered(), (std::vector<Event>{{"manager", 1, "barrier", "/a.png"},
                                               {"manager", 2, "barrier", "/a.png"},
                                               {"icon", 0, "barrier", "/b.png"},
                                               {"manager", 2, "barrier", "/b.png"}}));
    icon->RemoveObserver(&recorder);
}

TEST_F(MaterialManagerTest, SettingTheCurrentFilePathAnnouncesNothing) {
    const auto icon = Materials().CreateIcon(Icon(1, "siren", "/s.png"), false);
    icon->AddObserver(&recorder);
    // The creation notice may still be waiting in the loop. Without this flush it could reach the
    // journal after Clear() and break the comparison below.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    recorder.journal.Clear();
    // Setting the same path again counts as success, so the return value does not tell whether
    // anything changed.
    EXPECT_TRUE(icon->SetIconFilePath("/s.png"));
    EXPECT_TRUE(icon->SetIconFilePath("/t.png"));
    EXPECT_EQ(Delivered(), (std::vector<Event>{{"icon", 0, "siren", "/t.png"}}));
    EXPECT_EQ(icon->GetIconFilePath(), "/t.png");
    icon->RemoveObserver(&recorder);
}

TEST_F(MaterialManagerTest, AFailedFindSetsTheThreadsLastError) {
    // Clearing first makes sure that the numbers checked below come from this find and not from an
    // earlier failure on the thread.
    Wren::Base::Error::ClearLastError();
    EXPECT_FALSE(Materials().FindIconByTypeName("absent"));
    EXPECT_EQ(Numbers(Wren::Base::Error::GetLastError()), std::make_tuple(2, 20, 2116));
}

TEST_F(MaterialManagerTest, AllIconsAreAppendedInTypeNameOrder) {
    std::vector<Inventory::CMaterialManager::IconRef> icons;
    EXPECT_TRUE(Materials().GetAllIcons(icons));
    EXPECT_TRUE(icons.empty());
    Materials().CreateIcon(Icon(1, "turnstile", "/t.png"), false);
    Materials().CreateIcon(Icon(2, "barrier", "/b.png"), false);
    // The null entry shows that the list is appended to and not cleared: one entry plus two icons
    // gives three. The icons are created against name order, so creation order would fail the
    // checks.
    icons.push_back(nullptr);
    EXPECT_TRUE(Materials().GetAllIcons(icons));
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_FALSE(icons[0]);
    EXPECT_EQ(icons[1]->GetIconTypeName(), "barrier");
    EXPECT_EQ(icons[2]->GetIconTypeName(), "turnstile");
}

TEST_F(MaterialManagerTest, AfterStopFindsAreEmptyWhileAHeldIconStaysValid) {
    auto held = Materials().CreateIcon(Icon(1, "barrier", "/a.png"), false);
    Materials().UninitManager();
    EXPECT_FALSE(Materials().FindIconByTypeName("barrier"));
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_EQ(held->GetIconFilePath(), "/a.png");
    EXPECT_FALSE(held->IsAlive());
    // The test's own reference is the last one, so neither the stopped manager nor the delayed
    // tasks run above still hold the icon.
    EXPECT_TRUE(held->HasOneRef());
}

TEST_F(MaterialManagerTest, AnIconThePoolCannotServeIsNotCreated) {
    InventoryTest::LogCapture capture;
    CIcon::memory_pool_.FailNextAllocations(1);
    EXPECT_FALSE(Materials().CreateIcon(Icon(1, "barrier", "/a.png"), false));
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "CreateIcon element failed."));
    // The failed creation must leave no entry under the type name, or the retry below would be
    // refused as a duplicate.
    EXPECT_FALSE(Materials().FindIconByTypeName("barrier"));
    EXPECT_TRUE(Materials().CreateIcon(Icon(1, "barrier", "/a.png"), false)) << "the next one is";
}

TEST_F(MaterialManagerTest, ThreadsReadAnIconWhileTheDownloadModifiesIt) {
    const auto icon = Materials().CreateIcon(Icon(1, "barrier", "/0.png"), false);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            const std::string path = icon->GetIconFilePath();
            // Each path written in this test starts with a slash, so the check holds whichever
            // modification the reader meets.
            EXPECT_EQ(path.front(), '/');
            static_cast<void>(icon->IsIconDefault());
        }
    });
    for (int i = 1; i <= 300; ++i) {
        ASSERT_TRUE(Materials().ModifyIcon(Icon(1, "barrier", "/" + std::to_string(i) + ".png", i % 2 == 0)));
    }
    // The reader loops until it sees this flag, so it must be set before the join.
    stop = true;
    reader.join();
    EXPECT_EQ(icon->GetIconFilePath(), "/300.png");
}

}  // namespace
}  // namespace VideoSettingsTest
