// The element store's camera operations that reach beyond the camera index:
// cameras fetched from the server on demand, cameras by ability, and the
// person and face attributes a set of cameras recognises.

#include <utility>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElementStore.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

template <typename Key, typename Record>
struct AttributeColumn {
    Key key;
    std::vector<std::int32_t> Record::*list;
};

using BodyColumn = AttributeColumn<CBodyAttribute::BodyAttrType, BodyAttribute>;
using FaceColumn = AttributeColumn<CFaceAttribute::FaceAttrType, FaceAttribute>;

const BodyColumn kBodyColumns[] = {
    {CBodyAttribute::AGE_GROUP, &BodyAttribute::vs_age_group},
    {CBodyAttribute::GENDER, &BodyAttribute::vs_gender},
    {CBodyAttribute::WEAR_GLASSES, &BodyAttribute::vs_wear_glasses},
    {CBodyAttribute::HAIR_STYLE, &BodyAttribute::vs_hair_style},
    {CBodyAttribute::JACKET_TYPE, &BodyAttribute::vs_jacket_type},
    {CBodyAttribute::JACKET_COLOR, &BodyAttribute::vs_jacket_color},
    {CBodyAttribute::TROUSERS_TYPE, &BodyAttribute::vs_trousers_type},
    {CBodyAttribute::TROUSERS_COLOR, &BodyAttribute::vs_trousers_color},
    {CBodyAttribute::CARRYING_PACK, &BodyAttribute::vs_carrying_pack},
    {CBodyAttribute::CARRYING_SOMETHING, &BodyAttribute::vs_carrying_something},
    {CBodyAttribute::CYCLING, &BodyAttribute::vs_cycling},
    {CBodyAttribute::HAT, &BodyAttribute::vs_hat},
    {CBodyAttribute::DIRECTION, &BodyAttribute::vs_direction},
};

const FaceColumn kFaceColumns[] = {
    {CFaceAttribute::FACE_AGE_GROUP, &FaceAttribute::vs_age_group},
    {CFaceAttribute::FACE_GENDER, &FaceAttribute::vs_gender},
    {CFaceAttribute::FACE_WEAR_GLASSES, &FaceAttribute::vs_wear_glasses},
    {CFaceAttribute::FACE_SMILE, &FaceAttribute::vc_smile},
    {CFaceAttribute::FACE_TEMPERATURE_STATE, &FaceAttribute::temperature_state},
    {CFaceAttribute::FACE_MASK, &FaceAttribute::vs_mask},
};

// How each attribute family is read from a camera.
struct BodyFamily {
    using Record = BodyAttribute;
    static const auto& Columns() { return kBodyColumns; }
    static Record Read(const CCameraElement& camera) {
        std::shared_ptr<CBodyAttribute> attributes;
        camera.GetHumanAttributes(attributes);
        return attributes ? *attributes->GetDataPtr() : Record();
    }
};

struct FaceFamily {
    using Record = FaceAttribute;
    static const auto& Columns() { return kFaceColumns; }
    static Record Read(const CCameraElement& camera) {
        std::shared_ptr<CFaceAttribute> attributes;
        camera.GetFaceAttributes(attributes);
        return attributes ? *attributes->GetDataPtr() : Record();
    }
};

template <typename Family, typename Key>
std::map<Key, std::vector<std::int32_t>> AttributesOfLastCamera(const CElementManagerInner& store,
                                                               const std::vector<ResourceKey>& keys) {
    std::map<Key, std::vector<std::int32_t>> lists;
    for (const ResourceKey& key : keys) {
        const Wren::Base::CScopedRefptr<CCameraElement> camera = store.FindCameraElementByID(key.resource_id);
        if (!camera) {
            continue;
        }
        const typename Family::Record record = Family::Read(*camera);
        for (const auto& column : Family::Columns()) {
            lists[column.key] = record.*column.list;
        }
    }
    return lists;
}

// 0: no camera recognises the attribute, 1: some do, 2: every one counted
// does. With fewer than three cameras the raw counts are returned, which
// other plug-ins already show: one camera recognising an attribute gives 1.
template <typename Family, typename Key>
std::map<Key, int> AttributeSupport(const CElementManagerInner& store, const std::vector<ResourceKey>& keys) {
    std::map<Key, int> counts;
    for (const auto& column : Family::Columns()) {
        counts[column.key] = 0;
    }
    std::vector<ID> cameras;
    if (keys.empty()) {
        CElementManagerInner::RefMap<CCameraElement> all;
        store.GetAllCameraElements(all);
        for (const auto& entry : all) {
            cameras.push_back(entry.first);
        }
    } else {
        for (const ResourceKey& key : keys) {
            cameras.push_back(key.resource_id);
        }
    }
    for (const ID id : cameras) {
        const Wren::Base::CScopedRefptr<CCameraElement> camera = store.FindCameraElementByID(id);
        if (!camera) {
            continue;
        }
        const typename Family::Record record = Family::Read(*camera);
        for (const auto& column : Family::Columns()) {
            counts[column.key] += (record.*column.list).empty() ? 0 : 1;
        }
    }
    const int n = static_cast<int>(cameras.size());
    if (n < 3) {
        return counts;
    }
    for (auto& entry : counts) {
        entry.second = entry.second == n ? 2 : (entry.second > 0 ? 1 : 0);
    }
    return counts;
}

}  // namespace
}  // namespace details

// ---- On-demand downloads ----------------------------------------------------------

namespace {

// What the camera request left for its caller (the records of a short last
// page), applied by each record's operation: a camera the server reports
// deleted is deleted, never created.
void ApplyLeftOverCameras(CElementManagerInner& store, const std::vector<CameraStruct>& records) {
    std::vector<ID> deleted;
    for (const CameraStruct& record : records) {
        switch (record.method) {
            case RECORD_METHOD_ADD:
            case RECORD_METHOD_MODIFY:
                store.CreateCameraElement(record, true);
                break;
            case RECORD_METHOD_DELETE:
                deleted.push_back(record.element_attribute.element_id);
                break;
            default:
                break;  // an operation this store does not know
        }
    }
    if (!deleted.empty()) {
        AreaCountChanges changes;  // the store keeps the area counts itself
        store.BatchDeleteCameraElements(deleted, changes);
    }
}

bool RequestCameras(CElementManagerInner& store, const ElementRequest& request) {
    CmsCameraElementList result;
    if (!CmsCameraElementList::GetCmsCameraElementList(result, request)) {
        Wren::Base::Error::SetLastError(result.error_code);
        return false;
    }
    ApplyLeftOverCameras(store, result.element_list);
    return true;
}

}  // namespace

bool CElementManagerInner::DownloadCameraElementEIT(const std::set<ID>& ids, ID site, bool byNumber) {
    const ExtraRequestType kind = byNumber ? EXTRA_REQUEST_ELEMENT_NUMBERS : EXTRA_REQUEST_ELEMENT_IDS;
    DownloadLogicalResource wanted;
    wanted.extra_request_type = kind;
    wanted.extra_ids = ids;
    // Camera numbers are only unique within their site: the presence test
    // must look them up there, or every number would be fetched again.
    wanted.site_id = static_cast<std::int32_t>(site);
    auto presence = std::make_shared<CDownloadLogicalResource>(wanted);
    if (IsElementExist(comm_method::RESOURCE_CAMERA, presence)) {
        return true;
    }
    ElementRequest request;
    request.extra_request_type = kind;
    request.extra_ids = presence->GetVal_extra_ids();
    request.workstation_id = static_cast<std::int32_t>(site);
    return RequestCameras(*this, request);
}

bool CElementManagerInner::DownloadCameraElementByViewEIT(ID view) {
    ElementRequest request;
    // Extra request 1 of the camera list: the cameras of the views named.
    request.extra_request_type = static_cast<ExtraRequestType>(1);
    request.extra_ids = {view};
    return RequestCameras(*this, request);
}

bool CElementManagerInner::DownloadCameraElementFilterEIT(RefList<CCameraElement>& out,
                                                          const std::shared_ptr<CFilterElementParam>& filter) {
    ElementRequest request;
    if (filter) {
        request.filter_cond_.filter_element_param_ = std::make_shared<FilterElementParam>(*filter->GetDataPtr());
    }
    CmsCameraElementList result;
    if (!CmsCameraElementList::GetCmsCameraElementList(result, request)) {
        Wren::Base::Error::SetLastError(result.error_code);
        return false;
    }
    out = std::move(result.camera_elements);
    return true;
}

// ---- Abilities and attributes ------------------------------------------------------------

void CElementManagerInner::GetAbilityCameras(RefList<CCameraElement>& out, int ability) const {
    RefMap<CCameraElement> cameras;
    GetAllCameraElements(cameras);
    std::vector<unsigned int> abilities;
    for (const auto& entry : cameras) {
        abilities.clear();
        entry.second->GetAbility(abilities);
        for (const unsigned int value : abilities) {
            if (static_cast<int>(value) == ability) {
                out.push_back(entry.second);
                break;
            }
        }
    }
}

std::map<int, CElementManagerInner::RefList<CCameraElement>> CElementManagerInner::ClassifyCameraIDByAbility(
    const std::vector<ResourceKey>& keys) const {
    std::map<int, RefList<CCameraElement>> classes;
    std::vector<unsigned int> abilities;
    for (const ResourceKey& key : keys) {
        const Ref<CCameraElement> camera = FindCameraElementByID(key.resource_id);
        if (!camera) {
            continue;
        }
        abilities.clear();
        camera->GetAbility(abilities);
        for (const unsigned int value : abilities) {
            classes[static_cast<int>(value)].push_back(camera);
        }
    }
    return classes;
}

CElementManagerInner::BodyAttributeLists CElementManagerInner::GetPersonAttributeFromCamera(
    const std::vector<ResourceKey>& keys) const {
    return details::AttributesOfLastCamera<details::BodyFamily, CBodyAttribute::BodyAttrType>(*this, keys);
}

CElementManagerInner::FaceAttributeLists CElementManagerInner::GetFaceAttributeFromCamera(
    const std::vector<ResourceKey>& keys) const {
    return details::AttributesOfLastCamera<details::FaceFamily, CFaceAttribute::FaceAttrType>(*this, keys);
}

CElementManagerInner::BodyAttributeSupport CElementManagerInner::GetPersonAttributeSupport(
    const std::vector<ResourceKey>& keys) const {
    return details::AttributeSupport<details::BodyFamily, CBodyAttribute::BodyAttrType>(*this, keys);
}

CElementManagerInner::FaceAttributeSupport CElementManagerInner::GetFaceAttributeSupport(
    const std::vector<ResourceKey>& keys) const {
    return details::AttributeSupport<details::FaceFamily, CFaceAttribute::FaceAttrType>(*this, keys);
}

}  // namespace Inventory
