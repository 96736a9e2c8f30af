#include "Download/WebServiceComm/ElementListFamily.h"

#include "Download/ElementFactories.h"

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {
namespace details {

void ApplyRelatedCameras(const std::vector<CameraStruct>& cameras) { CreateRelatedCameras(cameras); }

void TellChangedAreas(comm_method::ResourceType sourceType, const std::set<ID>& areas, std::string& message,
                      bool send) {
    CAreaManager::Instance().GetAreaSendMsg(message, {static_cast<int>(sourceType)}, areas);
    if (send) {
        CWorkStationManager::Instance().SendAreaUpdateFinish(message);
    }
}

}  // namespace details
}  // namespace Inventory
