#include "Download/WebServiceComm/CmsLogicalSession.h"

#include <utility>

#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

// The requests below have no transport yet: they fail with an own error
// (sub-system 2) that says so, and change nothing else of their result.
bool RequestNotAvailable(Wren::Base::Error::ErrorCode& error, const char* request) {
    error = Wren::Base::Error::ErrorCode(2, 20, 2);
    error.SetCasadingErrorInfo("not available");
    error.SetDetail("description", std::string(request) + " not available");
    INVENTORY_LOG_ERROR("failed, %s not available", request);
    return false;
}

}  // namespace details

WorkStationStruct::WorkStationStruct(ID workstationId, std::string guidText, LoginParam login, std::string name,
                                     std::int32_t timeZones, std::vector<unsigned int> permissions,
                                     std::string softVersion, bool online)
    : workstation_id(workstationId),
      guid(std::move(guidText)),
      login_param(std::move(login)),
      workstation_name(std::move(name)),
      permission(std::move(permissions)),
      time_zones(timeZones),
      soft_version(std::move(softVersion)),
      b_online(online) {}

CmsRemoteSiteResourceList::CmsRemoteSiteResourceList() = default;

bool CmsStationList::GetCmsStationList(CmsStationList& list, int /*clientVersion*/) {
    return details::RequestNotAvailable(list.error_code, "CmsStationList::GetCmsStationList");
}

}  // namespace Inventory
