#pragma once
// The in-camera sub-resource requests: the person-queue areas, the
// thermometry presets with their points, and the VCA rules of cameras.
//
// Each is given, per site (0: the central site), the camera element ids
// wanted there, and files the rules it receives under ResourceKey(site,
// camera element id, 1001). A request runs synchronously on the caller's
// thread and reports failure through false and the result's error_code.
//
// Sites are asked in ascending id order, each in batches of at most five
// cameras. The central site is asked by camera element id; a remote site by
// camera number, so its cameras are first fetched into the element store, and
// a camera the store cannot hold is left out (a site left with none costs no
// request). Answers name remote cameras by number again; a number no held
// camera carries is filed under camera id INVALID_ID.
//
// The first batch that fails ends the request with false, later batches and
// sites unasked and the rules of earlier batches kept. A batch fails when it
// cannot be sent (the transport's error), when the answer is empty (an own
// error, DownloadErrors.h) and when the answer's envelope is not a success
// (the envelope). Only a success answer counts as one: a camera it names no
// rule of is a camera without rules, never a server error taken for one.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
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

namespace details {

// Cameras asked in one request, at most.
inline constexpr std::size_t kInCameraBatchSize = 5;

// The JSON body of one batch of camera keys (element ids on the central
// site, camera numbers on a remote one).
void RequestQueueXml(std::string& body, const std::vector<unsigned int>& ids);
void RequestTempPointXml(std::string& body, const std::vector<unsigned int>& ids);
// The "ExceptEventType" filter goes only with a rule kind above 0.
void RequesVCARuleXml(std::string& body, const std::vector<unsigned int>& ids, int ruleKind,
                      ResourceSubType subType);

// Each parses one answer of `site` into list.camera_rules, appending. False,
// with the envelope in list.error_code and nothing filed, when the answer is
// not a success (a body that is not JSON has no envelope: a failure too).
bool PhaseQueueXml(CmsQueuesInCamera& list, const std::string& raw, unsigned int site);
bool PhaseTempPointXml(CmsThermalImageryInCamera& list, const std::string& raw, unsigned int site);
bool ParseVCARuelXml(PMXVCARuleInCamera& list, const std::string& raw, const unsigned int& site);

}  // namespace details
}  // namespace Inventory
