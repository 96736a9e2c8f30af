#include "Download/WebServiceComm/CmsFavoritesList.h"

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceSend.h"

namespace Inventory {

namespace {

constexpr const char* kFavoritesPath = "/OPCAL/Hornbeam/Platform/V1/LogicalResource/Favorites";

// "Type" of the two favourites requests.
constexpr int kOwnFavorites = 0;
constexpr int kSharedFavorites = 1;

}  // namespace

bool CmsFavoritesList::GetCmsFavoritesList(CmsFavoritesList& list, int version) {
    for (int type : {kOwnFavorites, kSharedFavorites}) {
        details::WebServiceRequestStruct request("GetCmsFavoritesList", "GET", kFavoritesPath);
        request.limits = Wren::Base::kStandardLogLimits;
        request.body = details::CRequestBody("FavoritesRequest")
                           .Set("ClientResourceVersion", version)
                           .Set("Type", type)
                           .Set("ID", 0)
                           .Text();
        request.timeoutMs = kTimeoutMs;
        request.logsEmptyBody = false;  // an empty answer is delivered like any other
        std::string answer;
        if (details::SendWebServiceRequest(request, answer, list.error_code) == details::SendOutcome::kSendFailed) {
            return false;
        }
        INVENTORY_LOG_INFO("success");
        (type == kOwnFavorites ? list.strMyFavoritesData : list.strShareFavoritesData) = answer;
    }
    return true;
}

}  // namespace Inventory
