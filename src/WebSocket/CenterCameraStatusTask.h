#pragma once
// The centre status poll and the one routine that applies status lists.
//
// CCenterCameraStatusTask::Exec asks the central server for its status lists
// (with the centre version held by the resource status manager), stores the
// answer's global version as the new centre version, applies the online and
// then the offline lists, and announces the areas whose elements changed with
// the area-update message. A failed request changes nothing. It runs on the
// resource status manager's thread.
//
// ProcessStatusInfo applies one map of lists (type code -> comma-separated
// ids; "-1" an empty list, "" nothing known for the type) to devices,
// elements, intelligent servers and sites, and records the areas of the
// elements whose state really changed. With `version` 0 the lists are taken
// as complete: every resource of a listed type that the list does not name
// receives the opposite state. It keeps no state of its own and may run on
// several threads at once (the status thread and the update loop).
//
// CRemoteCameraStatusTask applies the camera states and area counts of the
// remote sites' camera status answer; nothing schedules it (that request
// answers nothing).

#include <map>
#include <set>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/MemoryPool.h"
#include "WrenBase/Task.h"

namespace Inventory {

class CCenterCameraStatusTask : public Wren::Base::CTask {
    WREN_BASE_POOLED_ALLOCATION(CCenterCameraStatusTask);

public:
    // The version that makes ProcessStatusInfo take its lists as complete.
    static constexpr unsigned int kCompleteListsVersion = 0;
    // The version under which only the listed resources change.
    static constexpr unsigned int kListedOnlyVersion = 0xFFFFFFFF;

    CCenterCameraStatusTask() = default;
    ~CCenterCameraStatusTask() override = default;

    void Exec() override;

    static void ProcessStatusInfo(std::set<unsigned int>& changed_areas, const std::map<int, std::string>& lists,
                                  bool online, unsigned int version);
};

class CRemoteCameraStatusTask : public Wren::Base::CTask {
    WREN_BASE_POOLED_ALLOCATION(CRemoteCameraStatusTask);

public:
    CRemoteCameraStatusTask() = default;
    ~CRemoteCameraStatusTask() override = default;

    void Exec() override;
};

// Builds the area-update message of source type 1001 for the areas and sends
// it to the plug-ins; nothing is sent for an empty set.
void SendCameraAreaUpdate(const std::set<ID>& changed_areas);

}  // namespace Inventory
