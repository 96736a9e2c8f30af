// When the synch objects of the logical downloads apply their list: e-maps
// and hot spots under the rectified sub errors (0, 10, 217, 1126), every
// other kind only at sub error 0, and none of them when the request
// returned false. Whatever happens, the callback is called exactly once,
// also for a null list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Download/DownloadInventory.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "LogicalTestSupport.h"

namespace LogicalDownloadsTest {
namespace {

using namespace Inventory;
using ErrorCode = Wren::Base::Error::ErrorCode;

struct KindCase {
    const char* name;
    bool rectified;  // applied under RectifyErrorCode rather than at 0 only
    // Runs the kind's synch object on a list of one record with `error`;
    // returns the callback count.
    std::function<int(const ErrorCode& error)> run;
    std::function<bool()> applied;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.name; }

const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"Emap", true,
         [](const ErrorCode& error) {
             CmsEmapList list;
             list.emap_list.push_back(MakeEmap(31, {7}, 0));
             list.error_code = error;
             return RunSynch<CDownloadEmapResource>(std::move(list), EmapRequestParam{}, -1);
         },
         [] { return static_cast<bool>(CElementManagerInner::Instance().FindEmapElementByID(0, 31)); }},
        {"HotSpots", true,
         [](const ErrorCode& error) {
             CmsHotSpotsList list;
             HotSpotsInfo spot;
             spot.id = 71;
             spot.emap_id = 31;
             spot.resource_type = comm_method::RESOURCE_CAMERA;
             spot.resource_id = 555;
             list.hot_spots[spot.id] = spot;
             list.error_code = error;
             return RunSynch<CDownloadHotSpotsResource>(std::move(list), ID{0});
         },
         [] { return CElementManagerInner::Instance().IsResourceOnMap(comm_method::RESOURCE_CAMERA, 555); }},
        {"CameraSerial", false,
         [](const ErrorCode& error) {
             CmsCameraSerialList list;
             CameraSerialInfor serial;
             serial.element_id = 41;
             serial.serial_number = 9001;
             serial.workstation_id = 0;
             list.camera_serials[41] = serial;
             list.error_code = error;
             return RunSynch<CDownloadCameraSerialResource>(std::move(list));
         },
         [] { return CElementManagerInner::Instance().GetCameraIDBySerialNumber(9001) == 41u; }},
        {"View", false,
         [](const ErrorCode& error) {
             CmsViewList list;
             list.strRawData = R"({"views":1})";
             list.error_code = error;
             return RunSynch<CDownloadViewResource>(std::move(list), {}, -1);
         },
         [] {
             std::string text;
             CViewGroupManager::Instance().GetViewsData(text);
             return text == R"({"views":1})";
         }},
        {"ViewGroup", false,
         [](const ErrorCode& error) {
             CmsViewGroupList list;
             list.strRawData = R"({"groups":1})";
             list.error_code = error;
             return RunSynch<CDownloadViewGroupResource>(std::move(list), {}, -1);
         },
         [] {
             std::string text;
             CViewGroupManager::Instance().GetViewGroupsData(text);
             return text == R"({"groups":1})";
         }},
        {"Favorites", false,
         [](const ErrorCode& error) {
             CmsFavoritesList list;
             list.strMyFavoritesData = "mine";
             list.strShareFavoritesData = "shared";
             list.error_code = error;
             return RunSynch<CDownloadFavoritesResource>(std::move(list), {}, -1);
         },
         [] { return CFavoritesMgr::Instance().IsFavoriteDownloadSuccess(); }},
        {"AreaCustomField", false,
         [](const ErrorCode& error) {
             CmsAreaCustomFieldList list;
             AreaCustomField field;
             field.id = 5;
             field.name = "floor plan";
             list.custom_field_list.push_back(field);
             list.error_code = error;
             return RunSynch<CDownloadAreaCustomFieldResource>(std::move(list), {}, -1);
         },
         [] {
             std::map<ID, std::shared_ptr<CAreaCustomField>> fields;
             CAreaManager::Instance().GetAreaCustomFields(fields);
             return fields.count(5) == 1;
         }},
        {"System", false,
         [](const ErrorCode& error) {
             CWorkStationManager::Instance().CreateWorkStation(MakeSite(0, "central"));
             CmsSystemResource list;
             list.system_name = "platform name";
             list.error_code = error;
             return RunSynch<CUpdateSystemResource>(std::move(list));
         },
         [] {
             const auto host = CWorkStationManager::Instance().GetHostWorkStation();
             return host && host->GetName() == "platform name";
         }},
        {"Station", false,
         [](const ErrorCode& error) {
             CmsStationList list;
             CmsStation station;
             static_cast<WorkStationStruct&>(station) = MakeSite(0, "central");
             list.station_list.push_back(station);
             list.error_code = error;
             return RunSynch<CDownloadStationResource>(std::move(list));
         },
         [] { return static_cast<bool>(CWorkStationManager::Instance().FindWorkStationByID(0)); }},
        {"Icon", false,
         [](const ErrorCode& error) {
             CmsIconList list;
             CmsIcon icon;
             icon.icon.id = 61;
             icon.icon.type_name = "door";
             list.icons.push_back(icon);
             list.error_code = error;
             return RunSynch<CDownloadIconResource>(std::move(list), {}, -1);
         },
         [] { return static_cast<bool>(CMaterialManager::Instance().FindIconByTypeName("door")); }},
        {"ResourceInView", false,
         [](const ErrorCode& error) {
             CmsResourceInViewList list;
             CameraStruct camera;
             camera.device_attribute.workstation_id = 0;
             camera.element_attribute.element_id = 101;
             camera.element_attribute.area_id = 7;
             camera.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
             camera.element_attribute.name = "camera 101";
             list.camera_list.element_list.push_back(camera);
             list.error_code = error;
             return RunSynch<CUpdateResourceInView>(std::move(list));
         },
         [] { return static_cast<bool>(CElementManagerInner::Instance().FindCameraElementByID(101)); }},
    };
    return kinds;
}

struct ErrorCase {
    int sub;
    bool request_failed;
};

std::string ErrorName(const ErrorCase& c) {
    return (c.sub < 0 ? "minus" + std::to_string(-c.sub) : std::to_string(c.sub)) +
           (c.request_failed ? "_RequestFailed" : "");
}

const std::vector<ErrorCase> kErrors = {{0, false},   {10, false}, {217, false}, {1126, false}, {-1, false},
                                        {1, false},   {216, false}, {0, true},   {217, true}};

class ApplyRulesTest : public LogicalModelTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        LogicalModelTest::SetUp();
        // Hot spots are all held (and so observable) in all-download mode only.
        WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
        WrenHostDeck::CFrameworkManagerInterface::Instance().SetResourceCount(comm_method::RESOURCE_CAMERA, 10);
        Keystone::DownloadObjectList planned;
        CDownloadInventory::Instance().CreateAsynInitDownloadObjects(planned);
        ASSERT_TRUE(CDownloadInventory::Instance().IsResourceAllDownloadMode());
    }
    void TearDown() override {
        WrenHostDeck::CFrameworkManagerInterface::Instance().ClearResourceCounts();
        LogicalModelTest::TearDown();
    }
};

TEST_P(ApplyRulesTest, AppliesOnlyUnderItsErrorRuleAndCallsBackOnce) {
    const KindCase& kind = GetParam();
    for (const ErrorCase& error : kErrors) {
        SCOPED_TRACE(ErrorName(error));
        const bool rectifiedSub = error.sub == 0 || error.sub == 10 || error.sub == 217 || error.sub == 1126;
        const bool accepted = kind.rectified ? rectifiedSub : error.sub == 0;
        const bool expected = accepted && !error.request_failed;
        EXPECT_EQ(kind.run(ResultError(error.sub, error.request_failed)), 1);
        EXPECT_EQ(kind.applied(), expected);
        Reset();
        LogicalModelTest::SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ApplyRulesTest, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// A synch object without a list still ends its run.
TEST(ApplyRulesNullListTest, NullListCallsBackOnceAndTouchesNothing) {
    CallbackCounter counter;
    CDownloadFavoritesResource::CDownloadSynchObject favorites(nullptr, counter.Callback(), {}, -1);
    favorites.ExecInWorkThread();
    favorites.ExecInWorkThread();  // a second run must not call back again
    EXPECT_EQ(counter.Count(), 1);
    EXPECT_FALSE(CFavoritesMgr::Instance().IsFavoriteDownloadSuccess());

    CallbackCounter emapCounter;
    CDownloadEmapResource::CDownloadSynchObject emaps(nullptr, emapCounter.Callback(), EmapRequestParam{}, -1);
    emaps.ExecInWorkThread();
    EXPECT_EQ(emapCounter.Count(), 1);
}

}  // namespace
}  // namespace LogicalDownloadsTest
