#pragma once
// The endpoint families the server answers, each registered into a router.
// A family is one source file with one Register function; a new endpoint is
// one CRouter::Add whose handler uses the paging helpers of Paging.h.

#include "central_sim/Router.h"

namespace CentralSim {

namespace Paths {
// The project's own exchanges (docs/standin-protocol.md).
constexpr const char* kLogin = "/OPCAL/Hornbeam/StandIn/V0/Login";
constexpr const char* kResourceChanges = "/OPCAL/Hornbeam/StandIn/V0/ResourceChanges";
// Areas.
constexpr const char* kAreas = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
constexpr const char* kAreaById = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas/{areaId}";
constexpr const char* kAreaCustomFields = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Area/CustomFields";
// Sites.
constexpr const char* kSites = "/OPCAL/Hornbeam/Platform/V0/RSM/Sites";
}  // namespace Paths

// Login and "what changed since a version".
void RegisterStandInEndpoints(CRouter& router);

// The area list (paged, versioned, filtered by site, parent, depth, name and
// element types), the area by id and the area custom-field definitions.
void RegisterAreaEndpoints(CRouter& router);

// The site list (versioned, not paged): every site with its listener's
// "Address" and "Port", login mode, permissions, state and "Method".
void RegisterSiteEndpoints(CRouter& router);

// Every family above.
void RegisterDefaultEndpoints(CRouter& router);

}  // namespace CentralSim
