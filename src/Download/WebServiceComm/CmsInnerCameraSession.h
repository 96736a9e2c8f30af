#pragma once
// The in-camera sub-resource requests: the person-queue areas, the
// thermometry presets with their points, and the VCA rules of cameras.
//
// Each is given, per site (0: the central site), the camera element ids
// wanted there, and files the rules it receives under ResourceKey(site,
// camera element id). A request runs synchronously on the caller's thread and
// reports failure through false and the result's error_code.

#include <map>
#include <memory>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/ResourceKey.h"
#include "Resource/Entity/Logical/ElementRuleStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

// Camera element ids per site, in the order to ask them.
using CameraIdsBySite = std::map<unsigned int, std::vector<unsigned int>>;
// The rules received, per camera, in answer order.
using CameraRuleMap = std::map<ResourceKey, RuleInCameraList>;

class CmsQueuesInCamera {
public:
    static bool GetCmsQueuesInCamera(CmsQueuesInCamera& list, const CameraIdsBySite& cameras);

    CameraRuleMap camera_rules;
    Wren::Base::Error::ErrorCode error_code;
};

class CmsThermalImageryInCamera {
public:
    static bool GetCmsThermalImageryInCamera(CmsThermalImageryInCamera& list, const CameraIdsBySite& cameras);

    CameraRuleMap camera_rules;
    Wren::Base::Error::ErrorCode error_code;
};

class PMXVCARuleInCamera {
public:
    // `ruleKind` is a VCAEventType value; `subType` the camera sub-type asked.
    static bool GetVCARuleInCamera(PMXVCARuleInCamera& list, const CameraIdsBySite& cameras, int ruleKind,
                                   ResourceSubType subType);

    CameraRuleMap camera_rules;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
