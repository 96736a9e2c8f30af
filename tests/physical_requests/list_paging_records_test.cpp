// The paged lists of devices, audit servers and stream-media servers count
// the records each page brings, not the ids among them: records without an
// id cannot be filed, are refused with an error line, and leave the list
// marked incomplete, while the paging still ends where the total says.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Download/WebServiceComm/CmsSMSList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"
#include "support/ParamName.h"

namespace PhysicalRequestsTest {
namespace {

using InventoryTest::FakeAnswer;

struct ListOutcomeStruct {
    bool ok = false;
    std::size_t held = 0;
    Wren::Base::Error::ErrorCode error;
};

struct PagedListCase {
    std::string name;
    const char* method;
    const char* path;
    const char* listKey;   // "DeviceList"
    const char* itemKey;   // "Device"
    const char* idBlock;   // the object holding "ID" ("BaseInfo"), empty: the record itself
    int pageSize;
    const char* refusedLine;
    std::function<ListOutcomeStruct()> run;
};
void PrintTo(const PagedListCase& c, std::ostream* out) { *out << c.name; }

// A page of `count` records numbered from `first`; the records whose number
// is in `withoutId` carry no id.
std::string Page(const PagedListCase& c, int total, int first, int count, const std::vector<int>& withoutId = {}) {
    std::string items;
    for (int n = first; n < first + count; ++n) {
        const bool bare = std::find(withoutId.begin(), withoutId.end(), n) != withoutId.end();
        const std::string id = bare ? "" : R"("ID":)" + std::to_string(n) + ",";
        const std::string record = std::string(c.idBlock).empty()
                                       ? "{" + id + R"("Name":"r)" + std::to_string(n) + R"("})"
                                       : std::string(R"({")") + c.idBlock + R"(":{)" + id + R"("Alias":"r)" +
                                             std::to_string(n) + R"("}})";
        items += (items.empty() ? "" : ",") + record;
    }
    return std::string(R"({")") + c.listKey + R"(":{"TotalNum":)" + std::to_string(total) + R"(,")" + c.itemKey +
           R"(":[)" + items + "]}}";
}

template <typename List, typename Records>
std::function<ListOutcomeStruct()> Runs(std::function<bool(List&)> request, Records records) {
    return [request, records] {
        List list;
        ListOutcomeStruct outcome;
        outcome.ok = request(list);
        outcome.held = (list.*records).size();
        outcome.error = list.error_code;
        return outcome;
    };
}

std::vector<PagedListCase> Cases() {
    using namespace Inventory;
    return {
        {"devices", "POST", "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices", "DeviceList", "Device",
         "BaseInfo", CmsEncodeDeviceList::kPageSize,
         "[GetCmsEncodeDeviceList][CmsEncodeDeviceList::GetCmsEncodeDeviceList] failed, 3 records of page 1 carry no "
         "id; refused",
         Runs<CmsEncodeDeviceList>(
             [](CmsEncodeDeviceList& l) {
                 return CmsEncodeDeviceList::GetCmsEncodeDeviceList(l, comm_method::RESOURCE_ENCODE_DEVICE, -1);
             },
             &CmsEncodeDeviceList::device_list)},
        {"audit servers", "POST", "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/AuditSystems", "AuditSystemList",
         "AuditSystem", "BasicInfo", CmsAuditSystemServerList::kPageSize,
         "[GetCmsAuditSystemServerList][CmsAuditSystemServerList::GetCmsAuditSystemServerList] failed, 3 records of "
         "page 1 carry no id; refused",
         Runs<CmsAuditSystemServerList>(
             [](CmsAuditSystemServerList& l) { return CmsAuditSystemServerList::GetCmsAuditSystemServerList(l, -1); },
             &CmsAuditSystemServerList::audit_server_list)},
        {"stream-media servers", "POST", "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs", "SMSList", "SMS", "",
         CmsSMSList::kPageSize,
         "[GetCmsSMSList][CmsSMSList::GetCmsSMSList] failed, 3 records of page 1 carry no id; refused",
         Runs<CmsSMSList>([](CmsSMSList& l) { return CmsSMSList::GetCmsSMSList(l, -1); }, &CmsSMSList::sms_list)},
    };
}

class PagedListRecordsTest : public ::testing::TestWithParam<PagedListCase> {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_P(PagedListRecordsTest, RecordsWithoutIdAreRefusedAndTheCorrectSecondPageEndsTheList) {
    const PagedListCase& c = GetParam();
    const int total = 2 * c.pageSize;
    fake->On(0, c.method, c.path)
        .Reply(FakeAnswer::Ok(Page(c, total, 1, c.pageSize, {2, 5, 7})))
        .Reply(FakeAnswer::Ok(Page(c, total, c.pageSize + 1, c.pageSize)))
        .Reply(FakeAnswer::Empty());
    const ListOutcomeStruct outcome = c.run();
    EXPECT_TRUE(outcome.ok) << outcome.error.ToString();
    EXPECT_EQ(fake->RequestsTo(c.path).size(), 2u) << "the total is reached with the second page";
    EXPECT_EQ(outcome.held, static_cast<std::size_t>(total - 3));
    EXPECT_EQ(outcome.error.GetSubError(), 0);
    EXPECT_TRUE(Inventory::details::IsPartialList(outcome.error)) << "three records announced were not kept";
    EXPECT_TRUE(capture.Contains("ClientInventoryError", c.refusedLine)) << c.refusedLine;
}

TEST_P(PagedListRecordsTest, AListWhoseRecordsAllCarryIdsIsComplete) {
    const PagedListCase& c = GetParam();
    const int total = c.pageSize + 4;
    fake->On(0, c.method, c.path)
        .Reply(FakeAnswer::Ok(Page(c, total, 1, c.pageSize)))
        .Reply(FakeAnswer::Ok(Page(c, total, c.pageSize + 1, 4)));
    const ListOutcomeStruct outcome = c.run();
    EXPECT_TRUE(outcome.ok) << outcome.error.ToString();
    EXPECT_EQ(outcome.held, static_cast<std::size_t>(total));
    EXPECT_FALSE(Inventory::details::IsPartialList(outcome.error));
}

INSTANTIATE_TEST_SUITE_P(Lists, PagedListRecordsTest, ::testing::ValuesIn(Cases()),
                         InventoryTest::NameOfCase<PagedListCase>);

}  // namespace
}  // namespace PhysicalRequestsTest
