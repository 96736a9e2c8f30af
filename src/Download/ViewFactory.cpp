#include "Download/ViewFactory.h"

#include "Resource/Entity/Favorites/FavoritesMgr.h"
#include "Resource/ViewGroupManager.h"

namespace Inventory {
namespace details {
namespace {

// Below 1 (a full download, -1, or version 0) the texts replace the held
// ones; from 1 on they are changes for the plug-in that registered for them.
bool IsFullTextDownload(int clientVersion) { return clientVersion < 1; }

}  // namespace
}  // namespace details

bool CViewFactory::CreateViewFromRawData(const CmsViewList* list, int clientVersion) {
    if (list == nullptr) {
        return false;
    }
    if (details::IsFullTextDownload(clientVersion)) {
        CViewGroupManager::Instance().AddViewsData(list->strRawData);
    } else {
        CViewGroupManager::Instance().UpdateViewsData(list->strRawData);
    }
    return true;
}

bool CViewGroupFactory::CreateViewGroupFromRawData(const CmsViewGroupList* list, int clientVersion) {
    if (list == nullptr) {
        return false;
    }
    // A change (version 1 or more) was handed to the registered handler by
    // the view-group request itself, as it arrived: handing it on again here
    // would deliver one change twice.
    if (details::IsFullTextDownload(clientVersion)) {
        CViewGroupManager::Instance().AddViewGroupsData(list->strRawData);
    }
    return true;
}

bool CFavoritesFactory::CreateFavoritesFromRawData(const CmsFavoritesList* list, int clientVersion) {
    if (list == nullptr) {
        return false;
    }
    if (details::IsFullTextDownload(clientVersion)) {
        CFavoritesMgr::Instance().AddFavoritesData(list->strMyFavoritesData, list->strShareFavoritesData);
    } else {
        CFavoritesMgr::Instance().UpdateFavoritesData(list->strMyFavoritesData, list->strShareFavoritesData);
    }
    return true;
}

}  // namespace Inventory
