#include "Download/WebServiceComm/CmsCameraSerialList.h"

#include <memory>
#include <string>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kSerialFunction = "GetCameraSerialList";
constexpr const char* kFisheyeFunction = "GetCmsGetFisheyePlaceType";
constexpr const char* kSerialArrayPath = "/ResponseStatus/Data/ElementSerialNumberList/ElementSerialNumber";

std::string SerialPageBody(int clientVersion, int page, ID site) {
    CRequestBody body("ElementSerialNumberRequest");
    if (clientVersion != 0) {
        body.Set("ClientResourceVersion", clientVersion);
    }
    body.Set("PageSize", CmsCameraSerialList::kPageSize)
        .Set("PageIndex", page)
        .Set("SearchCriteria/SiteID", site)
        .Set("SearchCriteria/AreaID", -1)
        .Set("SearchCriteria/IncldueSubArea", 1);  // the key is spelt so on the wire
    return body.Text();
}

enum class SiteOutcome { kDone, kFailed };

// Pages through the serial numbers of one site. Paging goes by the records
// each page brought, so that records sharing a key cannot end it early, and
// no further than the hard page limit, whatever total the server announces.
SiteOutcome FetchSite(CmsCameraSerialList& list, int clientVersion, ID site, const std::atomic<bool>& stop) {
    std::uint64_t collected = 0;
    CTotalNumPager pager(CmsCameraSerialList::kPageSize);
    while (!stop.load()) {
        const int page = pager.PageIndex();
        WebServiceRequestStruct request(kSerialFunction, "GET", CmsCameraSerialList::kSerialNumberPath);
        request.body = SerialPageBody(clientVersion, page, site);
        request.timeoutMs = CmsCameraSerialList::kTimeoutMs;
        std::string raw;
        switch (SendWebServiceRequest(request, raw, list.error_code)) {
            case SendOutcome::kSendFailed:
                return SiteOutcome::kFailed;
            case SendOutcome::kEmptyBody:
                return SiteOutcome::kDone;
            case SendOutcome::kAnswered:
                break;
        }
        const std::size_t before = list.camera_serials.size();
        int total = -1;
        int received = 0;
        if (!ParseCameraSerialListRawData(list, total, received, site, raw)) {
            DOWNLOAD_LOG_ERROR_AS(kSerialFunction, "failed, [MainError: %d],[SubError: %d]",
                                  list.error_code.GetMainError(), list.error_code.GetSubError());
            return SiteOutcome::kFailed;
        }
        DOWNLOAD_LOG_INFO_AS(kSerialFunction, "success");
        const std::size_t added = received > 0 ? static_cast<std::size_t>(received) : 0;
        collected += added;
        // The total taken as unsigned: a missing one (-1) never ends the
        // paging by itself.
        const std::int64_t announced = static_cast<std::uint32_t>(total);
        switch (pager.AfterPage(announced, static_cast<std::size_t>(collected), added,
                                list.camera_serials.size() - before)) {
            case CTotalNumPager::Step::kNextPage:
                break;
            case CTotalNumPager::Step::kComplete:
            case CTotalNumPager::Step::kShortPage:
                return SiteOutcome::kDone;
            case CTotalNumPager::Step::kRunaway:
                // A full page of cameras already received (the server ignores
                // the page index), or more pages than any site fills.
                DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                                           "the serial-number pages do not end");
                DOWNLOAD_LOG_ERROR_AS(kSerialFunction,
                                      "site %u page %d brought no new camera or is the last allowed; paging stopped",
                                      site, page);
                return SiteOutcome::kFailed;
        }
    }
    return SiteOutcome::kDone;
}

}  // namespace

bool ParseCameraSerialListRawData(CmsCameraSerialList& list, int& total, int& received, unsigned int site,
                                  const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    total = doc->get_int("/ResponseStatus/Data/ElementSerialNumberList/TotalNum", -1);
    received = doc->get_count(kSerialArrayPath);
    for (int i = 1; i <= received; ++i) {
        const std::string e = ArrayItemPrefix(kSerialArrayPath, i);
        CameraSerialInfor record;
        record.element_id = static_cast<ID>(doc->get_int64(e + "ElementID", -1));
        record.serial_number = static_cast<std::uint32_t>(doc->get_int64(e + "SerialNumber", -1));
        record.workstation_id = site;
        record.method = doc->get_int(e + "Method", 0);
        list.camera_serials[record.element_id] = record;
    }
    return true;
}

}  // namespace details

bool CmsCameraSerialList::GetCameraSerialList(CmsCameraSerialList& list, int clientVersion,
                                              const std::atomic<bool>& stop) {
    CmsStationList stations;
    // Without the site list no site's numbers can be asked for: that is a
    // failure, not an empty list (the index would stay empty as if complete).
    if (!CmsStationList::GetCmsStationList(stations, kFullDownloadVersion)) {
        list.error_code = stations.error_code;
        return false;
    }
    for (const CmsStation& station : stations.station_list) {
        if (stop.load()) {
            break;
        }
        if (details::FetchSite(list, clientVersion, station.workstation_id, stop) == details::SiteOutcome::kFailed) {
            return false;
        }
    }
    return true;
}

bool CmsGetFisheyePlaceType::GetCmsGetFisheyePlaceType(CmsGetFisheyePlaceType& result, ID site, ID camera) {
    using namespace details;
    WebServiceRequestStruct request(kFisheyeFunction, "GET",
                                    "/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/" + std::to_string(camera) +
                                        "/FishEyePlaceType");
    request.carrier = BodyCarrier::kNone;
    request.standardPattern = true;
    request.site = site;
    request.sendFailedText = "Failed";
    request.emptyBodyText = nullptr;
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error_code) != SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    // A refusal must not read as "no placement known".
    Wren::Base::Error::ErrorCode envelope;
    ParseError(envelope, doc);
    if (!IsServerSuccess(envelope)) {
        result.error_code = envelope;
        DOWNLOAD_LOG_ERROR_AS(kFisheyeFunction, "Failed, [MainError: %d],[SubError: %d]", envelope.GetMainError(),
                              envelope.GetSubError());
        return false;
    }
    result.place_type = doc->get_int("/ResponseStatus/Data/FishEyePlaceTypeResponse/FECPlaceType", -1);
    return true;
}

}  // namespace Inventory
