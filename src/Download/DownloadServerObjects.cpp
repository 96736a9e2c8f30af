#include "Download/DownloadServerObjects.h"

#include <utility>

#include "Download/DownloadLog.h"
#include "Download/DownloadResult.h"
#include "Download/ServerFactory.h"

namespace Inventory {

namespace details {
namespace {

// What differs between the server kinds: the request, the apply step and
// the texts.
template <typename Kind>
struct ServerKindOps;

template <>
struct ServerKindOps<RecordServerDownloadKind> {
    static constexpr const char* kDescription = "Resource Server";
    static void LogFailure(int subError) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT",
                              "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsServerList, error code: %d",
                              subError);
    }
    static bool Request(CmsRecordServerList& list, int version) {
        return CmsRecordServerList::GetCmsRecordServerList(list, version);
    }
    static void Apply(const CmsRecordServerList* list) { CServerFactory::CreateRecordServerFromRawData(list); }
};

template <>
struct ServerKindOps<SMSDownloadKind> {
    static constexpr const char* kDescription = "SMS";
    static void LogFailure(int subError) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT",
                              "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsServerList, error code: %d",
                              subError);
    }
    static bool Request(CmsSMSList& list, int version) { return CmsSMSList::GetCmsSMSList(list, version); }
    static void Apply(const CmsSMSList* list) { CServerFactory::CreateSMSFromRawData(list); }
};

template <>
struct ServerKindOps<AuditSystemDownloadKind> {
    static constexpr const char* kDescription = "Audit System";
    static void LogFailure(int subError) {
        DOWNLOAD_LOG_ERROR_AS(
            "DownloadEIT",
            "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsAuditSystemServerList, error code: %d", subError);
    }
    static bool Request(CmsAuditSystemServerList& list, int version) {
        return CmsAuditSystemServerList::GetCmsAuditSystemServerList(list, version);
    }
    static void Apply(const CmsAuditSystemServerList* list) { CServerFactory::CreateAuditSystemFromRawData(list); }
};

template <>
struct ServerKindOps<IntelligentServerDownloadKind> {
    static constexpr const char* kDescription = "Face Recognition Server";
    static void LogFailure(int subError) {
        DOWNLOAD_LOG_ERROR_AS(
            "DownloadEIT",
            "[CDownloadFaceRecoginitionServersResource::DownloadEIT()]Failed to GetCmsFaceRecoginitionServerList, "
            "error code: %d",
            subError);
    }
    static bool Request(CmsIntelligentServerList& list, int version) {
        return CmsIntelligentServerList::GetCmsIntelligentServerList(list, version);
    }
    static void Apply(const CmsIntelligentServerList* list) {
        CServerFactory::CreateIntelligentServerFromRawData(list);
    }
};

}  // namespace
}  // namespace details

template <typename Kind>
CServerDownloadResource<Kind>::CServerDownloadResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CDownloadResourceObject(owner, clientVersion, false) {}

template <typename Kind>
CServerDownloadResource<Kind>::~CServerDownloadResource() = default;

template <typename Kind>
void CServerDownloadResource<Kind>::DownloadEIT() {
    using Ops = details::ServerKindOps<Kind>;
    auto list = std::make_unique<List>();
    const bool succeeded = Ops::Request(*list, GetClientVersion());
    const Wren::Base::Error::ErrorCode reported =
        details::PrepareListReport(succeeded, list->error_code, Ops::kDescription, &Ops::LogFailure);
    std::function<void()> callback = GetSynchResultCallback();
    ResultCallback(reported);
    auto synch = std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), GetClientVersion());
    synch->ExecInWorkThread();
}

template <typename Kind>
CServerDownloadResource<Kind>::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<List> list,
                                                                          std::function<void()> callback,
                                                                          int clientVersion)
    : CBaseWorkSynchObject(clientVersion), m_list(std::move(list)), m_callback(std::move(callback)) {}

template <typename Kind>
CServerDownloadResource<Kind>::CDownloadSynchObject::~CDownloadSynchObject() = default;

template <typename Kind>
void CServerDownloadResource<Kind>::CDownloadSynchObject::ExecInWorkThread() {
    if (m_list && details::MayApplyList(m_list->error_code)) {
        details::ServerKindOps<Kind>::Apply(m_list.get());
    }
    details::CallSynchCallbackOnce(m_callback);
    m_list.reset();
}

template class CServerDownloadResource<details::RecordServerDownloadKind>;
template class CServerDownloadResource<details::SMSDownloadKind>;
template class CServerDownloadResource<details::AuditSystemDownloadKind>;
template class CServerDownloadResource<details::IntelligentServerDownloadKind>;

}  // namespace Inventory
