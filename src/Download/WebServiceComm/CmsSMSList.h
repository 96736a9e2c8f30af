#pragma once
// The stream-media servers: the paged list (100 a page) of the stream-media
// download, and one server by id from the central server or a remote site.
//
// Both run synchronously on the caller's thread and fail with the
// transport's error, or with the server's envelope (sub-system 1). An empty
// answer fails the first page and the single request; on a later page it
// ends the list with true, the list marked incomplete (see
// WebServicePaging.h, which also bounds the paging).
//
// A server's address is its LAN pair for "NetworkLocation" 0 and its WAN
// pair for any other value (also when the key is missing).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Physical/Servers/StreamMediaServerStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

// One stream-media server of the answer, with its change operation.
struct CmsStreamServer : StreamMediaServerStruct {
    std::int32_t method = 0;
};

class CmsSMSList {
public:
    static constexpr int kPageSize = 100;
    static constexpr unsigned int kTimeoutMs = 60000;

    // The servers changed since `version` (-1: all), from the central server.
    static bool GetCmsSMSList(CmsSMSList& list, int version);

    // Server `id` of `site` (0: the central server) into `server`; its
    // workstation id stays 0, for the caller to set.
    static bool GetCmsSMSByID(StreamMediaServerStruct& server, Wren::Base::Error::ErrorCode& error, int id, int site);

    std::vector<CmsStreamServer> sms_list;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// One page: reads the envelope into list.error_code (false when it is not a
// success), sets `totalNum` from "TotalNum" (-1 when missing) and appends
// the page's servers.
bool ParseRawStreamServerData(CmsSMSList& list, int& totalNum, const std::string& raw);

// Fills `record` from the server under `prefix` (its path ending in "/").
void SMSXmlToStruct(CmsStreamServer& record, const std::string& prefix,
                    std::shared_ptr<Wirelink::CRapidJsonProto> json);

}  // namespace details
}  // namespace Inventory
