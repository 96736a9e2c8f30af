// The bodies and answers of the in-camera rule requests.
//
// The three answers share one shape: an array of cameras, each with its
// "ID" (the camera key) and an array of rules, each rule with an id, a name
// and, for thermometry and VCA rules, an array of points or sub-rules. One
// table row per kind gives the paths; one parser walks them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsInnerCameraSession.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

// Where one kind's answer keeps its cameras, rules and points. Paths below
// the camera array are relative to the prefix of their parent element.
struct RuleAnswerPathsStruct {
    const char* cameraArray;
    const char* ruleArray;
    const char* ruleId;
    const char* ruleName;
    const char* pointArray;  // null: the kind's rules have no points
    const char* pointId;
    const char* pointName;
};

constexpr RuleAnswerPathsStruct kQueueAnswer{
    "/ResponseStatus/Data/CameraElementList/CameraElement",
    "QueueConfigList/QueueConfig", "ID", "Name",
    nullptr, nullptr, nullptr,
};

constexpr RuleAnswerPathsStruct kThermometryAnswer{
    "/ResponseStatus/Data/CameraElementList/CameraElement",
    "PresetConfigList/PresetConfig", "No", "Name",
    "PointConfigList/PointConfig", "ID", "Name",
};

constexpr RuleAnswerPathsStruct kVCAAnswer{
    "/ResponseStatus/Data/ResponseSourceQueryList/SourceQueryList",
    "ExpandInfo/SubNodes", "ID/Value", "Name/Value",
    "SubNodes", "ID/Value", "Name/Value",
};

// Sent with the event-type filter: the rules' sub-nodes are wanted too.
constexpr const char* kNeedSourceSubNode = "NeedSourceSubNode";

ID ReadRuleId(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    return static_cast<ID>(doc.get_int(path, -1));
}

std::vector<std::shared_ptr<CFirstLeverRuleInCamera>> ReadPoints(Wirelink::CRapidJsonProto& doc,
                                                                 const RuleAnswerPathsStruct& paths,
                                                                 const std::string& rulePrefix) {
    std::vector<std::shared_ptr<CFirstLeverRuleInCamera>> points;
    if (paths.pointArray == nullptr) {
        return points;
    }
    const std::string array = rulePrefix + paths.pointArray;
    const int n = doc.get_count(array);
    for (int i = 1; i <= n; ++i) {
        const std::string p = ArrayItemPrefix(array, i);
        FirstLeverRuleInCamera point;
        point.id = ReadRuleId(doc, p + paths.pointId);
        point.str_rule_name = doc.get_string(p + paths.pointName, "");
        points.push_back(std::make_shared<CFirstLeverRuleInCamera>(point));
    }
    return points;
}

// The camera id an answer names: the key itself on the central site, the id
// of the held camera with that number on a remote one (INVALID_ID for none).
ID CameraIdOfKey(unsigned int site, ID key) {
    if (site == kHostWorkstationID) {
        return key;
    }
    return CWorkStationManager::Instance().SwitchCameraNoToCameraElementID(site, key);
}

bool ParseRuleAnswer(CameraRuleMap& rules, Wren::Base::Error::ErrorCode& error, const std::string& raw,
                     unsigned int site, const RuleAnswerPathsStruct& paths) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    Wren::Base::Error::ErrorCode envelope;
    ParseError(envelope, doc);
    if (!IsServerSuccess(envelope)) {
        error = envelope;
        return false;
    }
    const int cameras = doc->get_count(paths.cameraArray);
    for (int i = 1; i <= cameras; ++i) {
        const std::string c = ArrayItemPrefix(paths.cameraArray, i);
        const ID camera = CameraIdOfKey(site, ReadRuleId(*doc, c + "ID"));
        const std::string ruleArray = c + paths.ruleArray;
        const int n = doc->get_count(ruleArray);
        if (n < 1) {
            continue;  // a camera without rules gets no entry
        }
        RuleInCameraList& filed = rules[ResourceKey(site, camera, comm_method::RESOURCE_CAMERA)];
        for (int j = 1; j <= n; ++j) {
            const std::string r = ArrayItemPrefix(ruleArray, j);
            RuleInCamera rule;
            rule.vc_points = ReadPoints(*doc, paths, r);
            rule.id = ReadRuleId(*doc, r + paths.ruleId);
            rule.str_name = doc->get_string(r + paths.ruleName, "");
            filed.push_back(std::make_shared<CRuleInCamera>(std::move(rule)));
        }
    }
    return true;
}

}  // namespace

void RequestQueueXml(std::string& body, const std::vector<unsigned int>& ids) {
    body = CRequestBody("QueueConfigRequest").Set("CameraElementIDs", Wren::Base::StringUtil::Array2String(ids, ','))
               .Text();
}

void RequestTempPointXml(std::string& body, const std::vector<unsigned int>& ids) {
    CRequestBody request("PointConfigRequest");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        request.Set("CameraElementList/CameraElement[" + std::to_string(i + 1) + "]/ID", ids[i]);
    }
    body = request.Text();
}

void RequesVCARuleXml(std::string& body, const std::vector<unsigned int>& ids, int ruleKind,
                      ResourceSubType subType) {
    CRequestBody request("RequestSourceQueryList");
    request.Set("Filter/SourceType[1]", static_cast<int>(comm_method::RESOURCE_CAMERA));
    request.Set("Filter/SourceSubType", static_cast<int>(subType));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        request.Set("Filter/IDList[" + std::to_string(i + 1) + "]", ids[i]);
    }
    if (ruleKind > 0) {
        request.Set("Filter/ExceptEventType/EventType", ruleKind);
        request.Set("Filter/ExceptEventType/FilterConfigured", 0);
        request.Set("Filter/ExceptEventType/EventFlags[1]", kNeedSourceSubNode);
    }
    body = request.Text();
}

bool PhaseQueueXml(CmsQueuesInCamera& list, const std::string& raw, unsigned int site) {
    return ParseRuleAnswer(list.camera_rules, list.error_code, raw, site, kQueueAnswer);
}

bool PhaseTempPointXml(CmsThermalImageryInCamera& list, const std::string& raw, unsigned int site) {
    return ParseRuleAnswer(list.camera_rules, list.error_code, raw, site, kThermometryAnswer);
}

bool ParseVCARuelXml(PMXVCARuleInCamera& list, const std::string& raw, const unsigned int& site) {
    return ParseRuleAnswer(list.camera_rules, list.error_code, raw, site, kVCAAnswer);
}

}  // namespace details
}  // namespace Inventory
