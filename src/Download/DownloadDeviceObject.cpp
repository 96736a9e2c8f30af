#include "Download/DownloadDeviceObject.h"

#include <utility>

#include "Download/DeviceFactory.h"
#include "Download/DownloadLog.h"
#include "Download/DownloadResult.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/DeviceManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

CDownloadDeviceResource::CDownloadDeviceResource(Keystone::CDownloadResource* owner,
                                                 comm_method::ResourceType deviceType, int clientVersion)
    : CDownloadResourceObject(owner, clientVersion, false), m_deviceType(deviceType) {}

CDownloadDeviceResource::~CDownloadDeviceResource() = default;

void CDownloadDeviceResource::DownloadEIT() {
    auto list = std::make_unique<CmsEncodeDeviceList>();
    const bool succeeded = CmsEncodeDeviceList::GetCmsEncodeDeviceList(*list, m_deviceType, GetClientVersion());
    const comm_method::ResourceType deviceType = m_deviceType;
    const Wren::Base::Error::ErrorCode reported =
        details::PrepareListReport(succeeded, list->error_code, "Encode Device", [deviceType](int subError) {
            DOWNLOAD_LOG_ERROR_AS(
                "DownloadEIT",
                "[CDownloadDeviceResource::DownloadEIT()]Failed to GetCmsEncodeDeviceList, error code: %d, device "
                "type :%d",
                subError, static_cast<int>(deviceType));
        });
    std::function<void()> callback = GetSynchResultCallback();
    ResultCallback(reported);
    auto synch =
        std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), m_deviceType, GetClientVersion());
    synch->ExecInWorkThread();
}

CDownloadDeviceResource::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<CmsEncodeDeviceList> list,
                                                                    std::function<void()> callback,
                                                                    comm_method::ResourceType deviceType,
                                                                    int clientVersion)
    : CBaseWorkSynchObject(clientVersion),
      m_list(std::move(list)),
      m_callback(std::move(callback)),
      m_deviceType(deviceType) {}

CDownloadDeviceResource::CDownloadSynchObject::~CDownloadSynchObject() = default;

void CDownloadDeviceResource::CDownloadSynchObject::ExecInWorkThread() {
    if (m_list && details::MayApplyList(m_list->error_code)) {
        CDeviceFactory::CreateDevicesFromRawData(m_list.get());
        // Only a complete full list proves that every device of the category
        // is here.
        if (GetClientVersion() <= 0 && !details::IsPartialList(m_list->error_code)) {
            CDeviceManager::Instance().SetDeviceDownload(m_deviceType);
        }
    }
    details::CallSynchCallbackOnce(m_callback);
    m_list.reset();
}

}  // namespace Inventory
