#include "Download/DownloadServerObjects.h"

#include "Download/DownloadLog.h"
#include "Download/ListDownloadRow.h"
#include "Download/ServerFactory.h"

namespace Inventory {

namespace details {

// The server kinds: each applies its list through CServerFactory; the
// defaults hold for the rest.
template <>
struct ListDownloadRow<CmsRecordServerList> : ListDownloadRowDefaults {
    static constexpr const char* kDescription = "Resource Server";
    static bool Request(CmsRecordServerList& list, const NoDownloadParam&, int version) {
        return CmsRecordServerList::GetCmsRecordServerList(list, version);
    }
    static void LogFailure(int subError, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT",
                              "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsServerList, error code: %d",
                              subError);
    }
    static void Apply(const CmsRecordServerList& list, const NoDownloadParam&, int) {
        CServerFactory::CreateRecordServerFromRawData(&list);
    }
};

template <>
struct ListDownloadRow<CmsSMSList> : ListDownloadRowDefaults {
    static constexpr const char* kDescription = "SMS";
    static bool Request(CmsSMSList& list, const NoDownloadParam&, int version) {
        return CmsSMSList::GetCmsSMSList(list, version);
    }
    static void LogFailure(int subError, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT",
                              "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsServerList, error code: %d",
                              subError);
    }
    static void Apply(const CmsSMSList& list, const NoDownloadParam&, int) {
        CServerFactory::CreateSMSFromRawData(&list);
    }
};

template <>
struct ListDownloadRow<CmsAuditSystemServerList> : ListDownloadRowDefaults {
    static constexpr const char* kDescription = "Audit System";
    static bool Request(CmsAuditSystemServerList& list, const NoDownloadParam&, int version) {
        return CmsAuditSystemServerList::GetCmsAuditSystemServerList(list, version);
    }
    static void LogFailure(int subError, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS(
            "DownloadEIT",
            "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsAuditSystemServerList, error code: %d", subError);
    }
    static void Apply(const CmsAuditSystemServerList& list, const NoDownloadParam&, int) {
        CServerFactory::CreateAuditSystemFromRawData(&list);
    }
};

template <>
struct ListDownloadRow<CmsIntelligentServerList> : ListDownloadRowDefaults {
    static constexpr const char* kDescription = "Face Recognition Server";
    static bool Request(CmsIntelligentServerList& list, const NoDownloadParam&, int version) {
        return CmsIntelligentServerList::GetCmsIntelligentServerList(list, version);
    }
    static void LogFailure(int subError, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS(
            "DownloadEIT",
            "[CDownloadFaceRecoginitionServersResource::DownloadEIT()]Failed to GetCmsFaceRecoginitionServerList, "
            "error code: %d",
            subError);
    }
    static void Apply(const CmsIntelligentServerList& list, const NoDownloadParam&, int) {
        CServerFactory::CreateIntelligentServerFromRawData(&list);
    }
};

}  // namespace details

template class CListDownloadResource<CmsRecordServerList>;
template class CListDownloadResource<CmsSMSList>;
template class CListDownloadResource<CmsAuditSystemServerList>;
template class CListDownloadResource<CmsIntelligentServerList>;

}  // namespace Inventory
