// A server whose every page is full of records never sent before, and that
// announces a total of 2147483647 (or none): each paged list request must
// stop at its hard page limit, fail with the "incomplete" error (2, 20,
// 2001), and leave the held model as it was.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsEmapList.h"
#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Download/WebServiceComm/CmsHotSpotsList.h"
#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "Download/WebServiceComm/CmsSMSList.h"
#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "Download/WebServiceComm/CmsThirdPartyElementList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "HostileFixture.h"
#include "central_sim/Endpoints.h"
#include "support/ParamName.h"

namespace HostileTest {
namespace {

using namespace Inventory;

// What one loop's request reports.
struct RunStruct {
    bool ok = false;
    ErrorCode error;
};

// The method and path serve twice: they pick the requests the server spoils and the journal
// entries counted afterwards. Each call of run makes its own list object, so a copied case shares
// no result with the case it came from.
struct EndlessCase {
    std::string name;
    const char* method;
    std::string path;
    int pageSize;            // the page size the loop tests full pages against
    int maxPages;            // its hard limit
    int recordsPerPage = 0;  // records the server puts in a page; 0: as asked
    std::function<RunStruct()> run;
    bool withoutTotal = false;  // the server sends no "TotalNum" either
    // Builds each of its 100 000 records into an entity: minutes under a
    // sanitizer, so that build leaves it to the others, which page through
    // the same pager.
    bool heavy = false;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A constant instead of a preprocessor test in the body, so the skip branch is compiled in either
// build.
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndlessCase. Without it a failing case would be reported as raw bytes instead of its name.
void PrintTo(const EndlessCase& c, std::ostream* out) { *out << c.name; }

// Turns a request that fills a List into the uniform call an EndlessCase holds. List has to be
// named by the caller, while Request is deduced from the lambda. It fits only list types with an
// error_code member.
template <typename List, typename Request>
std::function<RunStruct()> Runs(Request request) {
    return [request] {
        List list;
        RunStruct run;
        run.ok = request(list);
        // The error is copied out here because the list, which holds it, is destroyed when the
        // lambda returns.
        run.error = list.error_code;
        return run;
    };
}

// Workstation 0 is set explicitly; the paging fields keep their defaults, since the loop under
// test chooses its own pages.
ElementRequest WholeSite(comm_method::ResourceType type) {
    ElementRequest request;
    request.element_type = type;
    request.workstation_id = 0;
    return request;
}

// With 400 records a page, index 100000 ends at record 40 000 000, so the gathering loop cannot
// stop because the window is full. What remains to stop it is its page limit.
SearchElementParam Search(comm_method::ResourceType type) {
    SearchElementParam param;
    param.workstation_id = 0;
    param.vc_type = {type};
    param.page_index = 100000;  // a window no server fills: the search gathers every page
    param.page_size = 400;
    return param;
}

// The limits are taken from the same constants and the same MaxPagesFor the library headers offer,
// so a changed page size moves the expectation with it. Where a literal 300 or 1000 stands
// instead, it has to be kept in step by hand.
std::vector<EndlessCase> Cases() {
    using details::MaxPagesFor;
    // Entries are filled in member order and leave out the two trailing flags, which stay false
    // until the loops below set them.
    std::vector<EndlessCase> cases{
        {"areas", "GET", CentralSim::Paths::kAreas, CmsAreaList::kPageSize, MaxPagesFor(CmsAreaList::kPageSize), 0,
         Runs<CmsAreaList>([](CmsAreaList& l) { return CmsAreaList::DownloadAreaList(l, 0, -1, -1, true, true); })},
        {"door elements", "POST", CentralSim::Paths::kElements, 300, MaxPagesFor(300), 300,
         Runs<CmsDoorElementList>([](CmsDoorElementList& l) {
             return CmsDoorElementList::GetCmsDoorElementList(l, WholeSite(comm_method::RESOURCE_DOOR));
         })},
        {"third-party elements", "POST", CentralSim::Paths::kThirdPartyElements, CmsThirdPartyElementList::kPageSize,
         CmsThirdPartyElementList::kMaxPages, 0, Runs<CmsThirdPartyElementList>([](CmsThirdPartyElementList& l) {
             return CmsThirdPartyElementList::GetCmsThirdPartyElementList(
                 l, WholeSite(comm_method::RESOURCE_THIRD_PARTY_ELEMENT));
         })},
        {"e-maps", "POST", CmsEmapList::kEmapsPath, CmsEmapList::kPageSize, MaxPagesFor(CmsEmapList::kPageSize), 0,
         Runs<CmsEmapList>([](CmsEmapList& l) { return CmsEmapList::GetCmsEmapList(l, EmapRequestParam(), -1); })},
        {"hot spots", "GET", CmsHotSpotsList::kHotSpotsPath, CmsHotSpotsList::kPageSize,
         MaxPagesFor(CmsHotSpotsList::kPageSize), 0,
         Runs<CmsHotSpotsList>([](CmsHotSpotsList& l) { return CmsHotSpotsList::GetCmsHotSpotsList(l, 0, -1); })},
        {"camera serial numbers", "GET", CmsCameraSerialList::kSerialNumberPath, CmsCameraSerialList::kPageSize,
         MaxPagesFor(CmsCameraSerialList::kPageSize), 0, Runs<CmsCameraSerialList>([](CmsCameraSerialList& l) {
             // Nothing sets this flag, so the loop cannot end by being cancelled and has to reach
             // its page limit.
             std::atomic<bool> stop{false};
             return CmsCameraSerialList::GetCameraSerialList(l, -1, stop);
         })},
        {"record settings", "GET", CmsRecordSettingList::kRecordConfigPath, CmsRecordSettingList::kPageSize,
         MaxPagesFor(CmsRecordSettingList::kPageSize), 0, Runs<CmsRecordSettingList>([](CmsRecordSettingList& l) {
             RecordSettingQueryParam query;
             query.workstation_id = kHostWorkstationID;
             return CmsRecordSettingList::GetPlayBackRecordSetting(l, query);
         })},
        {"encoding devices", "POST", "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices",
         CmsEncodeDeviceList::kPageSize, MaxPagesFor(CmsEncodeDeviceList::kPageSize), 0,
         Runs<CmsEncodeDeviceList>([](CmsEncodeDeviceList& l) {
             return CmsEncodeDeviceList::GetCmsEncodeDeviceList(l, comm_method::RESOURCE_ENCODE_DEVICE, -1);
         })},
        {"audit servers", "POST", "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/AuditSystems",
         CmsAuditSystemServerList::kPageSize, MaxPagesFor(CmsAuditSystemServerList::kPageSize), 0,
         Runs<CmsAuditSystemServerList>([](CmsAuditSystemServerList& l) {
             return CmsAuditSystemServerList::GetCmsAuditSystemServerList(l, -1);
         })},
        {"stream-media servers", "POST", "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs", CmsSMSList::kPageSize,
         MaxPagesFor(CmsSMSList::kPageSize), 0,
         Runs<CmsSMSList>([](CmsSMSList& l) { return CmsSMSList::GetCmsSMSList(l, -1); })},
        {"deploy-control groups", "GET", CmsDeployControlGroupList::kControlGroupPath,
         CmsDeployControlGroupList::kPageSize, CmsDeployControlGroupList::kMaxPages, 0,
         Runs<CmsDeployControlGroupList>([](CmsDeployControlGroupList& l) {
             return CmsDeployControlGroupList::GetCmsDeployControlGroupList(l, -1);
         })},
        {"gathered element search", "POST", CentralSim::Paths::kElements, 300, MaxPagesFor(300), 300,
         Runs<CmsElementPathList>([](CmsElementPathList& l) {
             // The resource type decides the route: a camera search is expected on the element
             // path, the area search below on the area path, and each has its own page size and
             // limit.
             return CmsElementPathList::GetCmsElementPathList(l, Search(comm_method::RESOURCE_CAMERA));
         })},
        {"area search", "POST", CentralSim::Paths::kAreas, 1000, MaxPagesFor(1000), 0,
         Runs<CmsElementPathList>([](CmsElementPathList& l) {
             return CmsElementPathList::GetCmsElementPathList(l, Search(comm_method::RESOURCE_AREA));
         })},
        {"person custom fields", "GET", CmsGetCustomFieldList::kCustomFieldsPath, CmsGetCustomFieldList::kPageSize,
         CmsGetCustomFieldList::kMaxPages, 0, [] {
             // Written out instead of using Runs because this list keeps its error in a member
             // called error, not error_code.
             CmsGetCustomFieldList result;
             RunStruct run;
             run.ok = CmsGetCustomFieldList::GetCmsGetCustomFieldList(result);
             run.error = result.error;
             return run;
         }},
    };
    for (EndlessCase& c : cases) {
        // Matched by name, so renaming one of these two cases means changing this line as well.
        c.heavy = c.name == "third-party elements" || c.name == "encoding devices";
    }
    // The loops whose end a missing total must not lift.
    for (const char* name : {"door elements", "camera serial numbers"}) {
        // Walks a copy because push_back may reallocate cases and would invalidate the loop's
        // iterators. The copy is taken once, before the first push, so the added cases are not
        // visited.
        for (const EndlessCase& c : std::vector<EndlessCase>(cases)) {
            if (c.name == name) {
                // Everything but the name and the flag is kept, so the same maxPages is expected
                // whether the total is absurd or absent.
                EndlessCase without = c;
                without.name += " without total";
                without.withoutTotal = true;
                cases.push_back(without);
            }
        }
    }
    return cases;
}

class EndlessPagesTest : public HostileAnswerFixture, public ::testing::WithParamInterface<EndlessCase> {
protected:
    // Fixes small counts for these generated kinds; the other options stay as the fixture passes
    // them in.
    void ShapeServer(CentralSim::ServerOptionsStruct& options) override {
        options.generator.emapsPerArea = 1;
        options.generator.thirdPartyPerArea = 1;
        options.generator.recordSettings = 2;
        options.generator.deployControlGroups = 1;
        options.generator.personCustomFields = 2;
    }
};

// Order matters here: the faults go in, the journal is emptied, the request runs, and only then
// are its pages counted and the held model compared.
TEST_P(EndlessPagesTest, StopsAtItsPageLimitWithTheIncompleteErrorAndChangesNothingHeld) {
    const EndlessCase& c = GetParam();
    if (c.heavy && kSanitizedBuild) {
        GTEST_SKIP() << "runs in the unsanitized build";
    }
    CentralSim::FaultStruct endless;
    endless.kind = CentralSim::FaultKind::kEndlessPages;
    endless.method = c.method;
    endless.path = c.path;
    // The fault has to hold for the whole run: one ordinary, partly filled page would let the loop
    // finish before its limit.
    endless.persistent = true;
    endless.endlessPageRecords = c.recordsPerPage;
    server->Faults().Add(endless);
    if (c.withoutTotal) {
        // Copied from the first fault so that both match the same method and path; only the kind
        // differs.
        CentralSim::FaultStruct noTotal = endless;
        noTotal.kind = CentralSim::FaultKind::kMissingTotalNum;
        server->Faults().Add(noTotal);
    }
    // Whatever was asked of this path earlier would otherwise be counted among the pages below.
    server->Journal().Clear();

    const auto started = std::chrono::steady_clock::now();
    const RunStruct run = c.run();
    // A bound for the slowest flavour; the page count below is the real test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(300)) << "no endless paging";

    // A list cut off at the limit must not pass for a complete one, even though every page it did
    // get was answered.
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error.GetSubSystemErrorCode(), 2) << run.error.ToString();
    EXPECT_EQ(run.error.GetMainError(), 20);
    EXPECT_EQ(run.error.GetSubError(), 2001);
    int pages = 0;
    int lastPage = 0;
    for (const auto& entry : server->Journal().ForPath(c.path)) {
        // The path alone is not enough: the "areas" case reads kAreas with GET while "area search"
        // uses the same path with POST.
        if (entry.method == c.method) {
            ++pages;
            lastPage = std::max(lastPage, entry.page);
        }
    }
    EXPECT_EQ(pages, c.maxPages) << "asked up to its hard limit, and no further";
    // Checked beside the count because the count alone would accept a loop stuck on one page. With
    // a limit of 100, asking for page 1 a hundred times gives 100 pages but a last page of 1, and
    // numbering from 0 would end at 99.
    EXPECT_EQ(lastPage, c.maxPages);
    // Drained before the comparison, so that a change still queued by the failed request would
    // show up in it.
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(HeldEqualsServer());
}

// gtest accepts only letters, digits and underscores in a parameter name and wants each one
// unique. The case names contain spaces, so they go through NameOfCase.
INSTANTIATE_TEST_SUITE_P(Loops, EndlessPagesTest, ::testing::ValuesIn(Cases()),
                         InventoryTest::NameOfCase<EndlessCase>);

}  // namespace
}  // namespace HostileTest
