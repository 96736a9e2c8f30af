// The e-map: its record and the notice every modify sends.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "KindsFixture.h"

namespace KindsTest {
namespace {

using Inventory::CEmapElement;
using Inventory::Emap;

Emap EmapRecord(std::vector<ID> areas) {
    Emap record;
    record.workstation_id = 3;
    record.id = 12;
    record.area_ids = std::move(areas);
    record.name = "floor plan";
    record.file_path = "maps/plan.png";
    return record;
}

using CEmapTest = CKindsTest;

TEST_F(CEmapTest, EveryModifyNoticesOnceAndReplacesTheRecord) {
    const auto emap = Watched<CEmapElement>(EmapRecord({1, 2}), 0);
    EXPECT_EQ(emap->GetID(), 12u);
    EXPECT_EQ(emap->GetWorkstationID(), 3u);
    RunSteps({
        {"identical record", [&] { EXPECT_TRUE(emap->ModifyBasicInfor(EmapRecord({1, 2}))); },
         {"notice 12 1 error=0"}},
        {"other areas", [&] { EXPECT_TRUE(emap->ModifyBasicInfor(EmapRecord({}))); }, {"notice 12 1 error=0"}},
    });
    std::vector<ID> areas{9};
    emap->GetRelatedAreas(areas);
    EXPECT_TRUE(areas.empty());

    Emap renamed = EmapRecord({4});
    renamed.name = "yard";
    renamed.file_path = "maps/yard.png";
    emap->ModifyBasicInfor(renamed);
    Settled();
    EXPECT_EQ(emap->GetName(), "yard");
    EXPECT_EQ(emap->GetFilePath(), "maps/yard.png");
    emap->GetRelatedAreas(areas);
    EXPECT_EQ(areas, (std::vector<ID>{4}));
}

TEST_F(CEmapTest, NoticeDefaultsAndErrorCopies) {
    const Inventory::CEmapElementObserverParam notice;
    EXPECT_EQ(notice.GetVal_enumState(), 0);
    EXPECT_EQ(notice.GetVal_element_id(), INVALID_ID);
    Inventory::CEmapElementObserverParam changed;
    Wren::Base::Error::ErrorCode error(5, 6);
    changed.SetVal_error_code_(error);
    error.SetMainError(7);
    EXPECT_EQ(changed.GetVal_error_code_().GetMainError(), 5) << "the notice holds its own copy";
}

TEST_F(CEmapTest, ConcurrentReadsDuringModifies) {
    const CEmapElement::Ref emap(new CEmapElement(EmapRecord({1})));
    std::thread reader([&] {
        for (int i = 0; i < 500; ++i) {
            std::vector<ID> areas;
            emap->GetRelatedAreas(areas);
            EXPECT_FALSE(emap->GetName().empty());
            EXPECT_FALSE(areas.empty());
        }
    });
    for (int i = 0; i < 500; ++i) {
        Emap record = EmapRecord({static_cast<ID>(i + 1)});
        record.name = "map " + std::to_string(i);
        emap->ModifyBasicInfor(record);
    }
    reader.join();
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
}

}  // namespace
}  // namespace KindsTest
