#include "Download/DownloadInventory.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "WrenBase/Error.h"

namespace Inventory {

void CResourceUpdateTask::Exec() {
    // Caches that the changed resources would make stale go first, every
    // time, even when the synchronisation then finds nothing changed.
    CPersonnelPoolManager::Instance().ClearPersonInfo();
    CRecordSettingManage::Instance().DeleteRemoteRecordSettings();
    // A failed synchronisation leaves the model as it was; the next message
    // tries again.
    Wren::Base::Error::ErrorCode error;
    CDownloadInventory::Instance().StartSynResource(error);
}

}  // namespace Inventory
