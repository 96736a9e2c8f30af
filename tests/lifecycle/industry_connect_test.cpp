// The declarations other plug-ins publish for "inventory.c": which files are
// read, which entries count, and what a broken file does to the rest.
//
// The manager only ever adds to its sets (they live as long as the process),
// so every test uses type codes of its own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "WrenBase/FileSystem.h"
#include "support/LogCapture.h"

namespace LifecycleTest {
namespace {

using Inventory::CIndustryConnectManager;
using TypeSet = CIndustryConnectManager::TypeSet;
namespace fs = std::filesystem;

// Lets a test use codes of its own, such as 41001, whether or not the enum names them.
comm_method::ResourceType T(int code) { return static_cast<comm_method::ResourceType>(code); }

// One ToPlugin entry. The last three fields are comma-separated lists of type codes, such as
// "41001,41002", and may be empty.
struct Declaration {
    std::string pluginId;
    std::string supportRemote;
    std::string cacheRawData;
    std::string elementNumCalculate;
};

// Builds the JSON text of a publish file with one ToPlugin entry per declaration, in the given
// order. The fields are pasted in without escaping, so they must not contain quotes or
// backslashes. No declarations give an empty ToPlugin array.
std::string PublishedFile(const std::vector<Declaration>& declarations) {
    std::string entries;
    for (const Declaration& d : declarations) {
        if (!entries.empty()) {
            entries += ",";
        }
        entries += R"({"PluginID":")" + d.pluginId +
                   R"(","Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":")" +
                   d.supportRemote + R"(","CacheRawData":")" + d.cacheRawData + R"(","ElementNumCalculate":")" +
                   d.elementNumCalculate + R"("}}}})";
    }
    return R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[)" + entries + "]}}";
}

// Gives each test a temporary folder for its publish files and a reset framework. The manager
// itself is not reset, so checks must allow for codes that earlier tests left in its sets.
class CIndustryConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name it has made.
        char pattern[] = "/tmp/industry_connect_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        Framework().Reset();
    }
    void TearDown() override {
        Framework().Reset();
        Wren::Base::FileSystem::ClearCurExePathForTest();
        // The overload with an error code does not throw, so a failed removal cannot disturb the
        // result of the test.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    static WrenHostDeck::CFrameworkManagerInterface& Framework() {
        return WrenHostDeck::CFrameworkManagerInterface::Instance();
    }
    static CIndustryConnectManager& Manager() { return CIndustryConnectManager::Instance(); }

    // Writes `content` to a file of the folder and returns its path.
    std::string Write(const std::string& relative, const std::string& content) const {
        const fs::path path = m_folder / relative;
        // The relative path may have several levels, as in the bundle test, and ofstream does not
        // create folders.
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before Init reads the file. An existing file is replaced.
        std::ofstream(path) << content;
        return path.string();
    }
    // Publishes a file for this plug-in, as another plug-in would.
    std::string Publish(const std::string& name, const std::string& content) const {
        const std::string path = Write(name, content);
        Framework().RegisterPublishAPIFile("inventory.c", path);
        return path;
    }
    // Only composes a path in the folder; no file is created there.
    std::string Missing(const std::string& name) const { return (m_folder / name).string(); }

    InventoryTest::LogCapture capture;
    fs::path m_folder;
};

TEST_F(CIndustryConnectTest, DeclaredRemoteTypesAnswerTrueAndOthersFalse) {
    Publish("access.json", PublishedFile({{"inventory.c", "41001,41002", "", ""}}));

    Manager().Init();

    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(41001)));
    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(41002)));
    EXPECT_FALSE(Manager().CheckSupportRemoteRes(T(41003)));
    TypeSet remote;
    Manager().GetSupportRemoteRes(remote);
    // Counts the two codes instead of comparing the whole set, which may hold codes of other
    // tests.
    EXPECT_EQ(remote.count(T(41001)) + remote.count(T(41002)), 2u);
}

TEST_F(CIndustryConnectTest, EachListFillsItsOwnSet) {
    Publish("intercom.json", PublishedFile({{"inventory.c", "42001", "42002", "42003"}}));

    Manager().Init();

    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(42001)));
    EXPECT_FALSE(Manager().CheckCacheRawDataRes(T(42001)));
    EXPECT_TRUE(Manager().CheckCacheRawDataRes(T(42002)));
    EXPECT_FALSE(Manager().CheckSupportRemoteRes(T(42002)));
    EXPECT_EQ(Manager().GetElementNumCalculateRes().count(T(42003)), 1u);
    EXPECT_FALSE(Manager().CheckSupportRemoteRes(T(42003)));
}

TEST_F(CIndustryConnectTest, MissingFileIsLoggedAndTheOtherFilesStillCount) {
    const std::string missing = Missing("gone.json");
    // Registered ahead of the good file, so the test also shows that a file that cannot be opened
    // does not end the reading.
    Framework().RegisterPublishAPIFile("inventory.c", missing);
    Publish("present.json", PublishedFile({{"inventory.c", "43001", "", ""}}));

    Manager().Init();

    EXPECT_TRUE(capture.Contains("ClientInventoryError", "OpenFile filed. file path:" + missing));
    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(43001)));
}

TEST_F(CIndustryConnectTest, MalformedFileIsLoggedAndTheOtherFilesStillCount) {
    // The text breaks off after a comma inside the first entry, so it cannot be parsed although it
    // names this plug-in.
    const std::string broken = Publish("broken.json", R"({"PublishAPI":{"ToPlugin":[{"PluginID":"inventory.c",)");
    Publish("good.json", PublishedFile({{"inventory.c", "44001", "", ""}}));

    Manager().Init();

    EXPECT_TRUE(capture.Contains("ClientInventoryError", "PublishAPI file is not JSON. file path:" + broken));
    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(44001)));
}

TEST_F(CIndustryConnectTest, EntriesForOtherPluginsOrWithABlankAddNothing) {
    Publish("others.json", PublishedFile({
                               {"inventory.c ", "45001", "45001", ""},
                               {"video.c", "45002", "", ""},
                               {"Inventory.c", "45003", "", ""},
                               {"inventory.c", "45004", "", ""},
                           }));

    Manager().Init();

    EXPECT_FALSE(Manager().CheckSupportRemoteRes(T(45001)));
    EXPECT_FALSE(Manager().CheckCacheRawDataRes(T(45001)));
    EXPECT_FALSE(Manager().CheckSupportRemoteRes(T(45002)));
    EXPECT_FALSE(Manager().CheckSupportRemoteRes(T(45003)));
    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(45004)));
}

TEST_F(CIndustryConnectTest, DuplicateDeclarationsLeaveOneCodeAndEmptyListsAddNothing) {
    Publish("a.json", PublishedFile({{"inventory.c", "46001,46001", "", ""}, {"inventory.c", "46001", "", ""}}));
    Publish("b.json", PublishedFile({{"inventory.c", "46001", "", ""}, {"inventory.c", "", "", ""}}));
    // The set may already hold codes of other tests, so growth is measured from this snapshot.
    TypeSet before;
    Manager().GetSupportRemoteRes(before);

    Manager().Init();

    TypeSet after;
    Manager().GetSupportRemoteRes(after);
    EXPECT_EQ(after.count(T(46001)), 1u);
    // Four mentions of 46001 add one element if the code is new, and none if an earlier run in the
    // same process has already added it.
    EXPECT_EQ(after.size(), before.size() + (before.count(T(46001)) ? 0 : 1));
}

TEST_F(CIndustryConnectTest, InitOnlyAddsSoALaterFileWithoutACodeKeepsIt) {
    Publish("shrinking.json", PublishedFile({{"inventory.c", "47001,47002", "", ""}}));
    Manager().Init();
    // Overwrites the file under the path that is already registered. The second Init reads 47002
    // alone, so 47001 can only come from the first.
    Write("shrinking.json", PublishedFile({{"inventory.c", "47002", "", ""}}));

    Manager().Init();

    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(47001)));
    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(47002)));
}

TEST_F(CIndustryConnectTest, EmptyDescriptionFallsBackToTheOwnFileOfTheBundle) {
    // The description is valid but lists no files, which sends Init to the plug-in's own file,
    // found from the path of the executable.
    Framework().SetPublishAPIDescription("inventory.c", R"({"PublishAPIDescription":{"PublishAPIList":[]}})");
    Write("Client.app/Contents/Resources/plugins/inventory.c/META_INFO/PublishAPI.json",
          PublishedFile({{"inventory.c", "48001", "", ""}}));
    // Dropping "Client" and "MacOS" from this path leaves Client.app/Contents, the folder under
    // which the file above was written.
    Wren::Base::FileSystem::SetCurExePathForTest((m_folder / "Client.app/Contents/MacOS/Client").string());

    Manager().Init();

    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(48001)));
}

TEST_F(CIndustryConnectTest, UnknownExecutablePathReadsNoFallbackFile) {
    // Longer than the path buffer: the executable's path cannot be given.
    Wren::Base::FileSystem::SetCurExePathForTest("/" + std::string(300, 'x') + "/MacOS/Client");

    Manager().Init();

    EXPECT_TRUE(capture.Contains("ClientInventoryError", "GetCurExePath failed"));
    // Without a path for the executable there is no fallback file to name, so no attempt to open
    // one may be logged.
    EXPECT_FALSE(capture.Contains("ClientInventoryError", "OpenFile filed"));
}

TEST_F(CIndustryConnectTest, EmapTypesAreTheCallersPlusCameras) {
    // The set is both input and output: 1002 from the caller stays and 1001 is added.
    TypeSet types{T(1002)};
    Manager().GetSupportRemoteEmapRes(types);
    EXPECT_EQ(types, (TypeSet{T(1001), T(1002)}));

    std::string statistics = "untouched";
    Manager().GetStatisticsResourceType(statistics);
    // The call leaves the caller's string as it was; it does not even clear it.
    EXPECT_EQ(statistics, "untouched");
}

struct FallbackCase {
    const char* exePath;
    const char* expected;
};

// Found by GoogleTest through the argument's namespace. It shows a case by its input path instead
// of the raw bytes of the struct.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.exePath); }

class COwnPublishAPIPathTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(COwnPublishAPIPathTest, DropsTwoComponentsAndAppendsThePluginFile) {
    EXPECT_EQ(Inventory::details::OwnPublishAPIPath(GetParam().exePath), GetParam().expected);
}

// Only forward slashes separate components: in the third case "c\d\host.exe" counts as one, so
// dropping it and "b" leaves "/a". A bare "host" leaves nothing, and the result starts at
// "/Resources".
INSTANTIATE_TEST_SUITE_P(
    Paths, COwnPublishAPIPathTest,
    ::testing::Values(
        FallbackCase{"/Applications/Client.app/Contents/MacOS/Client",
                     "/Applications/Client.app/Contents/Resources/plugins/inventory.c/META_INFO/PublishAPI.json"},
        FallbackCase{"/opt/client/bin/host", "/opt/client/Resources/plugins/inventory.c/META_INFO/PublishAPI.json"},
        FallbackCase{"/a/b/c\\d\\host.exe", "/a/Resources/plugins/inventory.c/META_INFO/PublishAPI.json"},
        FallbackCase{"host", "/Resources/plugins/inventory.c/META_INFO/PublishAPI.json"}));

TEST_F(CIndustryConnectTest, QueriesDuringRepeatedInitsAreConcurrencySafe) {
    Publish("racing.json", PublishedFile({{"inventory.c", "49001,49002", "49003", ""}}));
    // The answers are ignored, since a query may run before the first Init has added the codes.
    // The thread is there to overlap reads of the sets with the Inits below, which write them.
    std::thread reader([] {
        TypeSet remote;
        for (int i = 0; i < 500; ++i) {
            Manager().CheckSupportRemoteRes(T(49001));
            Manager().CheckCacheRawDataRes(T(49003));
            Manager().GetSupportRemoteRes(remote);
        }
    });
    for (int i = 0; i < 20; ++i) {
        Manager().Init();
    }
    // Joined before the checks, which then see the state after the last Init; codes are only
    // added, so both must be present.
    reader.join();

    EXPECT_TRUE(Manager().CheckSupportRemoteRes(T(49002)));
    EXPECT_TRUE(Manager().CheckCacheRawDataRes(T(49003)));
}

}  // namespace
}  // namespace LifecycleTest
