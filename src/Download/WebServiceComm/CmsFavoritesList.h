#pragma once
// The user's favourites, fetched as the server's two raw JSON texts: the
// user's own (Type 0) and those shared with the user (Type 1), for the
// favourites manager, which keeps them for the plug-ins that parse them.
//
// The texts pass through whole: an answer is stored as it came (an empty
// one, or one whose envelope reports an error, included), and the receiving
// plug-ins judge it. Only an exchange without an answer fails: error_code
// then holds the transport's error, the shared favourites are not asked for
// after a failed first exchange, and a text keeps what it held unless its
// answer arrived. A successful call leaves error_code as it was.

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {

class CmsFavoritesList {
public:
    static constexpr unsigned int kTimeoutMs = 30000;

    // Both texts changed since `version` (sent as it is, -1 included), from
    // the central server.
    static bool GetCmsFavoritesList(CmsFavoritesList& list, int version);

    std::string strMyFavoritesData;
    std::string strShareFavoritesData;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
