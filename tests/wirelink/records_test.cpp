// Send and receive records, and the time-out a request travels with.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/NetlibWrapper.h"
#include "WrenBase/CallJournal.h"

namespace {

using Wirelink::CClientRecvInfo;
using Wirelink::CClientSendInfo;
using Wren::Base::Error::ErrorCode;
namespace Netlib = Wirelink::NetlibWrapper;

// Checks that the send and receive records start out empty and give back what was put in them, and
// how a request's time-out is worked out. The time-out tests first call EffectiveTimeoutMs with
// plain values and then go through send records, which take the factor from state that outlives a
// single record. For that reason the last test runs in a fixture that saves the factor and
// restores it afterwards, and keeps the call journal on just for the test.
TEST(ClientSendInfo, ANewRecordHasNoBodyPatternTimeoutOrModule) {
    CClientSendInfo send;
    EXPECT_EQ(send.GetBodySetter(), CClientSendInfo::BodySetter::None);
    EXPECT_EQ(send.GetBody(), "");
    EXPECT_FALSE(send.GetVal_Pattern().has_value());
    EXPECT_FALSE(send.GetVal_Timeout().has_value());
    EXPECT_EQ(send.GetVal_PMX_Plugin_ID(), "");
}

TEST(ClientSendInfo, KeepsWhatTheRequestSet) {
    CClientSendInfo send;
    send.SetVal_Method("POST");
    send.SetVal_URL("/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements");
    send.SetVal_send_data(R"({"ElementsRequest":{"PageIndex":1}})");
    send.SetVal_Pattern(Netlib::kRequestPatternStandard);
    send.SetVal_Timeout(60000);
    send.SetVal_PMX_Plugin_ID("integration.s");

    EXPECT_EQ(send.GetVal_Method(), "POST");
    EXPECT_EQ(send.GetVal_URL(), "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements");
    EXPECT_EQ(send.GetVal_send_data(), R"({"ElementsRequest":{"PageIndex":1}})");
    EXPECT_EQ(send.GetBody(), R"({"ElementsRequest":{"PageIndex":1}})");
    EXPECT_EQ(send.GetBodySetter(), CClientSendInfo::BodySetter::SendData);
    // The standard pattern's constant and the value 2 are the same pattern.
    EXPECT_EQ(send.GetVal_Pattern(), std::optional<Netlib::RequestPattern>(Netlib::RequestPattern(2)));
    EXPECT_EQ(send.GetVal_Timeout(), std::optional<unsigned>(60000));
    EXPECT_EQ(send.GetVal_PMX_Plugin_ID(), "integration.s");
}

TEST(ClientSendInfo, TheLaterBodySetterCarriesTheBody) {
    CClientSendInfo send;
    send.SetVal_Request_Data("{\"get\":1}");
    EXPECT_EQ(send.GetBodySetter(), CClientSendInfo::BodySetter::RequestData);
    EXPECT_EQ(send.GetBody(), "{\"get\":1}");
    send.SetVal_send_data("{\"post\":1}");
    EXPECT_EQ(send.GetBodySetter(), CClientSendInfo::BodySetter::SendData);
    EXPECT_EQ(send.GetBody(), "{\"post\":1}");
    // The earlier text stays readable under its own getter; GetBody alone follows the setter
    // called last.
    EXPECT_EQ(send.GetVal_Request_Data(), "{\"get\":1}");

    send.SetVal_Timeout(0);  // not a usable time-out: the default applies
    EXPECT_FALSE(send.GetVal_Timeout().has_value());
}

TEST(ClientRecvInfo, ErrorIsClearUntilAFailureIsStored) {
    CClientRecvInfo recv;
    EXPECT_TRUE(recv.GetVal_Error_code().IsSuccess());
    EXPECT_EQ(recv.GetVal_Receive_Data(), "");
    EXPECT_EQ(recv.GetVal_Http_Status(), 0);

    ErrorCode failure(1, 20, 2115);
    failure.SetCasadingErrorInfo("site 3 unreachable");
    recv.SetVal_Error_code(failure);
    recv.SetVal_Receive_Data("{}");
    recv.SetVal_Http_Status(500);
    EXPECT_EQ(recv.GetVal_Error_code(), failure);
    // The first constructor argument is the subsystem's code.
    EXPECT_EQ(recv.GetVal_Error_code().GetSubSystemErrorCode(), 1);
    EXPECT_EQ(recv.GetVal_Receive_Data(), "{}");
    EXPECT_EQ(recv.GetVal_Http_Status(), 500);

    recv.Clear();
    EXPECT_TRUE(recv.GetVal_Error_code().IsSuccess());
    // Clear has to remove the text set beside the code too, so that a reused record does not carry
    // an old failure's message.
    EXPECT_EQ(recv.GetVal_Error_code().GetCasadingErrorInfo(), "");
    EXPECT_EQ(recv.GetVal_Receive_Data(), "");
    EXPECT_EQ(recv.GetVal_Http_Status(), 0);
}

TEST(TimeoutFactor, EffectiveTimeouts) {
    struct Case {
        std::optional<unsigned> requested;
        // A factor below 1 leaves the time-out as it is, so 20000 with 0 stays 20000 and does not
        // become 0. Without a time-out of its own a request starts from 30000. A product past 32
        // bits is held at the largest value: 4000000000 x 2 would be 8000000000 and gives
        // 4294967295.
        int factor;
        unsigned expected;
    } const cases[] = {
        {std::nullopt, -1, 30000},
        {std::nullopt, 0, 30000},
        {std::nullopt, 1, 30000},
        {std::nullopt, 2, 60000},
        {60000, -1, 60000},
        {60000, 3, 180000},
        {20000, 0, 20000},
        {20000, -7, 20000},
        {0u, 2, 60000},  // 0 is no time-out of its own
        {4000000000u, 2, 4294967295u},  // capped, not wrapped
        {30000, 2147483647, 4294967295u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Netlib::EffectiveTimeoutMs(c.requested, c.factor), c.expected)
            << c.requested.value_or(0) << " x " << c.factor;
    }
}

class TimeoutFactorState : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Netlib::GetTimeoutFactor();
        // Entries left by earlier calls would break the exact comparison in the test.
        journal().Clear();
        journal().Enable(true);
    }
    void TearDown() override {
        // The journal goes off before the factor is put back, since SetTimeoutFacotor is itself a
        // journaled call.
        journal().Enable(false);
        journal().Clear();
        Netlib::SetTimeoutFacotor(m_saved);
    }
    static Wren::Base::CCallJournal& journal() { return Wren::Base::CCallJournal::Instance(); }

private:
    int m_saved = -1;
};

TEST_F(TimeoutFactorState, FactorAppliesToLaterRequestsAndIsJournaled) {
    enum NetOverTime { kUnset = -1, kDouble = 2 };
    Netlib::SetTimeoutFacotor(kDouble);
    EXPECT_EQ(Netlib::GetTimeoutFactor(), 2);
    CClientSendInfo withDefault;
    CClientSendInfo withOwn;
    withOwn.SetVal_Timeout(20000);
    EXPECT_EQ(withDefault.GetEffectiveTimeoutMs(), 60000u);
    EXPECT_EQ(withOwn.GetEffectiveTimeoutMs(), 40000u);

    Netlib::SetTimeoutFacotor(kUnset);
    // The same records, not touched since, now give other times: the factor is read when the time
    // is asked for, not stored when the record is made.
    EXPECT_EQ(withDefault.GetEffectiveTimeoutMs(), 30000u);
    EXPECT_EQ(withOwn.GetEffectiveTimeoutMs(), 20000u);

    // Exactly these two, in call order: neither reading the factor nor asking for a time adds an
    // entry.
    EXPECT_EQ(journal().Entries(), (std::vector<std::string>{"NetlibWrapper::SetTimeoutFacotor 2",
                                                             "NetlibWrapper::SetTimeoutFacotor -1"}));
}

}  // namespace
