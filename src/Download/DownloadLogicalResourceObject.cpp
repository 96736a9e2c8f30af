#include "Download/DownloadLogicalResourceObject.h"

#include <utility>

#include "Download/DownloadLog.h"
#include "Download/DownloadResult.h"
#include "Download/ResourceFactory.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

CDownloadAreaResource::CDownloadAreaResource(Keystone::CDownloadResource* owner, ID siteId, ID parentAreaId,
                                             int clientVersion, bool depthTraversal, bool wholeSite)
    : CDownloadResourceObject(owner, clientVersion, true),
      m_parentAreaId(parentAreaId),
      m_depthTraversal(depthTraversal),
      m_siteId(siteId),
      m_wholeSite(wholeSite) {}

CDownloadAreaResource::~CDownloadAreaResource() = default;

void CDownloadAreaResource::DownloadEIT() {
    auto list = std::make_unique<CmsAreaList>();
    const bool succeeded = CmsAreaList::DownloadAreaList(*list, m_siteId, static_cast<int>(m_parentAreaId),
                                                         GetClientVersion(), m_depthTraversal, m_wholeSite);
    const Wren::Base::Error::ErrorCode reported =
        details::PrepareListReport(succeeded, list->error_code, "Area", [](int subError) {
            DOWNLOAD_LOG_ERROR_AS("DownloadEIT",
                                  "[CDownloadAreaResource::DownloadEIT()]Failed to GetCmsAreaList, error code: %d",
                                  subError);
        });
    std::function<void()> callback = GetSynchResultCallback();
    ResultCallback(reported);
    auto synch = std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), m_siteId,
                                                        m_parentAreaId, GetClientVersion(), m_depthTraversal);
    synch->ExecInWorkThread();
}

CDownloadAreaResource::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<CmsAreaList> list,
                                                                  std::function<void()> callback, ID siteId,
                                                                  ID parentAreaId, int clientVersion,
                                                                  bool depthTraversal)
    : CBaseWorkSynchObject(clientVersion),
      m_list(std::move(list)),
      m_callback(std::move(callback)),
      m_parentAreaId(parentAreaId),
      m_depthTraversal(depthTraversal),
      m_siteId(siteId) {}

CDownloadAreaResource::CDownloadSynchObject::~CDownloadSynchObject() = default;

void CDownloadAreaResource::CDownloadSynchObject::ExecInWorkThread() {
    if (m_list && details::MayApplyRectifiedList(m_list->error_code)) {
        CAreaFactory::CreateAreasFromRawData(m_list.get(), m_siteId, GetClientVersion());
        // Only a complete full list proves that the site's areas are all here.
        if (GetClientVersion() == kFullDownloadVersion && !details::IsPartialList(m_list->error_code)) {
            CAreaManager::Instance().SetSiteResourceDown(m_siteId, m_parentAreaId, comm_method::RESOURCE_AREA,
                                                         m_depthTraversal);
        }
    }
    details::CallSynchCallbackOnce(m_callback);
    m_list.reset();
}

}  // namespace Inventory
