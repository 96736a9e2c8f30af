// The download manager's area queries: one area by id (a held central area
// from memory as a detached copy with every defined custom field, all else
// from the server, and a missing area always a failure) and the area search
// by parameter.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Download/DownloadInventory.h"
#include "InCameraFixture.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"
#include "support/LogCapture.h"

namespace InCameraTest {
namespace {

using CentralSim::FaultKind;
using Inventory::AreaCustomField;
using Inventory::CArea;
using Inventory::CAreaManager;
using Inventory::CDownloadInventory;
using Inventory::ID;
using Wren::Base::CScopedRefptr;
using Wren::Base::Error::ErrorCode;

// The pattern with the placeholder is for Intercept and covers any area id; the journal is
// searched with the real path from AreaPath.
constexpr const char* kAreaByIdPattern = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas/{areaId}";
constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";

// Gives the path as it is requested, so area 50 ends in "/Areas/50".
std::string AreaPath(ID id) { return std::string(kAreasPath) + "/" + std::to_string(id); }

AreaCustomField Field(ID id, const std::string& name, const std::string& value = "") {
    AreaCustomField field;
    field.id = id;
    field.name = name;
    field.value = value;
    return field;
}

// (id, name, value) of each custom field of an area.
std::vector<std::tuple<ID, std::string, std::string>> Fields(const CArea& area) {
    std::vector<std::shared_ptr<Inventory::CAreaCustomField>> fields;
    area.GetCustomField(fields);
    std::vector<std::tuple<ID, std::string, std::string>> out;
    for (const auto& field : fields) {
        out.emplace_back(field->GetVal_id(), field->GetVal_name(), field->GetVal_value());
    }
    return out;
}

class AreaQueryTest : public InCameraFixture {
protected:
    // Puts a central area, workstation 0, into the client's model. The manager's own reference is
    // returned, so a test can tell by pointer whether it later gets this object or a copy.
    static CScopedRefptr<CArea> HoldArea(ID id, const std::string& name,
                                         const std::vector<AreaCustomField>& fields = {}) {
        Inventory::AreaStruct record;
        record.id = id;
        record.workstation_id = 0;
        record.name = name;
        for (const AreaCustomField& field : fields) {
            // Each field is a new object owned by this area and not shared with the definitions.
            record.custom_fields.push_back(std::make_shared<Inventory::CAreaCustomField>(field));
        }
        return CAreaManager::Instance().CreateArea(record, false);
    }

    // Adds the area to the given site's model on the server alone; the client has to ask before it
    // can know it.
    void ServeArea(std::uint32_t site, ID id, const std::string& name) {
        CentralSim::AreaSpecStruct spec;
        spec.id = id;
        spec.siteId = site;
        spec.name = name;
        spec.guid = "area-guid-" + std::to_string(id);
        Put(site, CentralSim::ResourceTypes::kArea, id, CentralSim::MakeAreaRecord(spec));
    }

    static CDownloadInventory& Manager() { return CDownloadInventory::Instance(); }
};

TEST_F(AreaQueryTest, AHeldCentralAreaIsADetachedCopyCarryingEveryDefinedField) {
    // Three fields are defined in the order 5, 1, 3, but the area below has a value for field 3
    // alone, so the query has to add the other two.
    CAreaManager::Instance().SetAreaCustomFields({Field(5, "Zone"), Field(1, "Owner"), Field(3, "Floor")});
    const CScopedRefptr<CArea> held = HoldArea(50, "Lobby", {Field(3, "Floor", "2")});
    ASSERT_TRUE(held);

    CScopedRefptr<CArea> area;
    ErrorCode error;
    ASSERT_TRUE(Manager().SynGetAreaByID(area, error, 50, 0));

    ASSERT_TRUE(area);
    // A different pointer with the same content shows that the caller got a copy.
    EXPECT_NE(area.get(), held.get());
    EXPECT_EQ(area->GetID(), 50u);
    EXPECT_EQ(area->GetName(), "Lobby");
    // The area's own field comes first with its value, then the missing definitions by ascending
    // id with empty values: 3, then 1 and 5. The order 5, 1, 3 in which they were defined does not
    // show.
    EXPECT_EQ(Fields(*area), (std::vector<std::tuple<ID, std::string, std::string>>{
                                 {3, "Floor", "2"}, {1, "Owner", ""}, {5, "Zone", ""}}));
    // The central area was held, so the answer must come without a request.
    EXPECT_TRUE(Requests(AreaPath(50)).empty());

    // Renaming fields of the copy leaves the held area and the definitions
    // as they were.
    AreaCustomField rename = Field(3, "Renamed floor");
    rename.i_method = 1;
    area->SetCustomField(rename);
    // Field 3 came from the held area and field 1 from the definitions. Renaming both covers both
    // places the copy could share objects with.
    AreaCustomField renameOwner = Field(1, "Renamed owner");
    renameOwner.i_method = 1;
    area->SetCustomField(renameOwner);
    // Would show "Renamed floor", or the added fields, if the copy shared its fields with the held
    // area.
    EXPECT_EQ(Fields(*held), (std::vector<std::tuple<ID, std::string, std::string>>{{3, "Floor", "2"}}));
    std::map<ID, std::shared_ptr<Inventory::CAreaCustomField>> definitions;
    CAreaManager::Instance().GetAreaCustomFields(definitions);
    // Checked first because operator[] on a missing id would insert a null pointer, which the next
    // line would dereference.
    ASSERT_EQ(definitions.count(1), 1u);
    EXPECT_EQ(definitions[1]->GetVal_name(), "Owner");
    // The manager must still hold the same object, not the copy in its place.
    EXPECT_EQ(CAreaManager::Instance().FindAreaByID(50).get(), held.get());
}

TEST_F(AreaQueryTest, AnAreaNotHeldIsFetchedFromTheServer) {
    ServeArea(0, 60, "Car park");

    CScopedRefptr<CArea> area;
    ErrorCode error;
    ASSERT_TRUE(Manager().SynGetAreaByID(area, error, 60, 0));

    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetID(), 60u);
    EXPECT_EQ(area->GetName(), "Car park");
    EXPECT_FALSE(CAreaManager::Instance().FindAreaByID(60));  // not taken into the model
    EXPECT_EQ(Requests(AreaPath(60)).size(), 1u);
}

TEST_F(AreaQueryTest, ARemoteSiteIsAskedEvenWhenAnAreaWithThatIdIsHeld) {
    // Both areas have id 70 and differ in name, so the name alone tells which one was returned.
    HoldArea(70, "Held central area");
    ServeArea(kRemoteSite, 70, "Remote area");

    CScopedRefptr<CArea> area;
    ErrorCode error;
    ASSERT_TRUE(Manager().SynGetAreaByID(area, error, 70, kRemoteSite));

    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetName(), "Remote area");
    const auto requests = Requests(AreaPath(70));
    ASSERT_EQ(requests.size(), 1u);
    // Shows that the remote site's own listener took the request, not the central one.
    EXPECT_EQ(requests[0].listenerSiteId, kRemoteSite);
}

TEST_F(AreaQueryTest, AMissingAreaIsAFailureNotAMadeUpArea) {
    CScopedRefptr<CArea> area;
    ErrorCode error;
    // Area 61 is neither held nor served, so the client has to ask and the server has to say it is
    // not there.
    EXPECT_FALSE(Manager().SynGetAreaByID(area, error, 61, 0));

    EXPECT_FALSE(area);
    // The server's own error value reaches the caller unchanged.
    EXPECT_EQ(error.GetSubError(), CentralSim::ErrorValues::kNotFound);
}

TEST_F(AreaQueryTest, ASuccessAnswerWithoutTheAreaIsAFailureAndKeepsTheCallersArea) {
    // Returning true ends the handling of the call, so the reply goes out as it stands, without an
    // area in it.
    Intercept("GET", kAreaByIdPattern, [](CentralSim::CCall&) { return true; });  // success, empty Data
    // The caller's reference starts out filled, so the test can see whether a failed query
    // overwrites or clears it.
    const CScopedRefptr<CArea> before(new CArea(ID{99}));
    CScopedRefptr<CArea> area = before;
    ErrorCode error;

    EXPECT_FALSE(Manager().SynGetAreaByID(area, error, 62, kRemoteSite));

    EXPECT_EQ(area.get(), before.get());
    // The server reported success, so the error has to be set on the client's side; a caller that
    // looks at the error alone must still see a failure.
    EXPECT_NE(error.GetSubError(), 0);
}

TEST_F(AreaQueryTest, ASearchWithoutParameterIsRefused) {
    // Must exist before the search runs, so that the line logged during the call is captured.
    InventoryTest::LogCapture log;
    std::vector<CScopedRefptr<CArea>> areas;
    ErrorCode error;

    EXPECT_FALSE(Manager().SynSearchAreasList(areas, error, nullptr));

    EXPECT_EQ(error.GetSubSystemErrorCode(), 2);
    EXPECT_EQ(error.GetMainError(), 20);
    EXPECT_EQ(error.GetSubError(), 2);
    // The refusal is also logged, and the text names the missing parameter.
    EXPECT_TRUE(log.Contains("ClientInventoryError", "empty, ptr_param"));
}

TEST_F(AreaQueryTest, AServerSearchSucceedsWithoutHitsAndFailsOnAnErrorAnswer) {
    auto param = std::make_shared<Inventory::CGetAreaParam>();
    // With false the search goes to the server; the fault on kAreasPath further down takes effect
    // for this reason.
    param->SetVal_user_local_resource(false);
    param->SetVal_name("no area has this name");
    // Starts with one null entry, so an empty list afterwards shows that the search replaced the
    // content and did not just leave it alone.
    std::vector<CScopedRefptr<CArea>> areas(1);
    ErrorCode error;

    EXPECT_TRUE(Manager().SynSearchAreasList(areas, error, param));
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(error.GetSubError(), 0);

    // The same parameter, list and error object are used again, so the 9 has to replace the 0 left
    // by the successful search.
    Fault(FaultKind::kErrorEnvelope, kAreasPath, false, 9);
    EXPECT_FALSE(Manager().SynSearchAreasList(areas, error, param));
    EXPECT_EQ(error.GetSubError(), 9);
}

}  // namespace
}  // namespace InCameraTest
