#include <map>
#include <set>
#include <string>

#include "Download/WebServiceComm/CmsHotSpotsList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kResources = "/Event/ResourceInfo";

// The pushed change type (2 changed, 3 deleted, anything else added) as the
// store's change state.
std::int32_t ChangeState(int changeType) {
    switch (changeType) {
        case 2: return RECORD_METHOD_MODIFY;
        case 3: return RECORD_METHOD_DELETE;
        default: return RECORD_METHOD_ADD;
    }
}

// Hot spots of the central site, and those of a remote site that point at
// cameras; a later entry with the same id replaces an earlier one.
std::map<ID, HotSpotsInfo> ReadHotSpots(CPushedMessage& message, int count, ID site, std::int32_t state) {
    std::map<ID, HotSpotsInfo> hotSpots;
    for (int i = 1; i <= count; ++i) {
        const std::string item = Item(kResources, i) + "/";
        HotSpotsInfo record;
        record.id = static_cast<ID>(message.Int(item + "ID"));
        record.resource_id = static_cast<ID>(message.Int(item + "ResourceID"));
        record.resource_type = message.Int(item + "ResourceType");
        if (site != kHostWorkstationID && record.resource_type != comm_method::RESOURCE_CAMERA) {
            continue;
        }
        record.emap_id = static_cast<ID>(message.Int(item + "EmapID"));
        record.method = state;
        hotSpots[record.id] = record;
    }
    return hotSpots;
}

}  // namespace
}  // namespace details

void CEmapResourceUpdateTask::Exec() {
    details::CPushedMessage message(RawMessage(), "CEmapResourceUpdateTask");
    if (!message.Parsed()) {
        return;
    }
    const int changeType = message.Int("/Event/BasicInfo/ChangeType");
    const std::int32_t state = details::ChangeState(changeType);
    ID site = static_cast<ID>(message.Int("/Event/BasicInfo/SiteID"));
    if (site == INVALID_ID) {
        site = kHostWorkstationID;
    }
    const int count = message.Count(details::kResources);
    // The event's kind sits at the document's root, outside the data.
    const int kind = message.Document().get_int("/ResourceType", -1);
    CElementManagerInner& store = CElementManagerInner::Instance();
    if (kind == comm_method::RESOURCE_HOT_SPOT) {
        store.AddHotSpotsData(site, details::ReadHotSpots(message, count, site, state));
    } else if (kind == comm_method::RESOURCE_EMAP_CHANGE && changeType == 3) {
        std::set<ID> emaps;
        for (int i = 1; i <= count; ++i) {
            emaps.insert(static_cast<ID>(message.Int(details::Item(details::kResources, i) + "/ID")));
        }
        store.DeleteHotSpotsByMapID(site, emaps);
    }
}

}  // namespace Inventory
