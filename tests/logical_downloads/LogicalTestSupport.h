#pragma once
// Shared pieces of the logical download tests: a clean model (areas 7 and 9
// of the central site, an initialised element store, empty view, favourites
// and icon managers), a recorder of the area-update messages sent to the
// other plug-ins, and a way to run one synch object with a list of our own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadResult.h"
#include "Resource/Entity/Favorites/FavoritesMgr.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Material/MaterialManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/ViewGroupManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/NotifyLoop.h"

namespace LogicalDownloadsTest {

using Inventory::ID;
using Inventory::INVALID_ID;

// The area-update messages that reach the plug-ins registered for the
// central site.
class CAreaMessageRecorder : public ResourceData::IResourceObserver {
public:
    CAreaMessageRecorder() { Register(true); }
    ~CAreaMessageRecorder() { Register(false); }
    CAreaMessageRecorder(const CAreaMessageRecorder&) = delete;
    CAreaMessageRecorder& operator=(const CAreaMessageRecorder&) = delete;

    void UpdateResourceInfos(const Param& param) override {
        if (param.enum_state != ResourceData::IResourceObserver::OTHER_CHANGE) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(param.other_change_info);
    }
    std::string GetObjectName() override { return "logical-downloads-test"; }

    std::vector<std::string> Texts() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    // The source type of each message, in the order sent.
    std::vector<std::string> SourceTypes() const {
        std::vector<std::string> types;
        for (const std::string& text : Texts()) {
            Wirelink::CRapidJsonProto doc;
            types.push_back(doc.parse(text) ? doc.get_string("/AreaUpdateFinish/SourceType", "?") : "unreadable");
        }
        return types;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.clear();
    }

private:
    void Register(bool on) {
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(
            this, std::string(R"({"ResourceType":)") + std::to_string(comm_method::RESOURCE_WORKSTATION) +
                      R"(,"ID":"-1","IsRegister":)" + (on ? "true" : "false") + "}");
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

// A clean model before and after each test.
class LogicalModelTest : public ::testing::Test {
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
        Inventory::CViewGroupManager::Instance().SetViewsUpdateCallback({});
        Inventory::CViewGroupManager::Instance().SetViewGroupsUpdateCallback({});
        Inventory::CViewGroupManager::Instance().UninitManager();
        Inventory::CFavoritesMgr::Instance().UninitManager();
        Inventory::CMaterialManager::Instance().UninitManager();
        Inventory::CElementManagerInner::Instance().UninitManager();
        Inventory::CAreaManager::Instance().UnInit();
        Inventory::CWorkStationManager::Instance().UninitManager();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    // The plug-ins' messages are delivered on the notification loop.
    std::vector<std::string> SentSourceTypes() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return messages.SourceTypes();
    }

    CAreaMessageRecorder messages;
};

// Counts the calls of a synch result callback.
struct CallbackCounter {
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::function<void()> Callback() const {
        return [calls = calls] { ++*calls; };
    }
    int Count() const { return *calls; }
};

// An error code with the sub error `sub` (and, for a request that returned
// false, the failure mark the download objects set before reporting).
inline Wren::Base::Error::ErrorCode ResultError(int sub, bool requestFailed = false) {
    Wren::Base::Error::ErrorCode error;
    error.SetSubError(sub);
    if (sub != 0) {
        error.SetMainError(17);
        error.SetSubSystemErrorCode(1);
    }
    Inventory::details::MarkRequestOutcome(!requestFailed, error);
    return error;
}

// Runs the synch object of `Object` on `list`, as DownloadEIT would hand it
// over; returns how often it called its callback.
template <typename Object, typename List>
int RunSynch(List list, typename Object::Param param = {}, int clientVersion = 0) {
    CallbackCounter counter;
    auto synch = std::make_shared<typename Object::CDownloadSynchObject>(
        std::make_unique<List>(std::move(list)), counter.Callback(), std::move(param), clientVersion);
    synch->ExecInWorkThread();
    return counter.Count();
}

inline Inventory::Emap MakeEmap(ID id, std::vector<ID> areas, int method, ID site = 0) {
    Inventory::Emap emap;
    emap.workstation_id = site;
    emap.id = id;
    emap.area_ids = std::move(areas);
    emap.name = "map " + std::to_string(id);
    emap.file_path = "maps/" + std::to_string(id) + ".png";
    emap.method = method;
    return emap;
}

inline Inventory::WorkStationStruct MakeSite(ID id, const std::string& name) {
    Inventory::WorkStationStruct site;
    site.workstation_id = id;
    site.guid = "site-" + std::to_string(id);
    site.workstation_name = name;
    return site;
}

}  // namespace LogicalDownloadsTest
