#include "Download/WebServiceComm/CmsRemoteSiteResourceParse.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CameraAttributeAbility.h"
#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/CmsFaceAttributes.h"
#include "Download/WebServiceComm/CmsHumanAttributes.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Keystone/MultiResourceKey.h"
#include "Keystone/TimeZoneManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {
namespace {

constexpr const char* kChangeDataPrefix = "/ResponseStatus/Data/ResourceChangeData/";
constexpr const char* kCameraParseFunction = "ParseRawRemoteCameraData";

ID ReadId(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    return static_cast<ID>(doc.get_int64(path, -1));
}

bool HoldsArea(const std::vector<CmsArea>& areas, ID id) {
    return std::any_of(areas.begin(), areas.end(), [id](const CmsArea& area) { return area.id == id; });
}

bool HoldsCamera(const std::vector<CameraStruct>& cameras, ID id) {
    return std::any_of(cameras.begin(), cameras.end(),
                       [id](const CameraStruct& camera) { return camera.element_attribute.element_id == id; });
}

// One area of the report; its element list is parsed by the caller.
CmsArea ReadArea(Wirelink::CRapidJsonProto& doc, const std::string& a, ID id, ID site) {
    CmsArea area;
    area.workstation_id = site;
    area.id = id;
    area.parent_id = ReadId(doc, a + "ParentAreaID");
    area.name = doc.get_string(a + "Name", "");
    area.guid = doc.get_string(a + "GUID", "");
    const int counts = doc.get_count(a + "ElementCount");
    for (int j = 1; j <= counts; ++j) {
        const std::string c = ArrayItemPrefix(a + "ElementCount", j);
        const auto type = static_cast<comm_method::ResourceType>(doc.get_int(c + "ElementType", -1));
        ElementCount& count = area.element_counts[type];  // a later entry of the same type replaces it
        count.online_num = doc.get_int(c + "OnlineNum", -1);
        count.total_num = doc.get_int(c + "TotalNum", -1);
    }
    return area;
}

// Appends a deletion record for every area the client holds of the site that
// the report left out.
void AppendDeletedAreas(std::vector<CmsArea>& areas, const CWorkStation& site) {
    std::vector<CArea::Ref> held;
    site.GetAllAreas(held);
    std::set<ID> reported;
    for (const CmsArea& area : areas) {
        reported.insert(area.id);
    }
    for (const CArea::Ref& area : held) {
        if (!area || reported.count(area->GetID()) != 0) {
            continue;
        }
        CmsArea gone;
        gone.workstation_id = INVALID_ID;
        gone.id = area->GetID();
        gone.parent_id = INVALID_ID;
        gone.area_type = AREA_TYPE_NONE;
        gone.method = RECORD_METHOD_DELETE;
        areas.push_back(std::move(gone));
    }
}

// Asks the site for one kind of attributes of the cameras `keys` and hands
// each answer to the camera of that key in camera_map. A failed request
// changes nothing.
template <typename Result, typename Map, typename Attribute>
void FetchAttributes(CmsRemoteSiteResourceList& list, ID site, const std::vector<ID>& keys,
                     bool (*request)(Result&, ID, const std::vector<ID>&), Map Result::*answers,
                     Attribute CameraAttributeStruct::*field) {
    if (keys.empty()) {
        return;
    }
    Result result;
    if (!request(result, site, keys)) {
        return;
    }
    for (const auto& [key, attributes] : result.*answers) {
        const auto camera = list.camera_map.find(key);
        if (camera != list.camera_map.end()) {
            camera->second.camera_attribute.*field = attributes;
        }
    }
}

// The keys appended to `ids` from `from` on: a list holding an earlier
// parse of another site keeps that site's keys, which this site must not be
// asked about.
std::vector<ID> KeysFrom(const std::vector<ID>& ids, std::size_t from) {
    return std::vector<ID>(ids.begin() + static_cast<std::ptrdiff_t>(std::min(from, ids.size())), ids.end());
}

// Puts the cameras that received attributes back into the site's list.
void ReplaceAttributedCameras(CmsRemoteSiteResourceList& list, ID site) {
    std::vector<CameraStruct>& cameras = list.camera_list[site];
    for (const auto& [key, camera] : list.camera_map) {
        for (CameraStruct& record : cameras) {
            if (record.element_attribute.element_id == camera.element_attribute.element_id) {
                record = camera;
            }
        }
    }
}

// Appends a deletion record for every camera the client holds of the site
// that the report left out.
void AppendDeletedCameras(CmsRemoteSiteResourceList& list, ID site) {
    CWorkStationManager::QueryList<CCameraElement> held;
    CWorkStationManager::Instance().GetAllCameraElements(site, held);
    std::vector<CameraStruct>& cameras = list.camera_list[site];
    std::set<ID> reported;
    for (const CameraStruct& camera : cameras) {
        reported.insert(camera.element_attribute.element_id);
    }
    for (const auto& camera : held) {
        if (!camera || reported.count(camera->GetID()) != 0) {
            continue;
        }
        CameraStruct gone;
        gone.element_attribute.element_id = camera->GetID();
        gone.method = RECORD_METHOD_DELETE;
        cameras.push_back(std::move(gone));
    }
}

// Hands the device keys of every camera of the list to the business
// library's time-zone batch; the answer is not used.
void RequestTimeZones(const CmsRemoteSiteResourceList& list) {
    std::set<Keystone::MultiResourceKey> keys;
    for (const auto& [site, cameras] : list.camera_list) {
        for (const CameraStruct& camera : cameras) {
            const EncodeDeviceAttribute& device = camera.device_attribute;
            keys.emplace(device.workstation_id, device.device_id, INVALID_ID, -1, device.device_category);
        }
    }
    Wren::Base::Error::ErrorCode ignored;
    Keystone::CTimeZoneManager::Instance().SynBatchGetTimeZone(keys, ignored);
}

}  // namespace

bool ParseRawRemoteCameraData(CmsRemoteSiteResourceList& list, const std::string& prefix,
                              std::shared_ptr<Wirelink::CRapidJsonProto> doc, unsigned int site) {
    if (!doc) {
        return true;
    }
    std::vector<CameraStruct>& cameras = list.camera_list[site];
    const ID id = ReadId(*doc, prefix + "ID");
    if (!HoldsCamera(cameras, id)) {
        CameraStruct record;
        ParseCameraElementStruct(record, doc, prefix);
        const ElementAttributeStruct& element = record.element_attribute;
        // Only cameras are reported here: anything else filed as a camera
        // would put a door or an input into the camera index.
        if (AcceptElementType(comm_method::RESOURCE_CAMERA, element.element_type, RECORD_METHOD_ADD,
                              kCameraParseFunction)) {
            record.method = CWorkStationManager::Instance().FindCameraElementByID(element.element_id)
                                ? RECORD_METHOD_MODIFY
                                : RECORD_METHOD_ADD;
            const ID key = element.channel_no;
            if (HasAbility(element.ability, kHumanAttributeAbility)) {
                list.human_attribute_ids.push_back(key);
                list.camera_map[key] = record;
            }
            if (HasAbility(element.ability, kFaceAttributeAbility)) {
                list.face_attribute_ids.push_back(key);
                list.camera_map[key] = record;
            }
            cameras.push_back(std::move(record));
        }
    }
    RequestTimeZones(list);
    return true;
}

bool ParseRawRemoteResourceData(CmsRemoteSiteResourceList& list, const std::string& raw,
                                Wren::Base::CScopedRefptr<CWorkStation> site) {
    if (!site) {
        DownloadError::SetOwnError(list.error_code, DownloadError::kRefused, "no site to parse the changes of");
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    const ID w = site->GetID();
    const std::string r = kChangeDataPrefix;
    const std::size_t humanFrom = list.human_attribute_ids.size();
    const std::size_t faceFrom = list.face_attribute_ids.size();

    std::vector<CmsArea>& areas = list.area_list[w];
    const std::string areaArray = r + "AreaList/Area";
    const int areaCount = doc->get_count(areaArray);
    for (int i = 1; i <= areaCount; ++i) {
        const std::string a = ArrayItemPrefix(areaArray, i);
        const ID id = ReadId(*doc, a + "ID");
        if (!HoldsArea(areas, id)) {  // an area listed twice keeps its first record
            CmsArea area = ReadArea(*doc, a, id, w);
            area.method = site->FindAreaByID(id) ? RECORD_METHOD_MODIFY : RECORD_METHOD_ADD;
            areas.push_back(std::move(area));
        }
        const std::string elementArray = a + "ElementList/Element";
        const int elements = doc->get_count(elementArray);
        for (int j = 1; j <= elements; ++j) {
            ParseRawRemoteCameraData(list, ArrayItemPrefix(elementArray, j), doc, w);
        }
    }
    AppendDeletedAreas(areas, *site);

    const std::string looseArray = r + "ElementList/Element";
    const int loose = doc->get_count(looseArray);
    for (int j = 1; j <= loose; ++j) {
        ParseRawRemoteCameraData(list, ArrayItemPrefix(looseArray, j), doc, w);
    }

    std::vector<TopAreaStruct>& tops = list.top_area_list[w];
    const std::string topArray = r + "TopAreaList/TopArea";
    const int topCount = doc->get_count(topArray);
    for (int j = 1; j <= topCount; ++j) {
        const std::string t = ArrayItemPrefix(topArray, j);
        TopAreaStruct top;
        top.id = ReadId(*doc, t + "ID");
        top.parent_id = ReadId(*doc, t + "ParentID");
        top.workstation_id = 0;
        tops.push_back(top);
    }

    FetchAttributes(list, w, KeysFrom(list.human_attribute_ids, humanFrom), &CmsHumanAttributes::GetCmsHumanAttributes,
                    &CmsHumanAttributes::human_attributes, &CameraAttributeStruct::human_attribute);
    FetchAttributes(list, w, KeysFrom(list.face_attribute_ids, faceFrom), &CmsFaceAttributes::GetCmsFaceAttributes,
                    &CmsFaceAttributes::face_attributes, &CameraAttributeStruct::face_attribute);
    ReplaceAttributedCameras(list, w);
    AppendDeletedCameras(list, w);
    return true;
}

}  // namespace details
}  // namespace Inventory
