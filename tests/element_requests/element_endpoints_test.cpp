// The simulated server's element lists, one table for every kind: each
// kind's records under its own list shape, paged, filtered and versioned.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServiceSend.h"
#include "ElementRequestsFixture.h"

namespace ElementRequestsTest {
namespace {

// Runs one scenario for each element kind against the simulated server, with the case supplying
// the endpoint, the request's root and the paths into its answer. AddElements fills the server's
// model, Ask posts a request through SendWebServiceRequest and parses the reply, and the test
// compares counts, ids and the Method of the items. The expected counts follow from the five
// elements AddElements makes, so changing its rules means recounting them. Kind 15000 has its own
// endpoint, id position and version member, which Types and the branches in the test take care of.
struct KindCase {
    const char* name;
    int type;
    const char* path;
    const char* root;
    const char* array;  // the item array under Data
    const char* total;
};

class ElementEndpointsTest : public ElementServerTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Adds `count` elements of the case's kind to the root area, ids from 9000.
    void AddElements(int count, std::uint32_t area) {
        for (int i = 0; i < count; ++i) {
            CentralSim::ElementSpecStruct spec;
            spec.type = GetParam().type;
            spec.id = 9000 + static_cast<std::uint32_t>(i);
            spec.areaId = area;
            // With five elements the names are North for i 0, 2 and 4, and i 1, 2 and 4 are
            // online, so the name filter and the online filter each give 3.
            spec.name = (i % 2 == 0 ? "North " : "South ") + std::to_string(i);
            spec.guid = "g" + std::to_string(spec.id);
            spec.online = i % 3 != 0;
            std::string error;
            ASSERT_TRUE(Model().Add(spec.type, spec.id, CentralSim::MakeElementRecord(spec), &error)) << error;
        }
    }

    // Sends `members` under the case's root and returns the answer document.
    std::shared_ptr<Wirelink::CRapidJsonProto> Ask(const std::string& members) {
        Inventory::details::WebServiceRequestStruct request("Probe", "POST", GetParam().path);
        request.body = std::string(R"({")") + GetParam().root + R"(":{)" + members + "}}";
        std::string answer;
        Wren::Base::Error::ErrorCode error;
        EXPECT_EQ(Inventory::details::SendWebServiceRequest(request, answer, error),
                  Inventory::details::SendOutcome::kAnswered)
            << error.ToString();
        return Inventory::details::ParseAnswer(answer);
    }

    // The kind's fixed members: the type of an element list, the fields
    // that tell the third-party list from the third-party search.
    std::string Types() const {
        // The text ends in a comma, so callers have to put at least one more member behind it for
        // the body to stay valid JSON.
        return GetParam().type == 15000 ? std::string(R"("Field":"Permission,OperationList,StatusList",)")
                                        : R"("Types":")" + std::to_string(GetParam().type) + R"(",)";
    }

    int Count(const std::shared_ptr<Wirelink::CRapidJsonProto>& doc) const { return doc->get_count(GetParam().array); }
};

TEST_P(ElementEndpointsTest, ListsItsKindPagedFilteredAndVersioned) {
    StartServer(0);
    const std::uint32_t root = RootArea();
    AddElements(5, root);
    const std::string area = R"("AreaID":)" + std::to_string(root) + R"(,"DepthTraversal":1)";

    // Page 2 of size 2 over ids 9000 to 9004 holds 9002 and 9003, while the total still counts all
    // five.
    auto page = Ask(Types() + area + R"(,"PageIndex":2,"PageSize":2)");
    EXPECT_EQ(Count(page), 2);
    EXPECT_EQ(page->get_int(GetParam().total, -1), 5);
    const std::string idKey = GetParam().type == 15000 ? "BaseInfo/ID" : "ID";
    EXPECT_EQ(page->get_int(std::string(GetParam().array) + "[1]/" + idKey, -1), 9002);
    EXPECT_EQ(page->get_int(std::string(GetParam().array) + "[1]/Method", -1), 0);

    EXPECT_EQ(Count(Ask(Types() + R"("AreaID":987654,"DepthTraversal":0,"PageIndex":1,"PageSize":100)")), 0)
        << "another area";
    // Of the five elements only 9001 and 9003 are named here; the request type number that goes
    // with such a list depends on the kind.
    EXPECT_EQ(Count(Ask(Types() + area + R"(,"PageIndex":1,"PageSize":100,"ExtraRequest":{"ExtraRequestType":)" +
                        std::string(GetParam().type == 15000 ? "1" : "4") + R"(,"ExtraRequestID":"9001,9003"})")),
              2);
    if (GetParam().type != 15000) {
        // The search is in lower case and the names begin with North, so the match has to ignore
        // case.
        EXPECT_EQ(Count(Ask(Types() + area + R"(,"PageIndex":1,"PageSize":100,"SearchCriteria":{"Name":"north"})")), 3);
        EXPECT_EQ(Count(Ask(Types() + area + R"(,"PageIndex":1,"PageSize":100,"Online":1)")), 3);
        EXPECT_EQ(Count(Ask(Types() + area + R"(,"SiteID":4,"PageIndex":1,"PageSize":100)")), 0) << "another site";
    }

    // The version is read before the removal, so the five additions lie at or before it and the
    // removal after it: the changes answer holds one item. Reading it after Remove would leave
    // nothing to report.
    const int since = Model().Version();
    ASSERT_TRUE(Model().Remove(GetParam().type, 9004));
    const std::string version = GetParam().type == 15000 ? R"("Filter":{"ClientResourceVersion":)" +
                                                               std::to_string(since) + "}"
                                                         : R"("ClientResourceVersion":)" + std::to_string(since);
    auto changes = Ask(Types() + R"("AreaID":-1,"DepthTraversal":1,"PageIndex":1,"PageSize":100,)" + version);
    ASSERT_EQ(Count(changes), 1) << server->Journal().Snapshot().back().rawBody;
    // A removed element still comes as an item, marked by Method 2; a listed one has 0.
    EXPECT_EQ(changes->get_int(std::string(GetParam().array) + "[1]/Method", -1), 2);
}

// Six kinds differ just in name and type; ThirdParty also changes endpoint, root and paths.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ElementEndpointsTest,
    ::testing::Values(
        KindCase{"Camera", 1001, kElementsPath, "ElementsRequest", "/ResponseStatus/Data/ElementList/Element",
                 "/ResponseStatus/Data/ElementList/TotalNum"},
        KindCase{"Door", 1002, kElementsPath, "ElementsRequest", "/ResponseStatus/Data/ElementList/Element",
                 "/ResponseStatus/Data/ElementList/TotalNum"},
        KindCase{"AlarmInput", 1003, kElementsPath, "ElementsRequest", "/ResponseStatus/Data/ElementList/Element",
                 "/ResponseStatus/Data/ElementList/TotalNum"},
        KindCase{"Elevator", 1005, kElementsPath, "ElementsRequest", "/ResponseStatus/Data/ElementList/Element",
                 "/ResponseStatus/Data/ElementList/TotalNum"},
        KindCase{"Radar", 1006, kElementsPath, "ElementsRequest", "/ResponseStatus/Data/ElementList/Element",
                 "/ResponseStatus/Data/ElementList/TotalNum"},
        KindCase{"Other", 1026, kElementsPath, "ElementsRequest", "/ResponseStatus/Data/ElementList/Element",
                 "/ResponseStatus/Data/ElementList/TotalNum"},
        KindCase{"ThirdParty", 15000, kThirdPartyPath, "ThirdPartyElementRequest",
                 "/ResponseStatus/Data/ThirdPartyElementList/ThirdPartyElement",
                 "/ResponseStatus/Data/ThirdPartyElementList/TotalNum"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ElementRequestsTest
