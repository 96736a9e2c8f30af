// The platform's users, and the user's views, view groups and favourites.
//
// Users are paged ("UsersRequest", 500 a page from the client); views, view
// groups and favourites come whole, versioned by "ClientResourceVersion".
// Favourites are asked twice, "Type" 0 for the user's own and 1 for those
// shared with the user; each favourite record says which it is by its own
// "Type".

#include "central_sim/Endpoints.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kUsersPath = "/OPCAL/Hornbeam/Platform/V0/Permission/Security/Users";
constexpr const char* kViewsPath = "/OPCAL/Hornbeam/Platform/V0/Views";
constexpr const char* kViewGroupsPath = "/OPCAL/Hornbeam/Platform/V0/ViewGroups";
constexpr const char* kFavoritesPath = "/OPCAL/Hornbeam/Platform/V1/LogicalResource/Favorites";

const ListShapeStruct kUserShape{"UsersRequest", "UserList", "User"};
const ListShapeStruct kViewShape{"ViewsRequest", "ViewList", "View", true, false};
const ListShapeStruct kViewGroupShape{"ViewGroupsRequest", "ViewGroupList", "ViewGroup", true, false};
const ListShapeStruct kFavoriteShape{"FavoritesRequest", "FavoritesList", "Favorites", true, false};

void Users(CCall& call) { WriteListPage(call, kUserShape, call.Model().List(UserViewRecordTypes::kUser)); }

void Views(CCall& call) { ServeVersionedList(call, kViewShape, {UserViewRecordTypes::kView}); }

void ViewGroups(CCall& call) { ServeVersionedList(call, kViewGroupShape, {UserViewRecordTypes::kViewGroup}); }

void Favorites(CCall& call) {
    const std::int64_t type = GetInt(call.Body(), "/FavoritesRequest/Type", -1);
    if (type != 0 && type != 1) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "Type must be 0 (own) or 1 (shared)");
        return;
    }
    ServeVersionedList(call, kFavoriteShape, {UserViewRecordTypes::kFavorite}, [type](const RecordEntryStruct& entry) {
        return GetInt(*entry.record, "Type", 0) == type;
    });
}

}  // namespace
}  // namespace details

void RegisterUserViewEndpoints(CRouter& router) {
    router.Add("GET", details::kUsersPath, &details::Users);
    router.Add("GET", details::kViewsPath, &details::Views);
    router.Add("GET", details::kViewGroupsPath, &details::ViewGroups);
    router.Add("GET", details::kFavoritesPath, &details::Favorites);
}

}  // namespace CentralSim
