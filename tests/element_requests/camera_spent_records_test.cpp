// A camera page read over the records of a page before (their storage
// reused) reads exactly as a page read into new records: no value of an
// earlier element, read or given to it later (attributes, fisheye
// placement), reaches a later one, and its stream key is wiped first.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CameraElementPages.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "ElementRequestsFixture.h"
#include "Keystone/PrivateEncrypt.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"
#include "support/ScopedVisibleCipher.h"

namespace ElementRequestsTest {
namespace {

using Inventory::CameraStruct;
using Inventory::details::ReadCameraPageStruct;

// A camera with every member the read knows given, texts longer than a
// string keeps in place.
ElementSpec RichCamera(std::int64_t id, const std::string& cipher) {
    ElementSpec spec;
    spec.id = id;
    spec.method = 1;
    spec.extra = R"("GUID":"guid-of-a-rich-camera-0000000001","Online":1,"WakeupState":1,"Permission":"1,2,3,4,5,6",)"
                 R"("AreaID":77,"AreaName":"an area with a long enough name","AbilitySet":"7,8,9,10,11",)"
                 R"("PlaybackTimeLimit":"45","PictureStorageCfg":{"SettingID":12},)"
                 R"("RelatedElementList":{"RelatedElement":[{"RelatedElementType":1002,"RelatedElementID":5}]},)"
                 R"("Area":[{"ID":1,"Name":"the root area of the site","AreaType":0}],)"
                 R"("Device":{"DeviceInfo":{"BaseInfo":{"ID":8,"DeviceClass":6,"Alias":"a device alias, long",)"
                 R"("LoginAddress":"192.168.100.200:8000","TovikSubSerial":"SUBSERIAL-0123456789",)"
                 R"("DeviceCategory":30000,"DeviceSubCategory":4,"IPVersion":6,"ProtocolTypeCategory":2,)"
                 R"("AddByOvlink":{"OvlinkProtocolVersion":"v2.0-long-version-text"},)"
                 R"("StreamSecretKey":")" +
                 cipher + R"(","SecureEncryptType":0},"Permission":"9,8,7"},)"
                 R"("ChannelInfo":{"ID":3,"No":2,"Type":1,"ProtocolType":1,"CameraOPCALNo":4,"RemoteID":5,)"
                 R"("RelatedChannelAddress":"10.10.10.10-a-related-address","RelatedChannelPort":554,)"
                 R"("MultiStreamProto":2,"Adaption":{"StreamType":1,"IsSupportPlayBack":1}}})";
    return spec;
}

std::shared_ptr<Wirelink::CRapidJsonProto> Answer(const std::vector<ElementSpec>& elements) {
    return Inventory::details::ParseAnswer(R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":)" +
                                           ElementPage(elements, 10000) + "}}");
}

// Every face and human attribute list a value, as the attribute requests
// give them to a record after its read.
void GiveEveryAttribute(Inventory::CameraAttributeStruct& camera) {
    Inventory::FaceAttribute& f = camera.face_attribute;
    for (std::vector<std::int32_t>* list : {&f.vs_mask, &f.temperature_state, &f.vs_age_group, &f.vs_gender,
                                            &f.vs_wear_glasses, &f.vc_smile}) {
        *list = {0, 1};
    }
    Inventory::BodyAttribute& h = camera.human_attribute;
    for (std::vector<std::int32_t>* list :
         {&h.vs_age_group, &h.vs_gender, &h.vs_jacket_type, &h.vs_jacket_color, &h.vs_trousers_type,
          &h.vs_trousers_color, &h.vs_hair_style, &h.vs_wear_glasses, &h.vs_carrying_pack, &h.vs_cycling,
          &h.vs_carrying_something, &h.vs_hat, &h.vs_direction}) {
        *list = {2};
    }
}

struct SpentRecordsCase {
    const char* name;
    int rich;   // elements of the page before, every member given
    int plain;  // elements of the page read over its records, few members given
    int skip;   // the plain element (from 1) of another kind, skipped; 0: none
};

void PrintTo(const SpentRecordsCase& c, std::ostream* out) { *out << c.name; }

class CameraSpentRecordsTest : public ::testing::TestWithParam<SpentRecordsCase> {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    InventoryTest::ScopedVisibleCipher cipher;
};

TEST_P(CameraSpentRecordsTest, APageReadOverThePageBeforeReadsAsIntoNewRecords) {
    const SpentRecordsCase& c = GetParam();
    std::vector<ElementSpec> rich;
    for (int i = 0; i < c.rich; ++i) {
        rich.push_back(RichCamera(100 + i, Keystone::PrivateEncrypt::FakeCipherText("a-stream-key-long-enough-" +
                                                                                      std::to_string(i), 0)));
    }
    ReadCameraPageStruct before;
    Inventory::details::ReadCameraPage(before, Answer(rich));
    ASSERT_EQ(before.page.records.size(), static_cast<std::size_t>(c.rich));
    std::vector<CameraStruct> spent = std::move(before.page.records);
    for (CameraStruct& record : spent) {
        ASSERT_EQ(record.device_attribute.device_class, 6) << "the rich page read as meant";
        ASSERT_FALSE(record.device_attribute.stream_secret_key.empty());
        // What the attribute requests and the store give a record later.
        GiveEveryAttribute(record.camera_attribute);
        record.camera_attribute.fec_place_type = 3;
        record.camera_attribute.b_fec_place_type_downloaded = true;
    }
    std::vector<ElementSpec> plain = Cameras(1, c.plain);
    if (c.skip > 0) {
        plain[static_cast<std::size_t>(c.skip - 1)].type = 1002;
    }
    ReadCameraPageStruct over;
    Inventory::details::ReadCameraPage(over, Answer(plain), std::move(spent));
    ReadCameraPageStruct fresh;
    Inventory::details::ReadCameraPage(fresh, Answer(plain));

    ASSERT_EQ(over.page.records.size(), fresh.page.records.size());
    for (std::size_t i = 0; i < fresh.page.records.size(); ++i) {
        ASSERT_EQ(DescribeCamera(over.page.records[i]), DescribeCamera(fresh.page.records[i])) << "record " << i;
    }
    ASSERT_EQ(over.page.placed.size(), fresh.page.placed.size());
    for (std::size_t i = 0; i < fresh.page.placed.size(); ++i) {
        EXPECT_EQ(over.page.placed[i].record, fresh.page.placed[i].record);
        EXPECT_EQ(over.page.placed[i].first, fresh.page.placed[i].first);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CameraSpentRecordsTest,
                         ::testing::Values(SpentRecordsCase{"ShorterPage", 6, 4, 0},
                                           SpentRecordsCase{"LongerPage", 3, 5, 0},
                                           SpentRecordsCase{"SkippedElement", 5, 5, 2},
                                           SpentRecordsCase{"SkippedLastElement", 4, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The storage a spent stream key kept holds none of it once the record is
// renewed, as a record's end leaves none.
TEST(CameraRecordRenewTest, ASpentStreamKeyIsWipedWhereItLay) {
    CameraStruct record;
    record.device_attribute.stream_secret_key = "a-stream-key-longer-than-kept-in-place";
    const std::size_t length = record.device_attribute.stream_secret_key.size();
    const char* const storage = record.device_attribute.stream_secret_key.data();
    Inventory::details::RenewCameraRecord(record);
    EXPECT_EQ(DescribeCamera(record), DescribeCamera(CameraStruct()));
    if (record.device_attribute.stream_secret_key.data() == storage) {  // the storage kept, as meant
        ASSERT_GE(record.device_attribute.stream_secret_key.capacity(), length);
        EXPECT_EQ(std::string(storage, length), std::string(length, '\0'));
    }
}

}  // namespace
}  // namespace ElementRequestsTest
