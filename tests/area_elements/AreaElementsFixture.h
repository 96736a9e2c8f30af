/*
 * Supplies records to feed the element store and helpers that flatten what an area answers into
 * plain ids and number pairs. A test builds a record for an area, hands it to the store, asks the
 * area for a list or a count, and compares the flattened result in one expectation. The store is
 * one shared instance, so the fixture clears it on both sides of a test.
 */
#pragma once
// Fixture and record builders of the tests of an area's elements and counts.
//
// It extends the area tests' fixture (same journal of notices and records)
// with an element store emptied before and after every test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../area/AreaFixture.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace AreaElementsTest {

using AreaTest::AreaRecord;
using Inventory::CArea;
using Inventory::CAreaManager;
using Inventory::CElementManagerInner;
using Inventory::ElementCount;
using Inventory::ID;
using Inventory::INVALID_ID;
using AreaTest::Notice;
using AreaTest::Record;

inline Inventory::ElementAttributeStruct Attributes(ID id, ID area, const std::string& name,
                                                    comm_method::ResourceType type) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = id;
    attr.area_id = area;
    attr.name = name;
    attr.element_type = type;
    return attr;
}

inline Inventory::CameraStruct CameraIn(ID id, ID area, const std::string& name = "camera") {
    Inventory::CameraStruct record;
    record.element_attribute = Attributes(id, area, name, comm_method::RESOURCE_CAMERA);
    // Channel values follow from the id, so cameras with different ids get different channels: id
    // 10 gives channel id 110 and number 10.
    record.element_attribute.channel_id = 100 + id;
    record.element_attribute.channel_no = id;
    return record;
}

// The template parameter hides the journal's Record inside this function. Any struct with an
// element_attribute member fits.
template <typename Record>
Record KindIn(ID id, ID area, comm_method::ResourceType type, bool online = false) {
    Record record;
    record.element_attribute = Attributes(id, area, "element " + std::to_string(id), type);
    record.element_attribute.b_online = online;
    return record;
}

inline std::vector<ID> ElementIds(const std::vector<Wren::Base::CScopedRefptr<Inventory::CElement>>& elements) {
    std::vector<ID> ids;
    for (const auto& element : elements) {
        // A null entry becomes INVALID_ID, so it shows as a wrong id in the comparison instead of
        // shortening the list.
        ids.push_back(element ? element->GetID() : INVALID_ID);
    }
    return ids;
}

template <typename Kind>
std::vector<ID> IdsOf(const std::vector<Wren::Base::CScopedRefptr<Kind>>& elements) {
    std::vector<ID> ids;
    for (const auto& element : elements) {
        ids.push_back(element ? element->GetID() : INVALID_ID);
    }
    return ids;
}

inline std::pair<std::int32_t, std::int32_t> Pair(const std::shared_ptr<Inventory::CElementCount>& count) {
    if (!count) {
        // No test expects -100, so a missing count cannot pass for the -1/-1 of a count that could
        // not be made.
        return {-100, -100};
    }
    return {count->GetVal_online_num(), count->GetVal_total_num()};
}

class CAreaElementsTest : public AreaTest::CAreaTest {
protected:
    void SetUp() override {
        // Uninit before init drops whatever an earlier user of the shared store left behind.
        Store().UninitManager();
        Store().InitManager();
        AreaTest::CAreaTest::SetUp();
    }
    void TearDown() override {
        Store().UninitManager();
        AreaTest::CAreaTest::TearDown();
    }

    static CElementManagerInner& Store() { return CElementManagerInner::Instance(); }

    // The stored count of one type of an area.
    static std::pair<std::int32_t, std::int32_t> StoredCount(const CArea::Ref& area,
                                                             comm_method::ResourceType type) {
        std::shared_ptr<Inventory::CElementCount> count;
        area->GetElementCount(type, count);
        return Pair(count);
    }
};

}  // namespace AreaElementsTest
