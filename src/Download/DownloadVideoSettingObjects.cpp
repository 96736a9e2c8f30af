#include "Download/DownloadVideoSettingObjects.h"

#include "Download/DownloadLog.h"
#include "Download/VideoResourceFactory.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

template <>
struct SettingDownloadRow<CmsRecordSettingList> {
    static constexpr bool kBaseFlag = false;
    static constexpr bool kOnWorkThread = false;
    static constexpr const char* kDescription = "Record Setting";
    // Every camera of the central site, whatever the plan asked.
    static bool Request(CmsRecordSettingList& list, int clientVersion) {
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
    static void LogFailure(const CmsRecordSettingList& list) {
        WREN_LOG_AS(Error, ::Wren::Base::kNarrowLogLimits, ::Wren::Base::LoggerName::kWarningAndMore, "DownloadEIT",
                    "Failed to download Record Setting, error code: %d", list.error_code.GetSubError());
    }
    static void Apply(const CmsRecordSettingList& list) { CRecordSettingFactory::CreateRecordSettingFromRawData(&list); }
};

template <>
struct SettingDownloadRow<CmsDeployControlGroupList> {
    static constexpr bool kBaseFlag = false;
    static constexpr bool kOnWorkThread = false;
    static constexpr const char* kDescription = "deploy_control";
    static bool Request(CmsDeployControlGroupList& list, int clientVersion) {
        return CmsDeployControlGroupList::GetCmsDeployControlGroupList(list, clientVersion);
    }
    static void LogFailure(const CmsDeployControlGroupList& list) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT", "Failed to get DeployControlGroup, error code: %d",
                              list.error_code.GetSubError());
    }
    static void Apply(const CmsDeployControlGroupList& list) {
        CDeployControlGroupFactory::CreateDeployControlGroupFromRawData(&list);
    }
};

}  // namespace details

template class CSettingDownloadResource<CmsRecordSettingList>;
template class CSettingDownloadResource<CmsDeployControlGroupList>;

CDownloadRecordSettingResource::CDownloadRecordSettingResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CSettingDownloadResource(owner, clientVersion) {}

CDeployControlGroupResource::CDeployControlGroupResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CSettingDownloadResource(owner, clientVersion) {}

}  // namespace Inventory
