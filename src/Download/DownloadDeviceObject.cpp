#include "Download/DownloadDeviceObject.h"

#include "Download/DeviceFactory.h"
#include "Download/DownloadLog.h"
#include "Download/ListDownloadRow.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/DeviceManager.h"

namespace Inventory {
namespace details {

template <>
struct ListDownloadRow<CmsEncodeDeviceList> : ListDownloadRowDefaults {
    static constexpr const char* kDescription = "Encode Device";
    static bool Request(CmsEncodeDeviceList& list, comm_method::ResourceType deviceType, int version) {
        return CmsEncodeDeviceList::GetCmsEncodeDeviceList(list, deviceType, version);
    }
    static void LogFailure(int subError, comm_method::ResourceType deviceType) {
        DOWNLOAD_LOG_ERROR_AS(
            "DownloadEIT",
            "[CDownloadDeviceResource::DownloadEIT()]Failed to GetCmsEncodeDeviceList, error code: %d, device "
            "type :%d",
            subError, static_cast<int>(deviceType));
    }
    static void Apply(CmsEncodeDeviceList& list, comm_method::ResourceType deviceType, int clientVersion) {
        CDeviceFactory::CreateDevicesFromRawData(&list);
        // Only a complete full list proves that every device of the category
        // is here.
        if (clientVersion <= 0 && !IsPartialList(list.error_code)) {
            CDeviceManager::Instance().SetDeviceDownload(deviceType);
        }
    }
};

}  // namespace details

template class CListDownloadResource<CmsEncodeDeviceList, comm_method::ResourceType>;

}  // namespace Inventory
