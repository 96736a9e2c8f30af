#pragma once
// The intelligent (analytics) servers, in one answer, for the
// intelligent-server download. The request runs synchronously on the
// caller's thread and fails with the transport's error, after an empty
// answer, or with the server's envelope (sub-system 1). The password
// arrives enciphered and is kept deciphered (empty when it does not
// decipher); it is never logged, and the record wipes it when it goes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

// One intelligent server of the answer.
struct CmsIntelligentServer {
    ID id = INVALID_ID;
    std::string guid;
    std::string name;
    // 1 for the server kinds 1 and 2, 2 for every other; the kind itself is
    // the sub type, as the server sends it.
    std::int32_t server_type = 2;
    std::int32_t server_sub_type = -1;
    bool online = false;
    std::string address;
    std::uint16_t port = 0;
    bool using_wan_address = false;  // log in through the WAN pair
    std::string wan_address;
    std::uint16_t wan_port = 0;
    std::string user_name;
    std::string password;  // decrypted: never log it
    std::int32_t method = 0;

    CmsIntelligentServer() = default;
    CmsIntelligentServer(const CmsIntelligentServer&) = default;
    CmsIntelligentServer(CmsIntelligentServer&&) = default;
    CmsIntelligentServer& operator=(const CmsIntelligentServer&) = default;
    CmsIntelligentServer& operator=(CmsIntelligentServer&&) = default;
    ~CmsIntelligentServer();
};

class CmsIntelligentServerList {
public:
    static constexpr unsigned int kTimeoutMs = 60000;

    // The servers changed since `version` from the central server; a
    // negative version asks for all of them with an empty body.
    static bool GetCmsIntelligentServerList(CmsIntelligentServerList& list, int version);

    std::vector<CmsIntelligentServer> intelligent_server_list;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Reads the envelope into list.error_code (false when it is not a success)
// and appends the answer's servers.
bool ParseIntelligentServerData(CmsIntelligentServerList& list, const std::string& raw);

// Fills `record` from the server under `prefix` (its path ending in "/";
// `index` is the server's position, already part of the prefix).
void IntelligentServerXmlToStruct(CmsIntelligentServer& record, const std::string& prefix,
                                  std::shared_ptr<Wirelink::CRapidJsonProto> doc, int index);

}  // namespace details
}  // namespace Inventory
