#include "Download/ResourceFactory.h"

#include <vector>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "WrenBase/Log.h"
#include "WrenBase/MessageLoopForNotify.h"

namespace Inventory {

namespace details {
namespace {

struct AreaChangesStruct {
    std::vector<ID> deleted;
    std::vector<AreaStruct> added;
    std::vector<AreaStruct> modified;
};

AreaChangesStruct SortByMethod(const std::vector<CmsArea>& areas) {
    AreaChangesStruct changes;
    for (const CmsArea& area : areas) {
        switch (area.method) {
            case RECORD_METHOD_DELETE:
                changes.deleted.push_back(area.id);
                break;
            case RECORD_METHOD_MODIFY:
                changes.modified.push_back(area);
                break;
            case RECORD_METHOD_ADD:
                changes.added.push_back(area);
                break;
            default:
                break;  // not a change operation
        }
    }
    return changes;
}

// Creates in passes until every record is placed or a pass places none: a
// child listed before its parent waits for the pass after its parent's.
// Records of areas that already exist join `modified`.
void CreateInPasses(std::vector<AreaStruct> pending, bool announce, std::vector<AreaStruct>& modified) {
    CAreaManager& areas = CAreaManager::Instance();
    while (!pending.empty()) {
        std::vector<AreaStruct> retry;
        for (AreaStruct& record : pending) {
            if (areas.FindAreaByID(record.id)) {
                modified.push_back(std::move(record));
            } else if (areas.CreateArea(record, announce)) {
                // The tree holds the area now: the element store's stand-in
                // name for it is no longer needed.
                CElementManagerInner::Instance().DeleteAreaInfor(record.id);
            } else {
                retry.push_back(std::move(record));
            }
        }
        if (retry.size() == pending.size()) {
            return;  // no progress: the rest have no parent in the tree
        }
        pending.swap(retry);
    }
}

}  // namespace
}  // namespace details

bool CAreaFactory::CreateAreasFromRawData(const CmsAreaList* list, ID site, int clientVersion) {
    if (list == nullptr) {
        return true;
    }
    // The list's notices reach the notification loop with one wake-up a page.
    const Wren::Base::CNoticeBatch notices;
    details::AreaChangesStruct changes = details::SortByMethod(list->area_list);
    details::CreateInPasses(std::move(changes.added), clientVersion >= 0, changes.modified);

    CAreaManager& areas = CAreaManager::Instance();
    for (const AreaStruct& record : changes.modified) {
        if (!areas.ModifyArea(record)) {
            // Elements filed under the area still find its name.
            CElementManagerInner::Instance().AddAreaInfor(record.id, record.name);
        }
    }
    for (ID id : changes.deleted) {
        areas.DeleteArea(id);
    }
    areas.SetTopAreaInfo(site, list->top_area_list);
    return true;
}

}  // namespace Inventory
