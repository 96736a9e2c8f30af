#pragma once
// CDownloadDeviceResource: downloads the encoding devices of one category
// (2001 encoders, 2002 access controllers, ...), all of them (client version
// -1) or the changes since a version, into the device manager.
//
// It follows the protocol of ListDownloadResource.h. Its synch object
// applies the list only when the request succeeded with sub error 0
// (details::MayApplyList): the devices go through CDeviceFactory. After a
// full download (client version 0 or less) the category is marked
// downloaded in the device manager, but only when the list is complete: a
// list cut short by a short or empty later page (WebServicePaging.h) is
// applied, its records being real, and leaves the mark unset, so that the
// device search keeps asking the server. A failed list changes and marks
// nothing.
//
// Threads: DownloadEIT and its synch object run on one framework download
// worker; the object holds no lock of its own.

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

extern template class CListDownloadResource<CmsEncodeDeviceList, comm_method::ResourceType>;

class CDownloadDeviceResource : public CListDownloadResource<CmsEncodeDeviceList, comm_method::ResourceType> {
public:
    CDownloadDeviceResource(Keystone::CDownloadResource* owner, comm_method::ResourceType deviceType, int clientVersion)
        : CListDownloadResource(owner, deviceType, clientVersion) {}

    comm_method::ResourceType GetDeviceType() const { return GetParam(); }
};

}  // namespace Inventory
