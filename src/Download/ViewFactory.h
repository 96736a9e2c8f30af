#pragma once
// The factories of the user's views, view groups and favourites. These
// arrive as whole JSON texts, not as records: a full download (client
// version below 1: -1, or 0) stores the texts as the current data of the
// manager; a change download (1 or more) hands them to the handler another
// plug-in registered with the manager (view groups excepted: their request
// hands a change on itself, so the factory does not do it twice). Each is a
// class of one static function without state.

#include "Download/WebServiceComm/CmsFavoritesList.h"
#include "Download/WebServiceComm/CmsViewList.h"

namespace Inventory {

class CViewFactory {
public:
    // False for a null list, otherwise true.
    static bool CreateViewFromRawData(const CmsViewList* list, int clientVersion);
};

class CViewGroupFactory {
public:
    // False for a null list, otherwise true.
    static bool CreateViewGroupFromRawData(const CmsViewGroupList* list, int clientVersion);
};

class CFavoritesFactory {
public:
    // Both texts together. False for a null list (changing nothing),
    // otherwise true.
    static bool CreateFavoritesFromRawData(const CmsFavoritesList* list, int clientVersion);
};

}  // namespace Inventory
