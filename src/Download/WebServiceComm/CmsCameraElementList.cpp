#include "Download/WebServiceComm/CmsCameraElementList.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsFaceAttributes.h"
#include "Download/WebServiceComm/CmsHumanAttributes.h"
#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Keystone/MultiResourceKey.h"
#include "Keystone/TimeZoneManager.h"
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
constexpr const char* kParseFunction = "ParseRawCameraElementData";

// Abilities that make a camera worth asking for its attributes.
constexpr unsigned int kHumanAttributeAbility = 31;
constexpr unsigned int kFaceAttributeAbility = 5033;

// The sub-type under which the VCA rules of a camera are looked up.
constexpr ResourceSubType kRuleLookupSubType = static_cast<ResourceSubType>(1);

// One page's records, parsed in place in answer order, and where the page
// files each: by (site, camera key), deletions by (element id, element id).
// A later record with the same keys replaces the earlier one.
struct PageStruct {
    struct PlacedStruct {
        ID first;
        ID second;
        std::size_t record;  // in records

        bool operator<(const PlacedStruct& other) const {
            return std::tie(first, second, record) < std::tie(other.first, other.second, other.record);
        }
    };

    std::vector<CameraStruct> records;
    std::vector<PlacedStruct> placed;  // by (first, second) once Settle() ran

    // Orders the placements and keeps, of equal keys, the latest record.
    void Settle() {
        std::sort(placed.begin(), placed.end());
        std::vector<PlacedStruct> kept;
        kept.reserve(placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const bool last = i + 1 == placed.size() || placed[i + 1].first != placed[i].first ||
                              placed[i + 1].second != placed[i].second;
            if (last) {
                kept.push_back(placed[i]);
            }
        }
        placed.swap(kept);
    }

    // Whether the placements keep every record, in answer order.
    bool InAnswerOrder() const {
        if (placed.size() != records.size()) {
            return false;
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].record != i) {
                return false;
            }
        }
        return true;
    }

    CameraStruct* Find(ID first, ID second) {
        const auto it = std::lower_bound(placed.begin(), placed.end(), PlacedStruct{first, second, 0});
        return it != placed.end() && it->first == first && it->second == second ? &records[it->record] : nullptr;
    }
};
// Camera keys per site, in answer order, duplicates kept.
using KeysBySite = std::map<ID, std::vector<ID>>;

bool HasAbility(const ElementAttributeStruct& element, unsigned int code) {
    return std::find(element.ability.begin(), element.ability.end(), code) != element.ability.end();
}

// Copies the attributes of each answered camera key into the record the
// page holds under it; keys the page does not hold add nothing.
template <typename Result, typename Map, typename Attribute>
void AttachAttributes(PageStruct& page, const KeysBySite& keys,
                      bool (*request)(Result&, ID, const std::vector<ID>&), Map Result::*answers,
                      Attribute CameraAttributeStruct::*field) {
    for (const auto& [site, cameraKeys] : keys) {
        Result result;
        if (!request(result, site, cameraKeys)) {
            continue;  // the request logged why; the lists stay empty
        }
        for (const auto& [key, attributes] : result.*answers) {
            if (CameraStruct* const record = page.Find(site, key)) {
                record->camera_attribute.*field = attributes;
            }
        }
    }
}

// Hands the time-zone keys of the page's encoding devices to the business
// library once for the whole page.
void RequestTimeZones(const std::vector<CameraStruct>& cameras) {
    std::set<Keystone::MultiResourceKey> keys;
    for (const CameraStruct& camera : cameras) {
        const EncodeDeviceAttribute& device = camera.device_attribute;
        keys.emplace(device.workstation_id, device.device_id, INVALID_ID, -1, device.device_category);
    }
    Wren::Base::Error::ErrorCode ignored;
    Keystone::CTimeZoneManager::Instance().SynBatchGetTimeZone(keys, ignored);
}

// Applies the page held in list.element_list to the element store and sends
// one area-update message for the areas it touched.
void ApplyPage(CmsCameraElementList& list, const ElementRequest& request) {
    CElementManagerInner& store = CElementManagerInner::Instance();
    std::set<ID> affectedAreas;
    std::vector<ID> deletions;
    // The area of a new camera announces it only in a versioned download.
    const bool announce = request.nVersion != kFullDownloadVersion;
    for (const CameraStruct& record : list.element_list) {
        const ElementAttributeStruct& element = record.element_attribute;
        Wren::Base::CScopedRefptr<CCameraElement> found = store.FindCameraElementByID(element.element_id);
        if (found) {
            affectedAreas.insert(found->GetAreaID());
        }
        if (element.area_id != INVALID_ID) {
            affectedAreas.insert(element.area_id);
        }
        switch (record.method) {
            case RECORD_METHOD_ADD:
                found = store.CreateCameraElement(record, announce);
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

void ParseCameraElementStruct(CameraStruct& camera, const Wirelink::CJsonObjectView& at) {
    Wirelink::CJsonObjectView c;  // the channel part, as the common parts found it
    XmlElementAttribute(camera.device_attribute, camera.element_attribute, at, c);
    CameraAttributeStruct attribute;
    attribute.multi_stream_proto = static_cast<std::uint8_t>(c.Int("MultiStreamProto", -1));
    attribute.preview_adaptive_stream = static_cast<std::uint8_t>(c.Int("Adaption/StreamType", 0));
    attribute.b_support_playback_adaptive_stream = c.Int("Adaption/IsSupportPlayBack", -1) == 1;
    attribute.playback_limit_time =
        Wren::Base::StringUtil::String2T<std::int32_t>(at.String("PlaybackTimeLimit", "-1"));
    camera.camera_attribute = std::move(attribute);
}

void ParseCameraElementStruct(CameraStruct& camera, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                              const std::string& prefix) {
    if (doc) {
        ParseCameraElementStruct(camera, Wirelink::CJsonObjectView(*doc, prefix));
    }
}

namespace {

// A camera page as its answer reads, before the attributes of its cameras
// are asked for.
struct ReadCameraPageStruct {
    Wren::Base::Error::ErrorCode envelope;  // as ParseError read it
    int total = -1;
    PageStruct page;  // settled
    KeysBySite humanKeys;
    KeysBySite faceKeys;
};

// Reads the answer alone: nothing but the page is touched, so it may run on
// another thread while an earlier page is applied.
void ReadCameraPage(ReadCameraPageStruct& read, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc) {
    ParseError(read.envelope, doc);
    if (!IsServerSuccess(read.envelope)) {
        return;
    }
    read.total = doc->get_int(kElementTotalPath, -1);

    PageStruct& page = read.page;
    const int n = doc->get_count(kElementArrayPath);
    page.records.reserve(static_cast<std::size_t>(std::max(n, 0)));
    page.placed.reserve(page.records.capacity());
    const Wirelink::CJsonObjectView elements(*doc, kElementListPrefix);
    for (int i = 1; i <= n; ++i) {
        CameraStruct& record = page.records.emplace_back();
        const Wirelink::CJsonObjectView at = elements.Item(kElementName, i);
        ParseCameraElementStruct(record, at);
        record.method = at.Int("Method", RECORD_METHOD_ADD);
        const ElementAttributeStruct& element = record.element_attribute;
        const ID site = record.device_attribute.workstation_id;
        const ID key = CameraKey(record);
        if (!AcceptElementType(comm_method::RESOURCE_CAMERA, element.element_type, record.method, kParseFunction)) {
            page.records.pop_back();
            continue;
        }
        if (HasAbility(element, kHumanAttributeAbility)) {
            read.humanKeys[site].push_back(key);
        }
        if (HasAbility(element, kFaceAttributeAbility)) {
            read.faceKeys[site].push_back(key);
        }
        const std::size_t index = page.records.size() - 1;
        if (record.method == RECORD_METHOD_DELETE) {
            page.placed.push_back({element.element_id, element.element_id, index});
        } else {
            page.placed.push_back({site, key, index});
        }
    }
    page.Settle();
}

// Puts what the answer said into the list: the envelope, and on success the
// page's cameras with their attributes; asks for those attributes and the
// devices' time zones on the way.
bool TakeCameraPage(CmsCameraElementList& list, int& total, ReadCameraPageStruct& read) {
    CopyEnvelope(list.error_code, read.envelope);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    total = read.total;

    PageStruct& page = read.page;
    AttachAttributes(page, read.faceKeys, &CmsFaceAttributes::GetCmsFaceAttributes,
                     &CmsFaceAttributes::face_attributes, &CameraAttributeStruct::face_attribute);
    AttachAttributes(page, read.humanKeys, &CmsHumanAttributes::GetCmsHumanAttributes,
                     &CmsHumanAttributes::human_attributes, &CameraAttributeStruct::human_attribute);

    if (list.element_list.empty() && page.InAnswerOrder()) {
        list.element_list.swap(page.records);  // the usual page: already in order, no key twice
    } else {
        list.element_list.reserve(list.element_list.size() + page.placed.size());
        for (const PageStruct::PlacedStruct& placed : page.placed) {
            list.element_list.push_back(std::move(page.records[placed.record]));
        }
    }
    RequestTimeZones(list.element_list);
    return true;
}

// The camera page in the paging loop's two steps.
PageTakeOf<CmsCameraElementList> ReadCameraPageForLoop(std::string&& raw) {
    auto read = std::make_shared<ReadCameraPageStruct>();
    ReadCameraPage(*read, ParseAnswer(std::move(raw)));
    return [read](CmsCameraElementList& list, std::int32_t& total) {
        int pageTotal = -1;
        const bool taken = TakeCameraPage(list, pageTotal, *read);
        total = pageTotal;
        return taken;
    };
}

}  // namespace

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

    details::ElementListKind<CmsCameraElementList> kind;
    kind.function = details::kRequestFunction;
    kind.request = "CmsCameraElementList::GetCmsCameraElementList";
    kind.noun = "camera";
    kind.element_type = comm_method::RESOURCE_CAMERA;
    kind.comparison = details::TotalComparison::kSigned;
    // Each page after the first is read while its predecessor is applied.
    kind.read = details::ReadCameraPageForLoop;
    // Each complete page goes to the store at once, so that only one page
    // of records is ever held.
    kind.apply_page = [&request](CmsCameraElementList& l) {
        details::ApplyPage(l, request);
        details::FetchInCameraRules(l, request);
        l.element_list.clear();
        l.element_list.shrink_to_fit();
    };
    return details::RunElementListRequest(list, request, kind);
}

}  // namespace Inventory
