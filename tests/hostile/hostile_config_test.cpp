// Hostile configuration texts to the plug-in's Init and general-configuration
// texts to GeneralConfigChanged: neither may crash, throw or hang; a bad key
// keeps its default and is named in the log (never with its value), and the
// plug-in still starts with a sound text afterwards.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Interface/InventoryExports.h"
#include "Keystone/NetCommManager.h"
#include "Wirelink/NetlibWrapper.h"
#include "WrenBase/CallJournal.h"
#include "support/LogCapture.h"

namespace HostileTest {
namespace {

// Planted as password, key or plain text in several cases and then searched for in the log. It has
// to be a text that would not turn up there for another reason.
constexpr const char* kSecret = "hostile-secret-value";

// The result is 2 * depth characters long, so the depth of 100000 used below gives 200 000
// brackets.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// The framework manager, the call journal and the network library's factor are shared by the whole
// process, so each test starts with the first two cleared and puts all three back at the end.
class HostileConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
        Journal().Clear();
        Journal().Enable(true);
    }
    void TearDown() override {
        // Both tests leave the plug-in started by their last Init; this call is the one that shuts
        // it down.
        UnInit();
        Journal().Enable(false);
        Journal().Clear();
        // The factor would otherwise carry over into the next test. The same -1 is what
        // GeneralConfigChanged hands on when Value is missing.
        Wirelink::NetlibWrapper::SetTimeoutFacotor(-1);
        WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
    }
    static Wren::Base::CCallJournal& Journal() { return Wren::Base::CCallJournal::Instance(); }

    // The factors GeneralConfigChanged handed to the network library.
    static std::vector<std::string> FactorsSet() {
        std::vector<std::string> factors;
        // Has to match the journal's spelling letter for letter, including the blank at the end.
        // The entry "NetlibWrapper::SetTimeoutFacotor 2" then yields "2".
        const std::string prefix = "NetlibWrapper::SetTimeoutFacotor ";
        for (const std::string& entry : Journal().Entries()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (entry.rfind(prefix, 0) == 0) {
                factors.push_back(entry.substr(prefix.size()));
            }
        }
        return factors;
    }

    // As a member it exists before SetUp and until after TearDown, so it captures throughout each
    // test.
    InventoryTest::LogCapture capture;
};

// The name goes to gtest unchanged, so it may hold only letters, digits and underscores.
struct ConfigCase {
    std::string name;
    std::string text;
};
// Prints the name alone; the text of nested_deep would fill a report with 200 000 brackets.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class HostileInitTest : public HostileConfigTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(HostileInitTest, StartsWithDefaultsAndNamesNoSecret) {
    // Init is expected to succeed for each text, even one that is not JSON, because bad input
    // falls back to defaults.
    EXPECT_TRUE(Init(GetParam().text));
    EXPECT_TRUE(capture.NoLineContains(kSecret));
    EXPECT_TRUE(UnInit());

    // A sound text afterwards starts the plug-in as usual.
    Journal().Clear();
    // The journal was emptied just before, so the entry looked for below can only come from this
    // second start.
    EXPECT_TRUE(Init("{}"));
    const std::vector<std::string> entries = Journal().Entries();
    // The return value alone would not show that start-up got this far; the recorded call does.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Keystone::InitKeystone"), entries.end());
}

// Carries its own quotes so that it can be spliced into raw JSON as a string value.
const std::string kSecretText = std::string("\"") + kSecret + "\"";

// Several numbers sit one step past a type's range: 4294967296 is one more than 32 unsigned bits
// hold, 18446744073709551616 one more than 64. In not_utf8 the byte c3 opens a two-byte character
// that 28 does not continue. In control_characters the zero is written as a JSON escape, so the
// text itself has no zero byte and the zero appears only once it is parsed.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileInitTest,
    ::testing::Values(
        ConfigCase{"empty", ""}, ConfigCase{"not_json", "Server=cms; Password=" + std::string(kSecret)},
        ConfigCase{"array", "[1,2,3]"}, ConfigCase{"nested_deep", Nested(100000)},
        ConfigCase{"cut_in_half", R"({"Server":{"Host":"127.0.0.1","Port":)"},
        ConfigCase{"wrong_types",
                   R"({"Server":"x","CaFile":7,"InsecureSkipTlsVerify":"yes","DefaultTimeoutMs":"30000",)"
                   R"("MaxResponseBytes":-1,"UserName":[],"PasswordFile":{},"Password":)" + kSecretText +
                       R"(,"Token":1.5,"EncryptKey":)" + kSecretText +
                       R"(,"FieldCipher":false,"Sites":{"SiteID":1},"ClientDataFolder":null,)"
                       R"("LogConfigFile":17,"DestroyEntityDelayMs":"soon"})"},
        ConfigCase{"out_of_range",
                   R"({"Server":{"Scheme":"gopher","Host":"a b/c","Port":70000},"DefaultTimeoutMs":0,)"
                   R"("MaxResponseBytes":0,"Sites":[{"SiteID":0,"Host":"x"},{"SiteID":4294967296,"Host":"y"},)"
                   R"({"SiteID":-1},7,null],"DestroyEntityDelayMs":-5})"},
        ConfigCase{"huge_numbers",
                   R"({"Server":{"Host":"127.0.0.1","Port":18446744073709551615},"DefaultTimeoutMs":1e300,)"
                   R"("MaxResponseBytes":18446744073709551616,"DestroyEntityDelayMs":99999999999999})"},
        ConfigCase{"not_utf8", "{\"UserName\":\"\xff\xfe\xc3\",\"Server\":{\"Host\":\"\xc3\x28\"}}"},
        ConfigCase{"duplicate_keys", R"({"Server":{"Host":"127.0.0.1"},"Server":{"Host":"::1","Port":0}})"},
        ConfigCase{"control_characters", std::string("{\"Server\":{\"Host\":\"a\\u0000b\"},\"LogConfigFile\":\"\\u0000\"}")}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

struct GeneralCase {
    std::string name;
    std::string text;
    // Without a value the factor must not be set at all; with one it must be set exactly once, to
    // this text.
    std::optional<std::string> factor;  // the factor handed on, if any
};
void PrintTo(const GeneralCase& c, std::ostream* out) { *out << c.name; }

class HostileGeneralConfigTest : public HostileConfigTest, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(HostileGeneralConfigTest, OnlyASoundSwitchSetsTheFactor) {
    const GeneralCase& c = GetParam();
    ASSERT_TRUE(Init("{}"));
    // Cleared after Init, so that FactorsSet sees only what GeneralConfigChanged did.
    Journal().Clear();
    GeneralConfigChanged(c.text);
    const std::vector<std::string> factors = FactorsSet();
    if (c.factor) {
        EXPECT_EQ(factors, std::vector<std::string>{*c.factor});
    } else {
        // The message is evaluated only when the check fails, that is when the vector has a first
        // entry, so front() is never called on an empty one.
        EXPECT_TRUE(factors.empty()) << factors.front();
    }
    // Whatever was set, a request's time-out stays a time-out: never below
    // the one asked, never past what the transport can carry.
    const unsigned int effective = Wirelink::NetlibWrapper::EffectiveTimeoutMs(30000u);
    EXPECT_GE(effective, 30000u);
    EXPECT_LE(effective, UINT_MAX);
}

// Only a JSON true in IsChange sets the factor; the text "true", an object or false does not. Once
// it is true, a missing or textual Value becomes -1, while a negative or huge integer is handed on
// as it stands.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileGeneralConfigTest,
    ::testing::Values(
        GeneralCase{"empty", "", std::nullopt}, GeneralCase{"not_json", "IsChange=true", std::nullopt},
        GeneralCase{"nested_deep", Nested(100000), std::nullopt},
        GeneralCase{"switch_as_text", R"({"SysConfig":{"NetOvertime":{"IsChange":"true","Value":3}}})", std::nullopt},
        GeneralCase{"switch_as_object", R"({"SysConfig":{"NetOvertime":{"IsChange":{},"Value":3}}})", std::nullopt},
        GeneralCase{"switch_off", R"({"SysConfig":{"NetOvertime":{"IsChange":false,"Value":3}}})", std::nullopt},
        GeneralCase{"net_overtime_array", R"({"SysConfig":{"NetOvertime":[true,3]}})", std::nullopt},
        GeneralCase{"value_missing", R"({"SysConfig":{"NetOvertime":{"IsChange":true}}})", std::string("-1")},
        GeneralCase{"value_as_text", R"({"SysConfig":{"NetOvertime":{"IsChange":true,"Value":"3"}}})",
                    std::string("-1")},
        GeneralCase{"value_negative", R"({"SysConfig":{"NetOvertime":{"IsChange":true,"Value":-7}}})",
                    std::string("-7")},
        GeneralCase{"value_huge", R"({"SysConfig":{"NetOvertime":{"IsChange":true,"Value":2147483647}}})",
                    std::string("2147483647")},
        GeneralCase{"not_utf8", "{\"SysConfig\":{\"NetOvertime\":{\"IsChange\":true,\"Value\":2},\"\xff\":1}}",
                    std::string("2")},
        GeneralCase{"sound", R"({"SysConfig":{"NetOvertime":{"IsChange":true,"Value":2}}})", std::string("2")}),
    [](const ::testing::TestParamInfo<GeneralCase>& info) { return info.param.name; });

}  // namespace
}  // namespace HostileTest
