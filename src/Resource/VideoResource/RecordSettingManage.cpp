#include "Resource/VideoResource/RecordSettingManage.h"

namespace Inventory {

void CRecordSettingManage::InitManager() {}

void CRecordSettingManage::UninitManager() {}

}  // namespace Inventory
