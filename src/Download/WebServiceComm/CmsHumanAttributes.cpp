#include "Download/WebServiceComm/CmsHumanAttributes.h"

#include "Download/WebServiceComm/CameraAttributeRequest.h"

namespace Inventory {

namespace details {

namespace {

// One level deeper than the face answer: each entry holds a "CameraElement".
const CameraAttributeKindStruct<BodyAttribute> kHumanKind{
    {
        "GetCmsHumanAttributes",
        "/OPCAL/Hornbeam/AI/V0/CameraElements/HumanAttribute",
        "/HumanAttributeRequest/CameraElementIDs",
        "[GetCmsHumanAttributes::GetCmsHumanAttributes] raw data ",
        "[GetCmsHumanAttributes] failed",
    },
    "CameraElement/",
    "HumanAttribute/",
    "[GetCmsHumanAttributes] success",
    {
        {"AgeGroup", &BodyAttribute::vs_age_group},
        {"Gender", &BodyAttribute::vs_gender},
        {"JacketType", &BodyAttribute::vs_jacket_type},
        {"JacketColor", &BodyAttribute::vs_jacket_color},
        {"TrousersType", &BodyAttribute::vs_trousers_type},
        {"TrousersColor", &BodyAttribute::vs_trousers_color},
        {"HairStyle", &BodyAttribute::vs_hair_style},
        {"Glass", &BodyAttribute::vs_wear_glasses},
        {"Bag", &BodyAttribute::vs_carrying_pack},
        {"Ride", &BodyAttribute::vs_cycling},
        {"Things", &BodyAttribute::vs_carrying_something},
        {"Hat", &BodyAttribute::vs_hat},
        {"Direction", &BodyAttribute::vs_direction},
    },
};

}  // namespace

bool ParseRawHumanAttributesData(CmsHumanAttributes& list, const std::string& raw) {
    ParseCameraAttributes(kHumanKind, raw, list.human_attributes);
    return true;
}

}  // namespace details

bool CmsHumanAttributes::GetCmsHumanAttributes(CmsHumanAttributes& list, ID site, const std::vector<ID>& cameraIds) {
    return details::GetCameraAttributes(details::kHumanKind, site, cameraIds, list.human_attributes, list.error_code);
}

}  // namespace Inventory
