// The system-properties request and the platform switches against the
// simulated server over real HTTP: what is sent, what is read, and that a
// refused, empty or missing answer is a failure that keeps what was held.

#include <gtest/gtest.h>

#include <string>

#include "Download/WebServiceComm/CmsPMXConfigStatus.h"
#include "Download/WebServiceComm/CmsSystemConfig.h"
#include "Download/WebServiceComm/CmsSystemResource.h"
#include "SiteConfigFixture.h"
#include "Wirelink/NetlibWrapper.h"
#include "support/LogCapture.h"

namespace SiteConfigTest {
namespace {

using CentralSim::FaultKind;
using Inventory::CmsPMXConfigStatus;
using Inventory::CmsSystemResource;
namespace Settings = CentralSim::ConfigRecords;
namespace ConfigPaths = CentralSim::ConfigRecords::Paths;

constexpr const char* kInfo = "ClientInventoryInfo";
constexpr const char* kError = "ClientInventoryError";
// What the transport sends when a request sets no time-out of its own.
const std::string kTransportDefaultTimeout = std::to_string(Wirelink::NetlibWrapper::kDefaultTimeoutMs);

using SystemResourceTest = CentralServerTest;

TEST_F(SystemResourceTest, ReadsTheSystemNameWithOneRequest) {
    SetSetting(Settings::kSystemProperties, R"({"SystemProperties":{"SystemName":"Harbour Control"}})");
    InventoryTest::LogCapture capture;
    CmsSystemResource result;
    ASSERT_TRUE(CmsSystemResource::GetCmsSystemResource(result));
    EXPECT_EQ(result.system_name, "Harbour Control");
    EXPECT_EQ(result.error_code.GetSubError(), 0);
    EXPECT_TRUE(capture.Contains(kInfo, "[GetCmsSystemResource] success"));

    const auto requests = server->Journal().ForPath(ConfigPaths::kSystemProperties);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].timeoutMs, std::optional<std::string>("30000"));
    EXPECT_FALSE(requests[0].module.has_value());
}

struct FailureCase {
    const char* name;
    FaultKind fault;
    const char* logLine;
};

class SystemResourceFailureTest : public CentralServerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SystemResourceFailureTest, FailsKeepsTheNameHeldAndNeverReadsAsSuccess) {
    FailNext(ConfigPaths::kSystemProperties, GetParam().fault, 77);
    InventoryTest::LogCapture capture;
    CmsSystemResource result;
    result.system_name = "held";
    EXPECT_FALSE(CmsSystemResource::GetCmsSystemResource(result));
    EXPECT_EQ(result.system_name, "held");
    EXPECT_NE(result.error_code.GetSubError(), 0);
    EXPECT_TRUE(capture.Contains(kError, GetParam().logLine)) << GetParam().logLine;
    EXPECT_FALSE(capture.Contains(kInfo, "success"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemResourceFailureTest,
    ::testing::Values(FailureCase{"ErrorEnvelope", FaultKind::kErrorEnvelope,
                                  "[GetCmsSystemResource]failed, [MainError: 20],[SubError: 77]"},
                      FailureCase{"MissingErrorCode", FaultKind::kMissingErrorCode,
                                  "[GetCmsSystemResource]failed, [MainError: 0],[SubError: -1]"},
                      FailureCase{"NotJson", FaultKind::kMalformedJson,
                                  "[GetCmsSystemResource]failed, [MainError: -1],[SubError: -1]"},
                      FailureCase{"EmptyBody", FaultKind::kEmptyBody, "[GetCmsSystemResource]failed, strRawData empty"},
                      FailureCase{"Refused", FaultKind::kRefuse, "[GetCmsSystemResource] failed, [MainError: "}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The four platform switches, each set on the server to something other than
// the start values.
class PlatformSwitchTest : public CentralServerTest {
protected:
    void SetUp() override {
        CentralServerTest::SetUp();
        SetSetting(Settings::kThirdPartySettings, R"({"ThirdPartySettings":{"Enable":1}})");
        SetSetting(Settings::kTemperatureUnit, R"({"TemperatureUnitConfig":{"TemperatureLevel":2}})");
        SetSetting(Settings::kMaskConfig, R"({"MaskConfig":{"Enable":1}})");
        SetSetting(Settings::kNeedSecondaryAuth, R"({"NeedSecondaryAuth":1})");
    }

    // A status as an earlier download left it.
    static CmsPMXConfigStatus Held() {
        CmsPMXConfigStatus status;
        status.b_third_party_configed = true;
        status.temperature_unit = 5;
        status.b_mask_enabled = true;
        status.b_need_secondary_auth = true;
        return status;
    }
};

TEST_F(PlatformSwitchTest, ReadsTheFourSwitchesInOrderWithTheirTransportValues) {
    InventoryTest::LogCapture capture;
    CmsPMXConfigStatus status;
    ASSERT_TRUE(CmsPMXConfigStatus::GetCmsPMXConfigStatus(status));
    EXPECT_TRUE(status.b_third_party_configed);
    EXPECT_EQ(status.temperature_unit, 2);
    EXPECT_TRUE(status.b_mask_enabled);
    EXPECT_TRUE(status.b_need_secondary_auth);
    EXPECT_EQ(status.error_code.GetSubError(), 0);
    EXPECT_TRUE(capture.Contains(kInfo, "[GetCmsGetNeedSecondaryAuth]success"));

    struct Expected {
        const char* path;
        std::optional<std::string> module;
        std::optional<std::string> timeout;
        std::optional<std::string> pattern;
    };
    const Expected expected[] = {
        {ConfigPaths::kThirdPartySettings, "integration.s", "60000", std::nullopt},
        {ConfigPaths::kTemperatureUnit, std::nullopt, "30000", "2"},
        {ConfigPaths::kMaskConfig, std::nullopt, "30000", "2"},
        {ConfigPaths::kNeedSecondaryAuth, std::nullopt, kTransportDefaultTimeout, std::nullopt},
    };
    const auto journal = server->Journal().Snapshot();
    ASSERT_EQ(journal.size(), 4u);
    for (std::size_t i = 0; i < journal.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(journal[i].path, expected[i].path);
        EXPECT_EQ(journal[i].method, "GET");
        EXPECT_EQ(journal[i].module, expected[i].module);
        EXPECT_EQ(journal[i].timeoutMs, expected[i].timeout);
        EXPECT_EQ(journal[i].pattern, expected[i].pattern);
        EXPECT_TRUE(journal[i].rawBody.empty());
    }
}

struct SwitchFailureCase {
    const char* name;
    const char* path;
    FaultKind fault;
    std::size_t requestsSent;  // the run stops at the failing request
    const char* logLine;
};

class PlatformSwitchFailureTest : public PlatformSwitchTest, public ::testing::WithParamInterface<SwitchFailureCase> {};

TEST_P(PlatformSwitchFailureTest, AFailureEndsTheRunAndKeepsEveryHeldValue) {
    FailNext(GetParam().path, GetParam().fault, 31);
    InventoryTest::LogCapture capture;
    CmsPMXConfigStatus status = Held();
    EXPECT_FALSE(CmsPMXConfigStatus::GetCmsPMXConfigStatus(status));
    EXPECT_NE(status.error_code.GetSubError(), 0);
    EXPECT_EQ(PathsAsked().size(), GetParam().requestsSent);
    EXPECT_TRUE(capture.Contains(kError, GetParam().logLine)) << GetParam().logLine;

    // Switches before the failing one took the server's values, the rest
    // kept theirs; the server's values differ from the held ones only in the
    // temperature unit.
    EXPECT_TRUE(status.b_third_party_configed);
    EXPECT_EQ(status.temperature_unit, GetParam().requestsSent > 2 ? 2 : 5);
    EXPECT_TRUE(status.b_mask_enabled);
    EXPECT_TRUE(status.b_need_secondary_auth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformSwitchFailureTest,
    ::testing::Values(
        SwitchFailureCase{"ThirdPartyErrorEnvelope", ConfigPaths::kThirdPartySettings, FaultKind::kErrorEnvelope, 1,
                          "[GetCmsPMXThirdPartyConfigStatus]failed, [MainError: 20],[SubError: 31]"},
        SwitchFailureCase{"ThirdPartyEmpty", ConfigPaths::kThirdPartySettings, FaultKind::kEmptyBody, 1,
                          "[GetCmsPMXThirdPartyConfigStatus]failed, strRawData empty"},
        SwitchFailureCase{"ThirdPartyRefused", ConfigPaths::kThirdPartySettings, FaultKind::kRefuse, 1,
                          "[GetCmsPMXThirdPartyConfigStatus]GetCmsPMXThirdPartyConfigStatus, errorcode:"},
        SwitchFailureCase{"TemperatureErrorEnvelope", ConfigPaths::kTemperatureUnit, FaultKind::kErrorEnvelope, 2,
                          "[GetCmsPlatformTempertureUnit]PraseTemperatureUnit failed, xml_raw = [{"},
        SwitchFailureCase{"TemperatureEmpty", ConfigPaths::kTemperatureUnit, FaultKind::kEmptyBody, 2,
                          "[GetCmsPlatformTempertureUnit]PraseTemperatureUnit failed, xml_raw = []"},
        SwitchFailureCase{"TemperatureRefused", ConfigPaths::kTemperatureUnit, FaultKind::kRefuse, 2,
                          "[GetCmsPlatformTempertureUnit]failed, [MainErrorCode, "},
        SwitchFailureCase{"MaskMissingErrorCode", ConfigPaths::kMaskConfig, FaultKind::kMissingErrorCode, 3,
                          "[GetCmsPlatformMaskConfig]PraseMaskConfig failed, xml_raw = [{"},
        SwitchFailureCase{"MaskRefused", ConfigPaths::kMaskConfig, FaultKind::kRefuse, 3,
                          "[GetCmsPlatformMaskConfig]failed, [MainErrorCode, "},
        SwitchFailureCase{"SecondaryAuthNotJson", ConfigPaths::kNeedSecondaryAuth, FaultKind::kMalformedJson, 4,
                          "[GetCmsGetNeedSecondaryAuth]failed, [MainError: -1],[SubError: -1]"},
        SwitchFailureCase{"SecondaryAuthErrorEnvelope", ConfigPaths::kNeedSecondaryAuth, FaultKind::kErrorEnvelope, 4,
                          "[GetCmsGetNeedSecondaryAuth]failed, [MainError: 20],[SubError: 31]"}),
    [](const ::testing::TestParamInfo<SwitchFailureCase>& info) { return std::string(info.param.name); });

TEST_F(PlatformSwitchTest, TheServersErrorReachesTheCallerWhole) {
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kErrorEnvelope;
    fault.path = ConfigPaths::kMaskConfig;
    fault.errorModule = 17;
    fault.errorCode = 4242;
    fault.cascadingInfo = "mask service down";
    server->Faults().Add(fault);
    bool enabled = false;
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(Inventory::CmsPlatformMaskConfig::GetCmsPlatformMaskConfig(enabled, error));
    EXPECT_EQ(error.GetMainError(), 17);
    EXPECT_EQ(error.GetSubError(), 4242);
    EXPECT_EQ(error.GetSubSystemErrorCode(), 1);
    EXPECT_EQ(error.GetCasadingErrorInfo(), "mask service down");
}

TEST_F(PlatformSwitchTest, MissingPayloadsReadAsTheirDefaults) {
    SetSetting(Settings::kThirdPartySettings, "{}");
    SetSetting(Settings::kTemperatureUnit, "{}");
    SetSetting(Settings::kMaskConfig, "{}");
    SetSetting(Settings::kNeedSecondaryAuth, "{}");
    CmsPMXConfigStatus status = Held();
    ASSERT_TRUE(CmsPMXConfigStatus::GetCmsPMXConfigStatus(status));
    EXPECT_FALSE(status.b_third_party_configed);
    EXPECT_EQ(status.temperature_unit, -1);
    EXPECT_FALSE(status.b_mask_enabled);
    EXPECT_FALSE(status.b_need_secondary_auth);
}

// The parsers on their own: only an integer 1 sets a flag.
TEST(PlatformSwitchParserTest, OnlyOneSetsTheMaskSwitch) {
    const auto answer = [](const std::string& enable) {
        return R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"MaskConfig":{"Enable":)" + enable + "}}}}";
    };
    for (const auto& [value, expected] :
         {std::pair<std::string, bool>{"1", true}, {"0", false}, {"2", false}, {"-1", false}, {"\"1\"", false}}) {
        bool enabled = !expected;
        Wren::Base::Error::ErrorCode error;
        ASSERT_TRUE(Inventory::details::PraseMaskConfig(enabled, error, answer(value))) << value;
        EXPECT_EQ(enabled, expected) << value;
    }
}

}  // namespace
}  // namespace SiteConfigTest
