#include "Download/WebServiceComm/CmsFaceAttributes.h"

#include "Download/WebServiceComm/CameraAttributeRequest.h"

namespace Inventory {

namespace details {

namespace {

const CameraAttributeKindStruct<FaceAttribute> kFaceKind{
    {
        "GetCmsFaceAttributes",
        "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute",
        "/FaceCaptureAttributeRequest/CameraElementIDs",
        "raw data ",
        "failed",
    },
    "",
    "Attribute/",
    "success",
    {
        {"AgeGroup", &FaceAttribute::vs_age_group},
        {"Gender", &FaceAttribute::vs_gender},
        {"Glasses", &FaceAttribute::vs_wear_glasses},
        {"Smile", &FaceAttribute::vc_smile},
        {"TemperatureStatus", &FaceAttribute::temperature_state},
        {"Mask", &FaceAttribute::vs_mask},
    },
};

}  // namespace

bool ParseRawFaceAttributesData(CmsFaceAttributes& list, const std::string& raw) {
    ParseCameraAttributes(kFaceKind, raw, list.face_attributes);
    return true;
}

}  // namespace details

bool CmsFaceAttributes::GetCmsFaceAttributes(CmsFaceAttributes& list, ID site, const std::vector<ID>& cameraIds) {
    return details::GetCameraAttributes(details::kFaceKind, site, cameraIds, list.face_attributes, list.error_code);
}

}  // namespace Inventory
