#include "Download/WebServiceComm/CmsFaceAttributes.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CameraAttributeRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {

namespace {

constexpr const char* kFaceArrayPath = "/ResponseStatus/Data/CameraElementList";

const CameraAttributeRequestStruct kFaceRequest{
    "GetCmsFaceAttributes",
    "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute",
    "/FaceCaptureAttributeRequest/CameraElementIDs",
    "raw data ",
    "failed",
};

}  // namespace

bool ParseRawFaceAttributesData(CmsFaceAttributes& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    const int n = doc->get_count(kFaceArrayPath);
    for (int i = 1; i <= n; ++i) {
        const std::string p = ArrayItemPrefix(kFaceArrayPath, i);
        const std::string a = p + "Attribute/";
        FaceAttribute face;
        face.vs_age_group = AttributeValues(doc->get_string(a + "AgeGroup", ""));
        face.vs_gender = AttributeValues(doc->get_string(a + "Gender", ""));
        face.vs_wear_glasses = AttributeValues(doc->get_string(a + "Glasses", ""));
        face.vc_smile = AttributeValues(doc->get_string(a + "Smile", ""));
        face.temperature_state = AttributeValues(doc->get_string(a + "TemperatureStatus", ""));
        face.vs_mask = AttributeValues(doc->get_string(a + "Mask", ""));
        list.face_attributes[static_cast<ID>(doc->get_int(p + "ID", -1))] = std::move(face);
    }
    return true;
}

}  // namespace details

bool CmsFaceAttributes::GetCmsFaceAttributes(CmsFaceAttributes& list, ID site, const std::vector<ID>& cameraIds) {
    std::string raw;
    if (!details::SendCameraAttributeRequest(details::kFaceRequest, site, cameraIds, raw, list.error_code)) {
        return false;
    }
    if (!raw.empty()) {
        details::ParseRawFaceAttributesData(list, raw);
        DOWNLOAD_LOG_INFO_AS(details::kFaceRequest.function, "success");
    }
    return true;
}

}  // namespace Inventory
