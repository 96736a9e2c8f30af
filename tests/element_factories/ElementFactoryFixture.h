#pragma once
// The element store and area tree of the factory tests, and a recorder of
// what reaches the other plug-ins: the area-update messages sent and the
// elements an area announced.

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace ElementFactoriesTest {

using Inventory::ID;
using Inventory::INVALID_ID;

// Records handed to the plug-ins that registered for one resource.
class CRecorder : public InventoryTest::CResourceRecords {
public:
    CRecorder(int type, const std::string& id) : CResourceRecords(type, id, {}, "element-factories-test") {}
};

// What an area-update message says: its source types and the areas listed.
struct AreaMessageStruct {
    std::string source_type;
    std::set<ID> areas;
};

inline AreaMessageStruct ReadAreaMessage(const std::string& text) {
    AreaMessageStruct message;
    Wirelink::CRapidJsonProto doc;
    if (!doc.parse(text)) {
        return message;
    }
    message.source_type = doc.get_string("/AreaUpdateFinish/SourceType", "");
    for (int site = 1; site <= doc.get_count("/AreaUpdateFinish/Sites"); ++site) {
        const std::string areas = "/AreaUpdateFinish/Sites[" + std::to_string(site) + "]/Areas";
        for (int area = 1; area <= doc.get_count(areas); ++area) {
            message.areas.insert(static_cast<ID>(doc.get_int(areas + "[" + std::to_string(area) + "]/ID", -1)));
        }
    }
    return message;
}

// The root areas 7 and 9 of site 0 (roots, so that a message lists no
// ancestors), and an empty, initialised element store.
class ElementStoreTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kElements | InventoryTest::Part::kAreas;
        ASSERT_TRUE(SetUpStore(setUp));
        for (const ID id : {7u, 9u}) {
            ASSERT_TRUE(InventoryTest::HoldArea(id));
        }
    }

    // The area-update messages sent so far.
    std::vector<AreaMessageStruct> SentMessages() const {
        std::vector<AreaMessageStruct> sent;
        for (const auto& record : messages.Records()) {
            if (record.enum_state == ResourceData::IResourceObserver::OTHER_CHANGE) {
                sent.push_back(ReadAreaMessage(record.other_change_info));
            }
        }
        return sent;
    }

    // The elements area `area` announced as added, by id.
    static std::set<std::string> Announced(const CRecorder& area) {
        std::set<std::string> ids;
        for (const auto& record : area.Records()) {
            if (record.enum_state == ResourceData::IResourceObserver::CHILD_ADDED) {
                ids.insert(record.child_id);
            }
        }
        return ids;
    }

    CRecorder messages{comm_method::RESOURCE_WORKSTATION, "-1"};
};

}  // namespace ElementFactoriesTest
