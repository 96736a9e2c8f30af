#pragma once
// Every record of the public definitions, for callers that want them all.

#include "Resource/Entity/IBasePublicDef/AreaCustomField.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "Resource/Entity/IBasePublicDef/DeviceExtend.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/ElementFilter.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/PhysicalSearch.h"
#include "Resource/Entity/IBasePublicDef/StorageServerStruct.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
