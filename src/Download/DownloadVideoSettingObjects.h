#pragma once
// The download objects of the video settings: the record settings of the
// central site's cameras and the deploy-control groups. They follow the
// protocol of the settings (DownloadConfigObjects.h): the list is
// applied through its factory (VideoResourceFactory.h) only when the request
// succeeded with sub error 0; a failed request changes no setting and no
// group.

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"

namespace Inventory {

extern template class CListDownloadResource<CmsRecordSettingList>;
extern template class CListDownloadResource<CmsDeployControlGroupList>;

// The record settings of every camera of the central site changed since the
// client version (-1: all), whatever the plan that created the object. A
// successful answer without any setting of the site is an empty list, not a
// failure.
class CDownloadRecordSettingResource final : public CListDownloadResource<CmsRecordSettingList> {
public:
    CDownloadRecordSettingResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// The deploy-control groups changed since the client version (-1: all).
class CDeployControlGroupResource final : public CListDownloadResource<CmsDeployControlGroupList> {
public:
    CDeployControlGroupResource(Keystone::CDownloadResource* owner, int clientVersion);
};

}  // namespace Inventory
