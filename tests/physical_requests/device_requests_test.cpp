// The device requests against the simulated server: what they send, how the
// full download pages and takes changes, what the by-id, by-ids and brief
// requests ask for, and what a failing page leaves.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DeviceRecords.h"
#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Keystone/TimeZoneManager.h"
#include "Resource/DeviceManager.h"

namespace PhysicalRequestsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kEncodeDevice;
using Inventory::CmsEncodeDeviceList;

// Runs the device requests of CmsEncodeDeviceList against the simulated server and checks both
// ends. A test puts device records into the server's model, may add a fault for one page, and runs
// a request that fills `list`. It then compares the list and its error code with the records, and
// the server's journal with the request expected. The full download is tested for paging, changes
// and broken pages, and the by-id, by-ids and brief requests for what they ask.
class DeviceRequestTest : public PhysicalServerTest {
protected:
    // Ids run upwards from firstId, so AddDevices(5001, 3) puts 5001, 5002 and 5003 into the
    // model. The default category is the one that Download() asks for.
    void AddDevices(std::uint32_t firstId, int count, int category = 2001) {
        for (int i = 0; i < count; ++i) {
            DeviceSpec d;
            d.id = firstId + static_cast<std::uint32_t>(i);
            d.category = category;
            Add(kEncodeDevice, d.id, DeviceRecord(d));
        }
    }

    // Version -1 asks for the whole list. A version taken from the model asks for the changes
    // since then.
    bool Download(int version = -1, comm_method::ResourceType type = comm_method::RESOURCE_ENCODE_DEVICE) {
        return CmsEncodeDeviceList::GetCmsEncodeDeviceList(list, type, version);
    }

    // A request without a body or a PageIndex shows up as -9, so it cannot pass for a page.
    std::vector<int> Pages() const { return PagesAsked(kDevicesPath, "DevicesRequest"); }

    CmsEncodeDeviceList list;
};

// With 500 devices to a page, 1100 arrive as 500, 500 and 100, and no fourth page is asked for.
// The three access controllers stay out of both the list and the total.
TEST_F(DeviceRequestTest, TheFullDownloadPagesUntilTheTotalIsHeld) {
    AddDevices(1, 1100);
    AddDevices(5001, 3, comm_method::RESOURCE_ACCESS_CONTROLLER);  // another category, not asked for
    ASSERT_TRUE(Download());

    EXPECT_EQ(Pages(), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(list.device_list.size(), 1100u);
    EXPECT_EQ(list.device_list.front().id, 1u);
    EXPECT_EQ(list.device_list.back().id, 1100u);
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));

    const auto requests = Requests(kDevicesPath);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].pattern, "2");
    EXPECT_EQ(requests[0].bodySetter, "send_data");
    EXPECT_EQ(requests[0].timeoutMs, "60000");
    // The second request is compared because its PageIndex of 2 shows that the index moves on
    // while the rest of the body stays the same.
    EXPECT_TRUE(BodyIs(requests[1], R"({"DevicesRequest":{"DeviceType":2001,"PageSize":500,"PageIndex":2,
        "Field":"Status,Permission,TimeZoneInfo","ClientResourceVersion":-1}})"));
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetCmsEncodeDeviceList][CmsEncodeDeviceList::GetCmsEncodeDeviceList] success");
    EXPECT_TRUE(capture.Texts(kError).empty());
}

// A device category and the Field text that its download has to send.
struct FieldCase {
    int category;
    const char* field;
};

class DeviceFieldTest : public DeviceRequestTest, public ::testing::WithParamInterface<FieldCase> {};

// The model holds no devices, so the first page already completes the download and there is one
// request to look at.
TEST_P(DeviceFieldTest, TheCategoryChoosesTheFieldsAskedFor) {
    ASSERT_TRUE(Download(-1, static_cast<comm_method::ResourceType>(GetParam().category)));
    const auto requests = Requests(kDevicesPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(CentralSim::GetString(*requests[0].body, "/DevicesRequest/Field"), GetParam().field);
    EXPECT_EQ(CentralSim::GetInt(*requests[0].body, "/DevicesRequest/DeviceType", -1), GetParam().category);
}

// Status, permission and time zone are asked for in each case. 2010 adds its ports, 2008 and 2002
// add their cameras, and 2001 and 2005 add nothing.
INSTANTIATE_TEST_SUITE_P(Categories, DeviceFieldTest,
                         ::testing::Values(FieldCase{2001, "Status,Permission,TimeZoneInfo"},
                                           FieldCase{2005, "Status,Permission,TimeZoneInfo"},
                                           FieldCase{2010, "Status,Permission,TimeZoneInfo,PortList"},
                                           FieldCase{2008, "Status,Permission,TimeZoneInfo,CameraList"},
                                           FieldCase{2002, "Status,Permission,TimeZoneInfo,CameraList"}));

TEST_F(DeviceRequestTest, ChangesSinceAVersionArriveWithTheirMethods) {
    AddDevices(1, 3);
    // Taken after devices 1 to 3 are in the model, so the download below leaves out device 1,
    // which does not change afterwards.
    const int version = Model().Version();
    std::string error;
    DeviceSpec renamed;
    renamed.id = 2;
    renamed.name = "renamed";
    ASSERT_TRUE(Model().Replace(kEncodeDevice, 2, Json(DeviceRecord(renamed)), &error)) << error;
    ASSERT_TRUE(Model().Remove(kEncodeDevice, 3, &error)) << error;
    AddDevices(4, 1);
    // Drops zones left by earlier parsing, so that a zone found below can only come from this
    // download.
    Keystone::CTimeZoneManager::Instance().Reset();

    ASSERT_TRUE(Download(version));
    EXPECT_EQ(CentralSim::GetInt(*Requests(kDevicesPath).at(0).body, "/DevicesRequest/ClientResourceVersion", -9),
              version);
    // Each change carries its method: 1 for the replaced device 2, 2 for the removed device 3 and
    // 0 for the added device 4.
    ASSERT_EQ(list.device_list.size(), 3u);
    EXPECT_EQ(list.device_list[0].id, 2u);
    EXPECT_EQ(list.device_list[0].method, 1);
    EXPECT_EQ(list.device_list[0].name, "renamed");
    EXPECT_EQ(list.device_list[1].id, 3u);
    EXPECT_EQ(list.device_list[1].method, 2);
    EXPECT_EQ(list.device_list[2].id, 4u);
    EXPECT_EQ(list.device_list[2].method, 0);

    // A deleted device's time zone is not handed over; the others' are.
    std::shared_ptr<Keystone::CTimeZoneInfor> zone;
    // In the key, the first value is the site, the second the device id and the last the device
    // category.
    EXPECT_FALSE(Keystone::CTimeZoneManager::Instance().GetTimeZoneInfor({0, 3, 0xFFFFFFFFu, -1, 2001}, zone));
    ASSERT_TRUE(Keystone::CTimeZoneManager::Instance().GetTimeZoneInfor({0, 4, 0xFFFFFFFFu, -1, 2001}, zone));
    ASSERT_TRUE(zone);
    // The bias is the one that DeviceRecord writes into each record.
    EXPECT_EQ(zone->GetTimeZoneInfor().bias, -60);
}

TEST_F(DeviceRequestTest, SecretsAreDecipheredButNeverLoggedNorKeptInTheRawText) {
    DeviceSpec d;
    d.id = 9;
    d.password = "device-pw-9137";
    d.streamKey = "stream-key-9137";
    Add(kEncodeDevice, d.id, DeviceRecord(d));
    // The enciphered password is read back from the model, so that the checks below can look for
    // the cipher text as well as the plain secrets.
    const std::string cipher = CentralSim::GetString(*Model().Find(kEncodeDevice, 9), "BaseInfo/Password");
    // An empty text would be found in any string, so the search below needs a real one.
    ASSERT_FALSE(cipher.empty());

    ASSERT_TRUE(Download());
    ASSERT_EQ(list.device_list.size(), 1u);
    EXPECT_EQ(list.device_list[0].login_param.strUserPwd, "device-pw-9137");
    EXPECT_EQ(list.device_list[0].stream_secret_key, "stream-key-9137");
    // Without this, an empty raw text would pass the search for secrets without showing anything.
    EXPECT_FALSE(list.raw_data.empty());
    for (const std::string& secret : {std::string("device-pw-9137"), std::string("stream-key-9137"), cipher}) {
        EXPECT_TRUE(capture.NoLineContains(secret));
        EXPECT_EQ(list.raw_data.find(secret), std::string::npos) << list.raw_data;
    }
}

// Page 1 has been read when page 2 answers with the error, so its 500 devices stay in the list
// although the call returns false. Subsystem 1 goes with an error sent by the server; a download
// that stops on its own reports kSubSystem instead.
TEST_F(DeviceRequestTest, AnErrorAnswerOnALaterPageFailsAndKeepsTheEarlierPages) {
    AddDevices(1, 1100);
    Fault(FaultKind::kErrorEnvelope, kDevicesPath, 2);
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.device_list.size(), 500u);
    EXPECT_EQ(list.error_code.GetMainError(), 17);
    EXPECT_EQ(list.error_code.GetSubError(), 4711);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
    EXPECT_TRUE(capture.Contains(
        kError, "[GetCmsEncodeDeviceList][CmsEncodeDeviceList::GetCmsEncodeDeviceList] failed, [MainError: 17],[SubError: 4711]"));
}

// Of 700 devices, the first 500 are held when page 2 comes without a body. That counts as a
// failure, not as the end of the list.
TEST_F(DeviceRequestTest, AnEmptyLaterPageFails) {
    AddDevices(1, 700);
    Fault(FaultKind::kEmptyBody, kDevicesPath, 2);
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.device_list.size(), 500u);
    EXPECT_TRUE(capture.Contains(kError, "[CmsEncodeDeviceList::GetCmsEncodeDeviceList] failed, strRawData empty"));
}

// Without a total there is nothing to page towards, so the download ends after page 1 and returns
// true with 500 of the 700 devices.
TEST_F(DeviceRequestTest, APageWithoutTotalEndsThePaging) {
    AddDevices(1, 700);
    Fault(FaultKind::kMissingTotalNum, kDevicesPath, 1);
    EXPECT_TRUE(Download());
    EXPECT_EQ(Pages(), std::vector<int>{1});
    EXPECT_EQ(list.device_list.size(), 500u);
}

// Page 2 brings 5 devices fewer than its 500, so the list ends at 500 + 495 = 995 of 1100. Page 3
// is not asked for. The call still returns true, so a caller has to check IsPartialList to know
// that devices are missing.
TEST_F(DeviceRequestTest, AShortPageEndsTrueButMarksTheListIncomplete) {
    AddDevices(1, 1100);
    Fault(FaultKind::kShortPage, kDevicesPath, 2, 5);
    EXPECT_TRUE(Download());
    EXPECT_EQ(Pages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.device_list.size(), 995u);
    EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));
}

TEST_F(DeviceRequestTest, AServerThatIgnoresThePageIndexStopsThePaging) {
    AddDevices(1, 1100);
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kIgnorePageIndex;
    fault.path = kDevicesPath;
    // The fault has to last beyond the first request, since it shows when page 2 brings the
    // devices of page 1 again.
    fault.persistent = true;
    server->Faults().Add(fault);
    EXPECT_FALSE(Download());
    // The repeated page ends the download after two requests. Without that stop, the total of 1100
    // might never be reached.
    EXPECT_EQ(Pages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), Inventory::DownloadError::kSubSystem);
}

TEST_F(DeviceRequestTest, ByIdAsksTheSiteAndReadsTheDeviceForIt) {
    // Replaces the server that SetUp started with one that also has a remote site.
    StartServer(1);
    DeviceSpec d;
    d.id = 7;
    d.site = 1;
    d.password = "remote-device-pw-33";
    // The record goes into site 1, and its password is enciphered for that site too, because
    // DeviceRecord uses d.site.
    Add(kEncodeDevice, d.id, DeviceRecord(d), 1);

    ASSERT_TRUE(CmsEncodeDeviceList::GetCmsEncodeDeviceByID(list, 7, 1));
    const auto requests = Requests(std::string(kDevicesPath) + "/7");
    ASSERT_EQ(requests.size(), 1u);
    // The remote site itself gets the request, not the central one. The password below comes out
    // right because the answer is deciphered for the same site.
    EXPECT_EQ(requests[0].listenerSiteId, 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_TRUE(requests[0].rawBody.empty());
    ASSERT_EQ(list.device_list.size(), 1u);
    EXPECT_EQ(list.device_list[0].site_id, 1u);
    EXPECT_EQ(list.device_list[0].login_param.strUserPwd, "remote-device-pw-33");
    EXPECT_TRUE(capture.NoLineContains("remote-device-pw-33"));
}

// The server's own error code is passed on, and the list stays empty.
TEST_F(DeviceRequestTest, ByIdOfAnUnknownDeviceFailsWithTheServersError) {
    EXPECT_FALSE(CmsEncodeDeviceList::GetCmsEncodeDeviceByID(list, 99, 0));
    EXPECT_TRUE(list.device_list.empty());
    EXPECT_EQ(list.error_code.GetSubError(), CentralSim::ErrorValues::kNotFound);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
}

// The device manager around a test.
class HeldDevices {
public:
    // The device manager is shared by the whole program. It is emptied before and after, so that
    // held devices neither come from an earlier test nor reach a later one.
    HeldDevices() { Inventory::CDeviceManager::Instance().UninitManager(); }
    ~HeldDevices() { Inventory::CDeviceManager::Instance().UninitManager(); }

    // Sets the id and site 0, the site that the by-ids tests ask.
    void Hold(Inventory::ID id) {
        Inventory::EncodeDeviceStruct device;
        device.id = id;
        device.site_id = 0;
        Inventory::CDeviceManager::Instance().CreateDevice(device);
    }
};

// Of 3, 1 and 2, device 1 is already held and is left out. The others are sent in rising order as
// "2,3", whatever order the caller gave.
TEST_F(DeviceRequestTest, ByIdsAsksOnlyForTheDevicesNotHeld) {
    HeldDevices held;
    held.Hold(1);
    AddDevices(1, 3);
    ASSERT_TRUE(CmsEncodeDeviceList::GetCmsEncodeDeviceByIDs(list, {3, 1, 2}, comm_method::RESOURCE_ENCODE_DEVICE, 0));
    const auto requests = Requests(kDevicesPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].bodySetter, "send_data");
    EXPECT_TRUE(BodyIs(requests[0], R"({"DevicesRequest":{"DeviceType":2001,"SearchCriteria":{"DeviceIDs":"2,3"}}})"));
    ASSERT_EQ(list.device_list.size(), 2u);
    EXPECT_EQ(list.device_list[0].id, 2u);
    EXPECT_EQ(list.device_list[1].id, 3u);
}

// With every device held, or with no ids at all, there is nothing to ask. The call succeeds
// without a request, and an empty list is then no sign of failure.
TEST_F(DeviceRequestTest, ByIdsSendsNothingWhenEveryDeviceIsHeld) {
    HeldDevices held;
    held.Hold(1);
    held.Hold(2);
    EXPECT_TRUE(CmsEncodeDeviceList::GetCmsEncodeDeviceByIDs(list, {1, 2}, comm_method::RESOURCE_ENCODE_DEVICE, 0));
    EXPECT_TRUE(CmsEncodeDeviceList::GetCmsEncodeDeviceByIDs(list, {}, comm_method::RESOURCE_ENCODE_DEVICE, 0));
    EXPECT_TRUE(Requests(kDevicesPath).empty());
}

TEST_F(DeviceRequestTest, TheBriefSearchSendsItsFiltersAndReadsIdNameAndState) {
    DeviceSpec lobby;
    lobby.id = 1;
    lobby.name = "Lobby Camera";
    Add(kEncodeDevice, 1, DeviceRecord(lobby));
    // Copies the first record and changes its id and name, so that the name alone decides which
    // devices the search finds.
    DeviceSpec door = lobby;
    door.id = 2;
    door.name = "back lobby door";
    Add(kEncodeDevice, 2, DeviceRecord(door));
    DeviceSpec garage = lobby;
    garage.id = 3;
    garage.name = "Garage";
    Add(kEncodeDevice, 3, DeviceRecord(garage));

    auto search = std::make_shared<Inventory::CSearchPhysicalResource>();
    search->SetWorkstationID(0);
    search->SetDeviceType(comm_method::RESOURCE_ENCODE_DEVICE);
    search->SetPageIndex(1);
    search->SetPageSize(10);
    // Upper case on purpose: the search still finds "Lobby Camera" and "back lobby door", and
    // leaves out "Garage".
    search->SetFilterName("LOBBY");
    search->SetAccessProtocol(static_cast<Inventory::Device::AccessProtocol>(1));
    ASSERT_TRUE(CmsEncodeDeviceList::GetDeviceBriefInfo(list, search));

    const auto requests = Requests(kDevicesPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // SearchType is sent although the test does not set it, and the protocol number goes out as
    // text.
    EXPECT_TRUE(BodyIs(requests[0], R"({"DevicesRequest":{"DeviceType":2001,"PageSize":10,"PageIndex":1,
        "SearchCriteria":{"DeviceName":"LOBBY","SearchType":"1","DeviceProtocolType":"1"}}})"));
    EXPECT_EQ(list.brief_total, 2);
    ASSERT_EQ(list.brief_list.size(), 2u);
    EXPECT_EQ(list.brief_list[0]->GetDeviceID(), 1u);
    EXPECT_EQ(list.brief_list[0]->GetDeviceName(), "Lobby Camera");
    // Online follows from the Network value of 1 in the record's status.
    EXPECT_TRUE(list.brief_list[0]->GetIsOnline());
    EXPECT_EQ(list.brief_list[1]->GetDeviceName(), "back lobby door");
}

TEST_F(DeviceRequestTest, TheBriefSearchRefusesANullSearch) {
    EXPECT_FALSE(CmsEncodeDeviceList::GetDeviceBriefInfo(list, nullptr));
    // Looks at the whole journal, not just the devices path, so a request sent anywhere would
    // show.
    EXPECT_TRUE(server->Journal().Snapshot().empty());
}

}  // namespace
}  // namespace PhysicalRequestsTest
