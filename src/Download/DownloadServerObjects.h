#pragma once
// The download objects of the servers: record (storage) servers,
// stream-media servers, audit servers and intelligent servers of the
// central site, fully (client version -1) or the changes since a version.
//
// Each follows the protocol of DownloadLogicalResourceObject.h: DownloadEIT
// runs the kind's list request into a fresh list, logs a failure, names the
// kind in the error's "description" detail, reports the error code, and
// runs its CDownloadSynchObject in place. The synch object applies the list
// through CServerFactory only when the request succeeded and the sub error
// is exactly 0 (details::MayApplyList): a failed download leaves the server
// manager as it was. The synch callback is called exactly once per run and
// the list is released at the end.
//
// Threads: DownloadEIT and its synch object run on one framework download
// worker; the objects hold no lock of their own.

#include <functional>
#include <memory>

#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsIntelligentServerList.h"
#include "Download/WebServiceComm/CmsRecordServerList.h"
#include "Download/WebServiceComm/CmsSMSList.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadResourceObject.h"

namespace Inventory {

// One server kind's download object; `Kind` (ServerDownloadKinds in the
// source) names the list, its request, its texts and its factory.
template <typename Kind>
class CServerDownloadResource : public Keystone::CDownloadResourceObject {
public:
    using List = typename Kind::List;

    CServerDownloadResource(Keystone::CDownloadResource* owner, int clientVersion);
    ~CServerDownloadResource() override;

    void DownloadEIT() override;

    class CDownloadSynchObject : public Keystone::CBaseWorkSynchObject {
    public:
        CDownloadSynchObject(std::unique_ptr<List> list, std::function<void()> callback, int clientVersion);
        ~CDownloadSynchObject() override;

        void ExecInWorkThread() override;

    private:
        std::unique_ptr<List> m_list;  // may be null; released by ExecInWorkThread
        std::function<void()> m_callback;
    };
};

namespace details {
struct RecordServerDownloadKind {
    using List = CmsRecordServerList;
};
struct SMSDownloadKind {
    using List = CmsSMSList;
};
struct AuditSystemDownloadKind {
    using List = CmsAuditSystemServerList;
};
struct IntelligentServerDownloadKind {
    using List = CmsIntelligentServerList;
};
}  // namespace details

extern template class CServerDownloadResource<details::RecordServerDownloadKind>;
extern template class CServerDownloadResource<details::SMSDownloadKind>;
extern template class CServerDownloadResource<details::AuditSystemDownloadKind>;
extern template class CServerDownloadResource<details::IntelligentServerDownloadKind>;

// Storage (recording) servers (3001), "Resource Server".
class CDownloadRecordServersResource final : public CServerDownloadResource<details::RecordServerDownloadKind> {
public:
    using CServerDownloadResource::CServerDownloadResource;
};

// Stream-media servers (3002), "SMS".
class CDownloadSMSResource final : public CServerDownloadResource<details::SMSDownloadKind> {
public:
    using CServerDownloadResource::CServerDownloadResource;
};

// Audit-system servers, "Audit System". No download plan creates it; it is
// exported for the other plug-ins.
class CDownloadAuditSystemResource final : public CServerDownloadResource<details::AuditSystemDownloadKind> {
public:
    using CServerDownloadResource::CServerDownloadResource;
};

// Intelligent (analytics) servers, "Face Recognition Server".
class CDownloadIntelligentServersResource final
    : public CServerDownloadResource<details::IntelligentServerDownloadKind> {
public:
    using CServerDownloadResource::CServerDownloadResource;
};

}  // namespace Inventory
