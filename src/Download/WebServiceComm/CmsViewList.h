#pragma once
// The user's views and view groups, fetched as the server's raw JSON texts
// for the view-group manager, which keeps them for the plug-ins that parse
// them.
//
// One request per call. The answer passes through whole into strRawData (an
// answer whose envelope reports an error included: the receiving plug-ins
// judge it); an empty answer empties strRawData and fails. A failed send
// fails with the transport's error in error_code and keeps strRawData; an
// answer leaves error_code as it was.
//
// The view-group request hands an answer of an incremental download
// (version above 0) to CViewGroupManager::UpdateViewGroupsData itself, on
// the calling thread, before it returns.

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {

class CmsViewList {
public:
    static constexpr unsigned int kTimeoutMs = 30000;

    static bool GetCmsViewList(CmsViewList& list, int version);

    std::string strRawData;
    Wren::Base::Error::ErrorCode error_code;
};

class CmsViewGroupList {
public:
    static constexpr unsigned int kTimeoutMs = 30000;

    static bool GetCmsViewGroupList(CmsViewGroupList& list, int version);

    std::string strRawData;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
