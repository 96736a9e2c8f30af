#pragma once
// The download objects of the servers: record (storage) servers,
// stream-media servers, audit servers and intelligent servers of the
// central site, fully (client version -1) or the changes since a version.
//
// Each follows the protocol of ListDownloadResource.h, with its own request
// and texts. The synch object applies the list through CServerFactory only
// when the request succeeded and the sub error is exactly 0
// (details::MayApplyList): a failed download leaves the server manager as it
// was.
//
// Threads: DownloadEIT and its synch object run on one framework download
// worker; the objects hold no lock of their own.

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsIntelligentServerList.h"
#include "Download/WebServiceComm/CmsRecordServerList.h"
#include "Download/WebServiceComm/CmsSMSList.h"

namespace Inventory {

extern template class CListDownloadResource<CmsRecordServerList>;
extern template class CListDownloadResource<CmsSMSList>;
extern template class CListDownloadResource<CmsAuditSystemServerList>;
extern template class CListDownloadResource<CmsIntelligentServerList>;

// Storage (recording) servers (3001), "Resource Server".
class CDownloadRecordServersResource final : public CListDownloadResource<CmsRecordServerList> {
public:
    CDownloadRecordServersResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// Stream-media servers (3002), "SMS".
class CDownloadSMSResource final : public CListDownloadResource<CmsSMSList> {
public:
    CDownloadSMSResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// Audit-system servers, "Audit System". No download plan creates it; it is
// exported for the other plug-ins.
class CDownloadAuditSystemResource final : public CListDownloadResource<CmsAuditSystemServerList> {
public:
    CDownloadAuditSystemResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// Intelligent (analytics) servers, "Face Recognition Server".
class CDownloadIntelligentServersResource final : public CListDownloadResource<CmsIntelligentServerList> {
public:
    CDownloadIntelligentServersResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

}  // namespace Inventory
