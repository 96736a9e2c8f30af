#include "Download/WebServiceComm/CmsCameraElementList.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CameraElementPages.h"
#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {

namespace {

constexpr const char* kRequestFunction = "GetCmsCameraElementList";
// The sub-type under which the VCA rules of a camera are looked up.
constexpr ResourceSubType kRuleLookupSubType = static_cast<ResourceSubType>(1);

// Applies the page held in list.element_list to the element store and sends
// one area-update message for the areas it touched.
void ApplyPage(CmsCameraElementList& list, const ElementRequest& request) {
    CElementManagerInner& store = CElementManagerInner::Instance();
    std::set<ID> affectedAreas;
    std::vector<ID> deletions;
    // The area of a new camera announces it only in a versioned download.
    const bool announce = request.nVersion != kFullDownloadVersion;
    // The cameras still to come of what the list announced.
    const std::size_t listed = list.camera_elements.size();
    if (list.announced_total > 0 && static_cast<std::size_t>(list.announced_total) > listed) {
        store.ExpectCameraElements(static_cast<std::size_t>(list.announced_total) - listed);
    }
    // A page lists one area's cameras together: the area noted last is not
    // looked up in the set again.
    auto lastArea = affectedAreas.end();
    const auto affect = [&affectedAreas, &lastArea](ID area) {
        if (lastArea == affectedAreas.end() || *lastArea != area) {
            lastArea = affectedAreas.insert(area).first;
        }
    };
    for (const CameraStruct& record : list.element_list) {
        const ElementAttributeStruct& element = record.element_attribute;
        Wren::Base::CScopedRefptr<CCameraElement> found = store.FindCameraElementByID(element.element_id);
        if (found) {
            affect(found->GetAreaID());
        }
        if (element.area_id != INVALID_ID) {
            affect(element.area_id);
        }
        switch (record.method) {
            case RECORD_METHOD_ADD:
                found = store.CreateCameraElement(record, announce, std::move(found));
                break;
            case RECORD_METHOD_MODIFY:
                store.ModifyCameraElement(record);
                break;
            case RECORD_METHOD_DELETE:
                deletions.push_back(element.element_id);
                break;
            default:
                break;
        }
        if (found) {
            list.camera_elements.push_back(found);
        }
    }
    if (!deletions.empty()) {
        AreaCountChanges changes;  // the area counts are the store's business
        store.BatchDeleteCameraElements(deletions, changes);
    }
    std::string message;
    CAreaManager::Instance().GetAreaSendMsg(message, {comm_method::RESOURCE_CAMERA}, affectedAreas);
    CWorkStationManager::Instance().SendAreaUpdateFinish(message);
}

// Fetches the in-camera rules the request names for every camera of the
// page whose cached rules are missing or stale.
void FetchInCameraRules(const CmsCameraElementList& list, const ElementRequest& request) {
    CInnerCameraManager& rules = CInnerCameraManager::Instance();
    const int ruleKind = static_cast<int>(request.resource_sub_type);
    for (const ResourceTypeInCamera type : request.inner_camera_type) {
        for (const CameraStruct& record : list.element_list) {
            const ID camera = record.element_attribute.element_id;
            const ID site = record.device_attribute.workstation_id;
            RuleInCameraList cached;
            switch (type) {
                case RESOURCE_IN_CAMERA_QUEUE:
                    if (!rules.GetQueues(camera, cached)) {
                        rules.SynDownloadQueueEIT(site, camera);
                    }
                    break;
                case RESOURCE_IN_CAMERA_THERMAL_IMAGERY:
                    if (!rules.GetThermalImagerys(camera, cached)) {
                        rules.SynDownloadThermalImageryEIT(site, camera);
                    }
                    break;
                case RESOURCE_IN_CAMERA_VCA_RULE:
                    if (!rules.GetVCARules(camera, cached, ruleKind, kRuleLookupSubType)) {
                        rules.SynDownloadVCARuleEIT(site, camera, ruleKind);
                    }
                    break;
                default:
                    break;
            }
        }
    }
}

// An unfiltered full download, which only installations in all-download
// mode take.
bool IsFullCameraDownload(const ElementRequest& request) {
    return request.nVersion <= 0 && request.area_id == -1 && request.extra_request_type == EXTRA_REQUEST_NONE &&
           !request.filter_cond_.filter_element_param_;
}

}  // namespace

ID CameraKey(const CameraStruct& camera) {
    return camera.device_attribute.workstation_id == kHostWorkstationID ? camera.element_attribute.element_id
                                                                       : camera.element_attribute.channel_no;
}

namespace {

// The camera's own members of its channel part (see CJsonMembers).
enum CameraChannelKey : std::size_t { kMultiStreamProto, kAdaptiveStream, kPlaybackAdaptive };
const Wirelink::CJsonKeys kCameraChannelKeys = {"MultiStreamProto", "Adaption/StreamType",
                                                "Adaption/IsSupportPlayBack"};

}  // namespace

void ParseCameraElementStruct(CameraStruct& camera, const Wirelink::CJsonObjectView& at) {
    Wirelink::CJsonObjectView c;  // the channel part, as the common parts found it
    XmlElementAttribute(camera.device_attribute, camera.element_attribute, at, c);
    const Wirelink::CJsonMembers channel(c, kCameraChannelKeys);
    // Read over the part of a new or renewed record (RenewCameraRecord),
    // whose lists keep their storage.
    CameraAttributeStruct& attribute = camera.camera_attribute;
    attribute.multi_stream_proto = static_cast<std::uint8_t>(channel.Int(kMultiStreamProto, -1));
    attribute.preview_adaptive_stream = static_cast<std::uint8_t>(channel.Int(kAdaptiveStream, 0));
    attribute.b_support_playback_adaptive_stream = channel.Int(kPlaybackAdaptive, -1) == 1;
    // What String reads, into a text of the stack (the usual one is short).
    std::string limit;
    at.StringInto(limit, "PlaybackTimeLimit", "-1");
    attribute.playback_limit_time = Wren::Base::StringUtil::String2T<std::int32_t>(limit);
}

void ParseCameraElementStruct(CameraStruct& camera, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                              const std::string& prefix) {
    if (doc) {
        ParseCameraElementStruct(camera, Wirelink::CJsonObjectView(*doc, prefix));
    }
}

bool ParseRawCameraElementData(CmsCameraElementList& list, int& total, const std::string& raw) {
    ReadCameraPageStruct read;
    ReadCameraPage(read, ParseAnswer(raw));
    return TakeCameraPage(list, total, read);
}

}  // namespace details

bool CmsCameraElementList::GetCmsCameraElementList(CmsCameraElementList& list, const ElementRequest& request) {
    if (details::IsFullCameraDownload(request) && !CDownloadInventory::Instance().IsResourceAllDownloadMode()) {
        list.download_performed = false;
        DOWNLOAD_LOG_ERROR_AS(details::kRequestFunction, "Not support all camera download.");
        return true;
    }
    DOWNLOAD_LOG_ERROR_AS(details::kRequestFunction, "GetCmsCameraElementList download camera");

    // Each page is counted with its answer, and read in full while the next
    // one is in flight and the one before is applied.
    details::CCameraElementPages pages;
    details::ElementListKind<CmsCameraElementList> kind;
    kind.function = details::kRequestFunction;
    kind.request = "CmsCameraElementList::GetCmsCameraElementList";
    kind.noun = "camera";
    kind.element_type = comm_method::RESOURCE_CAMERA;
    kind.comparison = details::TotalComparison::kSigned;
    pages.Into(kind);
    if (request.inner_camera_type.empty()) {
        // A page's apply then asks nothing of a server: the page after it
        // may be asked for first when the next page is taken quietly.
        kind.quiet_take = [&pages] { return pages.TakesQuietly(); };
    }
    // Each complete page goes to the store at once, so that only one page
    // of records is ever held; its records are then written over by the
    // next page read in full.
    kind.apply_page = [&request, &pages](CmsCameraElementList& l) {
        details::ApplyPage(l, request);
        details::FetchInCameraRules(l, request);
        pages.Recycle(l.element_list);
    };
    return details::RunElementListRequest(list, request, kind);
}

}  // namespace Inventory
