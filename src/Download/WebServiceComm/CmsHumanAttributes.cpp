#include "Download/WebServiceComm/CmsHumanAttributes.h"

#include <memory>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CameraAttributeRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {

namespace {

constexpr const char* kHumanArrayPath = "/ResponseStatus/Data/CameraElementList";

const CameraAttributeRequestStruct kHumanRequest{
    "GetCmsHumanAttributes",
    "/OPCAL/Hornbeam/AI/V0/CameraElements/HumanAttribute",
    "/HumanAttributeRequest/CameraElementIDs",
    "[GetCmsHumanAttributes::GetCmsHumanAttributes] raw data ",
    "[GetCmsHumanAttributes] failed",
};

}  // namespace

bool ParseRawHumanAttributesData(CmsHumanAttributes& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    const int n = doc->get_count(kHumanArrayPath);
    for (int i = 1; i <= n; ++i) {
        // One level deeper than the face answer.
        const std::string p = ArrayItemPrefix(kHumanArrayPath, i) + "CameraElement/";
        const std::string h = p + "HumanAttribute/";
        const auto read = [&](const char* key) { return AttributeValues(doc->get_string(h + key, "")); };
        BodyAttribute body;
        body.vs_age_group = read("AgeGroup");
        body.vs_gender = read("Gender");
        body.vs_jacket_type = read("JacketType");
        body.vs_jacket_color = read("JacketColor");
        body.vs_trousers_type = read("TrousersType");
        body.vs_trousers_color = read("TrousersColor");
        body.vs_hair_style = read("HairStyle");
        body.vs_wear_glasses = read("Glass");
        body.vs_carrying_pack = read("Bag");
        body.vs_cycling = read("Ride");
        body.vs_carrying_something = read("Things");
        body.vs_hat = read("Hat");
        body.vs_direction = read("Direction");
        list.human_attributes[static_cast<ID>(doc->get_int(p + "ID", -1))] = std::move(body);
    }
    return true;
}

}  // namespace details

bool CmsHumanAttributes::GetCmsHumanAttributes(CmsHumanAttributes& list, ID site, const std::vector<ID>& cameraIds) {
    std::string raw;
    if (!details::SendCameraAttributeRequest(details::kHumanRequest, site, cameraIds, raw, list.error_code)) {
        return false;
    }
    if (!raw.empty()) {
        details::ParseRawHumanAttributesData(list, raw);
        DOWNLOAD_LOG_INFO_AS(details::kHumanRequest.function, "[GetCmsHumanAttributes] success");
    }
    return true;
}

}  // namespace Inventory
