#include "Download/DownloadLogicalResourceObject.h"

#include "Download/DownloadLog.h"
#include "Download/ListDownloadRow.h"
#include "Download/ResourceFactory.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/Entity/Logical/AreaManager.h"

namespace Inventory {
namespace details {

template <>
struct ListDownloadRow<CmsAreaList> : ListDownloadRowDefaults {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Area";
    static bool Request(CmsAreaList& list, const AreaDownloadParam& param, int version) {
        return CmsAreaList::DownloadAreaList(list, param.siteId, static_cast<int>(param.parentAreaId), version,
                                             param.depthTraversal, param.wholeSite);
    }
    static void LogFailure(int subError, const AreaDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS(
            "DownloadEIT", "[CDownloadAreaResource::DownloadEIT()]Failed to GetCmsAreaList, error code: %d", subError);
    }
    static bool MayApply(const CmsAreaList& list) { return MayApplyRectifiedList(list.error_code); }
    static void Apply(const CmsAreaList& list, const AreaDownloadParam& param, int clientVersion) {
        CAreaFactory::CreateAreasFromRawData(&list, param.siteId, clientVersion);
        // Only a complete full list proves that the site's areas are all here.
        if (clientVersion == kFullDownloadVersion && !IsPartialList(list.error_code)) {
            CAreaManager::Instance().SetSiteResourceDown(param.siteId, param.parentAreaId, comm_method::RESOURCE_AREA,
                                                         param.depthTraversal);
        }
    }
};

}  // namespace details

template class CListDownloadResource<CmsAreaList, details::AreaDownloadParam>;

}  // namespace Inventory
