// On-demand camera downloads against the simulated central server: only the
// missing cameras are asked for, by id or by the camera numbers of a site;
// each record is applied once; and a camera the server reports deleted in
// the records left to the caller is deleted, not created.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EmapSerialFixture.h"
#include "Resource/Entity/Logical/ElementManager.h"
#include "central_sim/Model.h"
#include "central_sim/Router.h"
#include "support/EventJournal.h"

namespace EmapSerialTest {
namespace {

using CentralSim::ResourceTypes::kCamera;
using Inventory::CElementManager;
using Inventory::CElementManagerInner;
using Inventory::CElementManagerObserverParam;
using Inventory::ID;

constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";

// The camera-add notices, by camera id.
class CameraAddRecorder : public Inventory::CElementManagerObserver {
public:
    CameraAddRecorder() { CElementManager::Instance().AddObserver(this); }
    ~CameraAddRecorder() { CElementManager::Instance().RemoveObserver(this); }

    void UpdateElementManagerState(const Param& param) override {
        if (param->GetVal_enumState() == CElementManagerObserverParam::CAMERA_ADD) {
            m_added.Add(param->GetVal_element_id());
        }
    }
    std::size_t Count(ID id) const {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        const std::vector<ID> added = m_added.Events();
        return static_cast<std::size_t>(std::count(added.begin(), added.end(), id));
    }

private:
    InventoryTest::CEventJournal<ID> m_added;
};

class CameraDownloadTest : public EmapServerTest {
protected:
    static bool Held(ID id) { return static_cast<bool>(CElementManagerInner::Instance().FindCameraElementByID(id)); }

    std::vector<CentralSim::JournalEntryStruct> ElementRequests() const {
        return server->Journal().ForPath(kElementsPath);
    }
    std::string AskedIds(const CentralSim::JournalEntryStruct& entry) const {
        return CentralSim::GetString(*entry.body, "/ElementsRequest/ExtraRequest/ExtraRequestID");
    }

    CameraAddRecorder adds;
};

TEST_F(CameraDownloadTest, ByIdOnlyTheMissingCamerasAreAskedForAndEachIsAppliedOnce) {
    ServerSetup setup;
    setup.camerasPerArea = 2;
    StartServer(setup);
    const std::vector<ID> ids = IdsOnSite(kCamera, 0);
    ASSERT_GE(ids.size(), 3u);

    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT({ids[0], ids[1]}, 0, false))
        << Wren::Base::Error::GetLastError().ToString();
    ASSERT_EQ(ElementRequests().size(), 1u);
    EXPECT_EQ(CentralSim::GetInt(*ElementRequests()[0].body, "/ElementsRequest/ExtraRequest/ExtraRequestType", 0), 4);
    EXPECT_TRUE(Held(ids[0]));
    EXPECT_TRUE(Held(ids[1]));
    EXPECT_EQ(adds.Count(ids[0]), 1u);

    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT({ids[0], ids[1]}, 0, false));
    EXPECT_EQ(ElementRequests().size(), 1u) << "both held: nothing is asked";

    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT({ids[0], ids[2]}, 0, false));
    ASSERT_EQ(ElementRequests().size(), 2u);
    EXPECT_EQ(AskedIds(ElementRequests()[1]), std::to_string(ids[2]));
    EXPECT_TRUE(Held(ids[2]));
    EXPECT_EQ(adds.Count(ids[0]), 1u);
    EXPECT_EQ(adds.Count(ids[2]), 1u);
}

TEST_F(CameraDownloadTest, ByNumberTheSiteIsSearchedBeforeAsking) {
    ServerSetup setup;
    setup.camerasPerArea = 2;
    setup.remoteSites = 1;
    StartServer(setup);
    std::set<ID> numbers;
    std::map<ID, ID> idOfNumber;
    for (const CentralSim::RecordEntryStruct& entry : Model().List(kCamera)) {
        if (CentralSim::GetInt(*entry.record, "SiteID", 0) == 1 && numbers.size() < 2) {
            const auto number = static_cast<ID>(CentralSim::GetInt(*entry.record, "RsmChannel/No", -1));
            numbers.insert(number);
            idOfNumber[number] = entry.id;
        }
    }
    ASSERT_EQ(numbers.size(), 2u);

    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT(numbers, 1, true))
        << Wren::Base::Error::GetLastError().ToString();
    ASSERT_EQ(ElementRequests().size(), 1u);
    EXPECT_EQ(CentralSim::GetInt(*ElementRequests()[0].body, "/ElementsRequest/ExtraRequest/ExtraRequestType", 0), 3);
    for (const ID number : numbers) {
        EXPECT_TRUE(CElementManager::Instance().FindCameraElementByCameraNo(1, number)) << number;
        EXPECT_TRUE(Held(idOfNumber[number]));
    }

    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT(numbers, 1, true));
    EXPECT_EQ(ElementRequests().size(), 1u) << "the numbers are held on their site: nothing is asked";
}

TEST_F(CameraDownloadTest, ACameraReportedDeletedInAShortLastPageIsNotCreated) {
    ServerSetup setup;
    setup.camerasPerArea = 2;
    StartServer(setup);
    const std::vector<ID> ids = IdsOnSite(kCamera, 0);
    ASSERT_GE(ids.size(), 3u);
    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT({ids[0]}, 0, false));
    ASSERT_TRUE(Held(ids[0]));

    // The server marks ids[1] deleted and announces more cameras than it
    // sends, so the page is left to the caller.
    const ID deleted = ids[1];
    std::map<std::string, std::string> params;
    CentralSim::HandlerFn serve = server->Router().Find("POST", kElementsPath, params);
    server->Router().Add("POST", kElementsPath, [serve, deleted](CentralSim::CCall& call) {
        serve(call);
        rapidjson::Value& data = call.Reply().Data();
        rapidjson::Value* list = const_cast<rapidjson::Value*>(CentralSim::FindPath(data, "ElementList/Element"));
        if (list == nullptr || !list->IsArray()) {
            return;
        }
        for (rapidjson::Value& element : list->GetArray()) {
            if (CentralSim::GetInt(element, "ID", -1) == deleted) {
                CentralSim::SetInt(element, "Method", 2, call.Reply().Allocator());
            }
        }
        CentralSim::SetInt(data, "ElementList/TotalNum", static_cast<std::int64_t>(list->Size()) + 3,
                           call.Reply().Allocator());
    });

    ASSERT_TRUE(CElementManager::Instance().DownloadCameraElementEIT({ids[1], ids[2]}, 0, false))
        << Wren::Base::Error::GetLastError().ToString();
    EXPECT_FALSE(Held(deleted)) << "a camera the server just deleted is not re-created";
    EXPECT_EQ(adds.Count(deleted), 0u);
    EXPECT_TRUE(Held(ids[2]));
    EXPECT_EQ(adds.Count(ids[2]), 1u);
    EXPECT_TRUE(Held(ids[0]));
}

TEST_F(CameraDownloadTest, AFailedRequestSetsTheLastError) {
    ServerSetup setup;
    setup.camerasPerArea = 2;
    StartServer(setup);
    server->Router().Add("POST", kElementsPath, [](CentralSim::CCall& call) { call.Fail(200, 20, 61); });

    EXPECT_FALSE(CElementManager::Instance().DownloadCameraElementEIT({IdsOnSite(kCamera, 0).front()}, 0, false));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 61);
}

}  // namespace
}  // namespace EmapSerialTest
