#include "central_sim/Endpoints.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"

namespace CentralSim {
namespace details {
namespace {

// One answer holds every site: the site list is not paged. Each record
// carries the address and port its listener was opened on.
const ListShapeStruct kSiteShape{"SiteRequest", "SiteList", "Site", false, false};

void SiteList(CCall& call) { ServeVersionedList(call, kSiteShape, {ResourceTypes::kSite}); }

}  // namespace
}  // namespace details

void RegisterSiteEndpoints(CRouter& router) { router.Add("GET", Paths::kSites, &details::SiteList); }

}  // namespace CentralSim
