// The face and human attribute requests against a scripted transport: the
// bodies, the answers' two shapes, error answers, and the logged body.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsFaceAttributes.h"
#include "Download/WebServiceComm/CmsHumanAttributes.h"
#include "ElementRequestsFixture.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using Inventory::CmsFaceAttributes;
using Inventory::CmsHumanAttributes;
using Inventory::INVALID_ID;
using InventoryTest::FakeAnswer;

class CameraAttributesTest : public ::testing::Test {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_F(CameraAttributesTest, TheKeysTravelJoinedInVectorOrderToTheCamerasSite) {
    fake->On(4, "POST", kFacePath).Reply(FakeAnswer::Ok(R"({"CameraElementList":[]})"));
    fake->On(4, "POST", kHumanPath).Reply(FakeAnswer::Ok(R"({"CameraElementList":[]})"));
    CmsFaceAttributes face;
    EXPECT_TRUE(CmsFaceAttributes::GetCmsFaceAttributes(face, 4, {5, 9, 5}));
    CmsHumanAttributes human;
    EXPECT_TRUE(CmsHumanAttributes::GetCmsHumanAttributes(human, 4, {}));

    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(requests[0].body,
                                                       R"({"FaceCaptureAttributeRequest":{"CameraElementIDs":"5,9,5"}})"));
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(requests[1].body,
                                                       R"({"HumanAttributeRequest":{"CameraElementIDs":""}})"))
        << "an empty list is still sent";
    for (const auto& r : requests) {
        EXPECT_EQ(r.site, 4u);
        EXPECT_EQ(r.module, "intelligencebiz.s");
        EXPECT_EQ(r.timeoutMs, 30000u);
        EXPECT_EQ(r.pattern, 2);
        EXPECT_EQ(r.bodySetter, "send_data");
    }
}

TEST_F(CameraAttributesTest, FaceEntriesSitUnderTheListAndALaterKeyReplacesAnEarlier) {
    fake->On(0, "POST", kFacePath)
        .Reply(FakeAnswer::Ok(R"({"CameraElementList":[
            {"ID":7,"Attribute":{"Mask":"9"}},
            {"ID":7,"Attribute":{"AgeGroup":"1,,3","Gender":"1","Glasses":"0,1","TemperatureStatus":"2","Mask":"0"}},
            {"Attribute":{"Smile":"1"}}]})"));
    CmsFaceAttributes face;
    ASSERT_TRUE(CmsFaceAttributes::GetCmsFaceAttributes(face, 0, {7}));
    ASSERT_EQ(face.face_attributes.size(), 2u);
    const Inventory::FaceAttribute& seven = face.face_attributes.at(7);
    EXPECT_EQ(seven.vs_age_group, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(seven.vs_gender, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(seven.vs_wear_glasses, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(seven.temperature_state, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(seven.vs_mask, (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(seven.vc_smile.empty());
    EXPECT_EQ(face.face_attributes.at(INVALID_ID).vc_smile, (std::vector<std::int32_t>{1})) << "no ID files under -1";
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetCmsFaceAttributes]success");
}

TEST_F(CameraAttributesTest, HumanEntriesSitOneLevelDeeper) {
    fake->On(0, "POST", kHumanPath)
        .Reply(FakeAnswer::Ok(R"({"CameraElementList":[
            {"CameraElement":{"ID":3,"HumanAttribute":{"AgeGroup":"1","Gender":"2","JacketType":"3","JacketColor":"4",
              "TrousersType":"5","TrousersColor":"6","HairStyle":"7","Glass":"8","Bag":"9","Ride":"10",
              "Things":"11","Hat":"12","Direction":"13"}}},
            {"ID":4,"HumanAttribute":{"AgeGroup":"1"}}]})"));
    CmsHumanAttributes human;
    ASSERT_TRUE(CmsHumanAttributes::GetCmsHumanAttributes(human, 0, {3, 4}));
    ASSERT_EQ(human.human_attributes.size(), 2u);
    const Inventory::BodyAttribute& three = human.human_attributes.at(3);
    const std::vector<std::vector<std::int32_t>> fields = {
        three.vs_age_group,     three.vs_gender,    three.vs_jacket_type,        three.vs_jacket_color,
        three.vs_trousers_type, three.vs_trousers_color, three.vs_hair_style,    three.vs_wear_glasses,
        three.vs_carrying_pack, three.vs_cycling,   three.vs_carrying_something, three.vs_hat,
        three.vs_direction};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i], (std::vector<std::int32_t>{static_cast<std::int32_t>(i + 1)})) << i;
    }
    const Inventory::BodyAttribute& flat = human.human_attributes.at(INVALID_ID);
    EXPECT_TRUE(flat.vs_age_group.empty()) << "an entry without the CameraElement level reads nothing";
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetCmsHumanAttributes][GetCmsHumanAttributes] success");
}

struct FailureCase {
    const char* name;
    FakeAnswer answer;
    int sub;
    const char* error;
};

class CameraAttributesFailureTest : public CameraAttributesTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CameraAttributesFailureTest, ARefusalIsAFailureAndTouchesNoEntry) {
    const FailureCase& c = GetParam();
    fake->On(0, "POST", kFacePath).Reply(c.answer);
    CmsFaceAttributes face;
    face.face_attributes[1].vs_mask = {5};
    EXPECT_FALSE(CmsFaceAttributes::GetCmsFaceAttributes(face, 0, {1}));
    EXPECT_EQ(face.error_code.GetSubError(), c.sub);
    ASSERT_EQ(face.face_attributes.size(), 1u);
    EXPECT_EQ(face.face_attributes.at(1).vs_mask, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(capture.Texts(kError).back(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CameraAttributesFailureTest,
    ::testing::Values(FailureCase{"SendFailed", FakeAnswer::Failure(3001), 3001,
                                  "[GetCmsFaceAttributes]failed, [MainError: 20],[SubError: 3001]"},
                      FailureCase{"ErrorEnvelope",
                                  FakeAnswer::Envelope(6, 1126, R"({"CameraElementList":[{"ID":1}]})"), 1126,
                                  "[GetCmsFaceAttributes]failed, [MainError: 6],[SubError: 1126]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraAttributesTest, AnEmptyAnswerIsAnAnswerWithoutAttributes) {
    fake->On(0, "POST", kHumanPath).Reply(FakeAnswer::Empty());
    CmsHumanAttributes human;
    EXPECT_TRUE(CmsHumanAttributes::GetCmsHumanAttributes(human, 0, {1}));
    EXPECT_TRUE(human.human_attributes.empty());
    EXPECT_TRUE(capture.Texts(kInfo).empty());
}

TEST_F(CameraAttributesTest, ALongBodyIsLoggedInPiecesOf1024) {
    const std::string filler(2500 - std::string(R"({"ResponseStatus":{"ErrorCode":0,"Data":{"Pad":""}}})").size(), 'x');
    const std::string body = R"({"ResponseStatus":{"ErrorCode":0,"Data":{"Pad":")" + filler + R"("}}})";
    ASSERT_EQ(body.size(), 2500u);
    fake->On(0, "POST", kFacePath).Reply(FakeAnswer::Text(body));
    CmsFaceAttributes face;
    ASSERT_TRUE(CmsFaceAttributes::GetCmsFaceAttributes(face, 0, {1}));
    std::vector<std::string> pieces;
    const std::string head = "[GetCmsFaceAttributes]raw data ";
    for (const std::string& line : capture.Texts(kInfo)) {
        if (line.compare(0, head.size(), head) == 0) {
            pieces.push_back(line.substr(head.size()));
        }
    }
    // Cut at 1024 characters; the logger's bounded message may end a long
    // piece early, but never joins or reorders them.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2], body.substr(2048));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(body.compare(i * 1024, pieces[i].size(), pieces[i]), 0) << i;
        EXPECT_LE(pieces[i].size(), 1024u);
    }
}

}  // namespace
}  // namespace ElementRequestsTest
