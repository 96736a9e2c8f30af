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
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace LogicalDownloadsTest {

using Inventory::ID;
using Inventory::INVALID_ID;

// A clean model before and after each test: areas 7 and 9 of the central
// site, an initialised element store, empty view, favourites and icon
// managers; the area-update messages sent to the plug-ins are recorded.
class LogicalModelTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        ResetViews();
        ASSERT_TRUE(SetUpStore());
        for (const ID id : {7u, 9u}) {
            ASSERT_TRUE(InventoryTest::HoldArea(id));
        }
    }

    void TearDown() override {
        ResetViews();
        CStoreSetUpTest::TearDown();
    }

    static void Reset() {
        ResetViews();
        InventoryTest::ResetStore(InventoryTest::Part::kLogicalModel);
    }

    static void ResetViews() {
        Inventory::CViewGroupManager::Instance().SetViewsUpdateCallback({});
        Inventory::CViewGroupManager::Instance().SetViewGroupsUpdateCallback({});
        Inventory::CViewGroupManager::Instance().UninitManager();
        Inventory::CFavoritesMgr::Instance().UninitManager();
        Inventory::CMaterialManager::Instance().UninitManager();
    }

    // The plug-ins' messages are delivered on the notification loop.
    std::vector<std::string> SentSourceTypes() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return messages.SourceTypes();
    }

    InventoryTest::CAreaUpdateMessages messages{{}, "logical-downloads-test"};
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
