#include "Resource/WorkStation/WorkStationRecords.h"

#include <utility>

#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

ResourceData::IResourceObserver::Param NewWorkStationRecord(std::string id, std::int32_t enumState) {
    ResourceData::IResourceObserver::Param record;
    record.id = std::move(id);
    record.enum_state = enumState;
    return record;
}

std::string JsonFlagText(const std::string& path) {
    Wirelink::CRapidJsonProto json;
    json.set_v(path, 1);
    return json.get_str(Wirelink::CRapidJsonProto::kCompact);
}

void SendWorkStationRecord(const ResourceData::IResourceObserver::Param& record) {
    CResourceUpdateManager::Instance().UpdateResourceInfo(record, comm_method::RESOURCE_WORKSTATION);
}

}  // namespace details
}  // namespace Inventory
