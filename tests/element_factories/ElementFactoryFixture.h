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
#include "support/NotifyLoop.h"

namespace ElementFactoriesTest {

using Inventory::ID;
using Inventory::INVALID_ID;

// Records handed to the plug-ins that registered for one resource.
class CRecorder : public ResourceData::IResourceObserver {
public:
    CRecorder(int type, const std::string& id) : m_type(type), m_id(id) { Register(true); }
    ~CRecorder() { Register(false); }
    CRecorder(const CRecorder&) = delete;
    CRecorder& operator=(const CRecorder&) = delete;

    void UpdateResourceInfos(const Param& param) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(param);
    }
    std::string GetObjectName() override { return "element-factories-test"; }

    std::vector<Param> Records() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }

private:
    void Register(bool on) {
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(
            this, R"({"ResourceType":)" + std::to_string(m_type) + R"(,"ID":")" + m_id + R"(","IsRegister":)" +
                      (on ? "true" : "false") + "}");
    }

    const int m_type;
    const std::string m_id;
    mutable std::mutex m_mutex;
    std::vector<Param> m_records;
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
class ElementStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Inventory::CElementManagerInner::Instance().InitManager();
        for (const ID id : {7u, 9u}) {
            Inventory::AreaStruct area;
            area.workstation_id = 0;
            area.id = id;
            area.name = "area " + std::to_string(id);
            ASSERT_TRUE(Inventory::CAreaManager::Instance().CreateArea(area, false)) << id;
        }
    }

    void TearDown() override { Reset(); }

    static void Reset() {
        Inventory::CElementManagerInner::Instance().UninitManager();
        Inventory::CAreaManager::Instance().UnInit();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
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
