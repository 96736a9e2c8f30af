#pragma once
// The deploy-control groups of the central site, fetched page by page (300 a
// page) from the video-focus service with the client's resource version.

#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/VideoResource/DeployControlGroup/DeployControlGroup.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsDeployControlGroupList {
public:
    static constexpr const char* kControlGroupPath = "/OPCAL/Hornbeam/VideoFocus/V0/ControlTracking/ControlGroup";
    static constexpr int kPageSize = 300;
    // A failed exchange with this sub error ends the request with success,
    // the list as it was.
    static constexpr int kNothingToSendSubError = 40001;
    // Bound on the pages of one request (kPageSize groups each).
    static constexpr int kMaxPages = details::MaxPagesFor(kPageSize);

    // Appends the groups of every page to `list` (which is not emptied).
    // False when a page could not be fetched, came back empty, or carried a
    // server error (then in list.error_code); the groups of the pages before
    // stay. False too, with an own error (2, 20, 2001), when full pages keep
    // coming that bring no group not already listed, or beyond kMaxPages.
    static bool GetCmsDeployControlGroupList(CmsDeployControlGroupList& list, int version);

    std::vector<DeployControlGroupStruct> groups;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Parses one answer page: the envelope into list.error_code, the groups
// appended to list.groups, `total` from "ControlGroupList/Total" (-1 when
// missing). False on a server error.
bool ParseDeployControlGroupRawData(CmsDeployControlGroupList& list, int& total, const std::string& text);

}  // namespace details
}  // namespace Inventory
