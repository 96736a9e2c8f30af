#include "Download/DownloadVideoSettingObjects.h"

#include "Download/DownloadLog.h"
#include "Download/ListDownloadRow.h"
#include "Download/VideoResourceFactory.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

template <>
struct ListDownloadRow<CmsRecordSettingList> : ListDownloadRowDefaults {
    // Its synch object carries no version, as the settings' do.
    static constexpr bool kSynchCarriesVersion = false;
    static constexpr const char* kDescription = "Record Setting";
    // Every camera of the central site, whatever the plan asked.
    static bool Request(CmsRecordSettingList& list, const NoDownloadParam&, int clientVersion) {
        RecordSettingQueryParam query;
        query.camera_id = INVALID_ID;
        query.workstation_id = kHostWorkstationID;
        query.i_version = clientVersion;
        if (CmsRecordSettingList::GetPlayBackRecordSetting(list, query)) {
            return true;
        }
        // The request is false also when the server answered without error
        // but holds no setting of the site: for the download that is an
        // empty list, and a site without record settings must not fail the
        // whole download. Any other false (no answer, an empty or refused
        // one) stays a failure.
        return list.record_settings.empty() && AnsweredWithoutError(list.error_code);
    }
    // The server's envelope was read and said success.
    static bool AnsweredWithoutError(const Wren::Base::Error::ErrorCode& error) {
        return error.GetSubSystemErrorCode() == 1 && error.GetSubError() == 0;
    }
    static void LogFailure(int sub, const NoDownloadParam&) {
        WREN_LOG_AS(Error, ::Wren::Base::kNarrowLogLimits, ::Wren::Base::LoggerName::kWarningAndMore, "DownloadEIT",
                    "Failed to download Record Setting, error code: %d", sub);
    }
    static void Apply(const CmsRecordSettingList& list, const NoDownloadParam&, int) {
        CRecordSettingFactory::CreateRecordSettingFromRawData(&list);
    }
};

template <>
struct ListDownloadRow<CmsDeployControlGroupList> : ListDownloadRowDefaults {
    static constexpr bool kSynchCarriesVersion = false;
    static constexpr const char* kDescription = "deploy_control";
    static bool Request(CmsDeployControlGroupList& list, const NoDownloadParam&, int clientVersion) {
        return CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, clientVersion);
    }
    static void LogFailure(int sub, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT", "Failed to get DeployControlGroup, error code: %d", sub);
    }
    static void Apply(const CmsDeployControlGroupList& list, const NoDownloadParam&, int) {
        CDeployControlGroupFactory::CreateDeployControlGroupFromRawData(&list);
    }
};

}  // namespace details

template class CListDownloadResource<CmsRecordSettingList>;
template class CListDownloadResource<CmsDeployControlGroupList>;

CDownloadRecordSettingResource::CDownloadRecordSettingResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CListDownloadResource(owner, {}, clientVersion) {}

CDeployControlGroupResource::CDeployControlGroupResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CListDownloadResource(owner, {}, clientVersion) {}

}  // namespace Inventory
