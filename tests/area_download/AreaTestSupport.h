#pragma once
// Shared pieces of the area download tests: answers of the area list built
// from a few numbers and the page a request asked for (the area tree is
// emptied around each test through the shared store reset).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/AreaManager.h"
#include "support/FakeTransport.h"
#include "support/RequestBody.h"
#include "support/StoreSetUp.h"

namespace AreaDownloadTest {

inline constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
inline constexpr const char* kCustomFieldsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Area/CustomFields";
inline constexpr const char* kChangesPath = "/OPCAL/Hornbeam/StandIn/V0/ResourceChanges";
inline constexpr const char* kInfo = "ClientInventoryInfo";
inline constexpr const char* kError = "ClientInventoryError";

// One area of an answer.
struct AreaSpec {
    std::int64_t id = 0;
    std::int64_t parent = -1;
    int method = 0;
    std::int64_t site = 0;
};

inline std::string AreaJson(const AreaSpec& area) {
    return R"({"ID":)" + std::to_string(area.id) + R"(,"SiteID":)" + std::to_string(area.site) +
           R"(,"ParentAreaID":)" + std::to_string(area.parent) + R"(,"AreaType":0,"Name":"area )" +
           std::to_string(area.id) + R"(","GUID":"g-)" + std::to_string(area.id) + R"(","Method":)" +
           std::to_string(area.method) + "}";
}

// The Data of one page: the areas, "TotalNum" unless `total` is -2, and the
// top areas.
inline std::string PageData(const std::vector<AreaSpec>& areas, std::int64_t total,
                            const std::vector<std::int64_t>& topAreas = {}) {
    std::string items;
    for (const AreaSpec& area : areas) {
        items += std::string(items.empty() ? "" : ",") + AreaJson(area);
    }
    std::string tops;
    for (std::int64_t top : topAreas) {
        tops += std::string(tops.empty() ? "" : ",") + R"({"ID":)" + std::to_string(top) +
                R"(,"SiteID":0,"ParentID":-1})";
    }
    std::string list = R"({"Area":[)" + items + "]";
    if (total != -2) {
        list += R"(,"TotalNum":)" + std::to_string(total);
    }
    return R"({"AreaList":)" + list + R"(},"TopAreaList":{"TopArea":[)" + tops + "]}}";
}

// `count` root areas with ids from `firstId`.
inline std::vector<AreaSpec> Roots(std::int64_t firstId, int count) {
    std::vector<AreaSpec> areas;
    for (int i = 0; i < count; ++i) {
        areas.push_back(AreaSpec{firstId + i});
    }
    return areas;
}

inline InventoryTest::FakeAnswer Page(std::int64_t firstId, int count, std::int64_t total) {
    return InventoryTest::FakeAnswer::Ok(PageData(Roots(firstId, count), total));
}

using InventoryTest::BodyInt;

inline std::vector<int> PagesAsked(const InventoryTest::FakeTransport& fake) {
    std::vector<int> pages;
    for (const InventoryTest::FakeRequestStruct& request : fake.RequestsTo(kAreasPath)) {
        pages.push_back(BodyInt(request.body, "/AreasRequest/PageIndex"));
    }
    return pages;
}

// The parent of a held area, INVALID_ID for a root, -2 when not held.
inline std::int64_t HeldParent(Inventory::ID id) {
    auto area = Inventory::CAreaManager::Instance().FindAreaByID(id);
    return area ? static_cast<std::int64_t>(area->ToStruct().parent_id) : -2;
}

}  // namespace AreaDownloadTest
