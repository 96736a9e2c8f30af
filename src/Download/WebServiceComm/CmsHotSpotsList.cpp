#include "Download/WebServiceComm/CmsHotSpotsList.h"

#include <memory>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kFunction = "GetCmsHotSpotsList";
constexpr const char* kHotSpotArrayPath = "/ResponseStatus/Data/HotSpotList/HotSpot";

}  // namespace

int ParseHotSpotsData(std::map<ID, HotSpotsInfo>& hotSpots, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    const int n = doc->get_count(kHotSpotArrayPath);
    for (int i = 1; i <= n; ++i) {
        const std::string h = ArrayItemPrefix(kHotSpotArrayPath, i);
        HotSpotsInfo hotSpot;
        hotSpot.id = static_cast<ID>(doc->get_int64(h + "ID", -1));
        hotSpot.emap_id = static_cast<ID>(doc->get_int64(h + "EmapID", -1));
        hotSpot.resource_id = static_cast<ID>(doc->get_int64(h + "ResourceID", -1));
        hotSpot.resource_type = doc->get_int(h + "ResourceType", -1);
        hotSpots[hotSpot.id] = hotSpot;
    }
    return n;
}

}  // namespace details

bool CmsHotSpotsList::GetCmsHotSpotsList(CmsHotSpotsList& list, const ID& site, int /*clientVersion*/) {
    using namespace details;
    CRequestBody body("HotSpotRequest");
    body.Set("SearchCriteria/SiteID", site).Set("PageSize", kPageSize).Set("ResponseFields", "quick_info");
    CTotalNumPager pager(kPageSize);
    for (;;) {
        const int page = pager.PageIndex();
        body.Set("PageIndex", page);
        WebServiceRequestStruct request(kFunction, "GET", kHotSpotsPath);
        request.body = body.Text();
        request.timeoutMs = kTimeoutMs;
        std::string raw;
        switch (SendWebServiceRequest(request, raw, list.error_code)) {
            case SendOutcome::kSendFailed:
                return false;
            case SendOutcome::kEmptyBody:
                return true;  // no hot spots beyond the pages so far
            case SendOutcome::kAnswered:
                break;
        }
        // A refusal is a failure, not an empty last page.
        Wren::Base::Error::ErrorCode envelope;
        ParseError(envelope, ParseAnswer(raw));
        if (!IsServerSuccess(envelope)) {
            list.error_code = envelope;
            DOWNLOAD_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", envelope.GetMainError(),
                                  envelope.GetSubError());
            return false;
        }
        const std::size_t before = list.hot_spots.size();
        const int listed = ParseHotSpotsData(list.hot_spots, raw);
        switch (pager.AfterPageWithoutTotal(listed > 0 ? static_cast<std::size_t>(listed) : 0,
                                            list.hot_spots.size() - before)) {
            case CTotalNumPager::Step::kNextPage:
                break;
            case CTotalNumPager::Step::kRunaway:
                // A full page of hot spots already held (the server ignores
                // the page index), or full pages past the hard page limit:
                // asking on would never end.
                DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                                           "the hot-spot pages do not end");
                DOWNLOAD_LOG_ERROR_AS(kFunction, "page %d brought no new hot spot or is the last allowed; paging stopped",
                                      page);
                return false;
            case CTotalNumPager::Step::kComplete:
            case CTotalNumPager::Step::kShortPage:
                return true;
        }
    }
}

}  // namespace Inventory
