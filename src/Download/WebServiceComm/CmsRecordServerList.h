#pragma once
// The storage (recording) servers of the central site, in one answer, for
// the record-server download. The request runs synchronously on the
// caller's thread and fails with the transport's error, after an empty
// answer, or with the server's envelope (sub-system 1).
//
// Each server names its kind by "Type", which also picks the block its
// login lies in: 1 "CVRInfo", 4 "CloudStorageInfo", 5 "PCNVRStorageInfo",
// 6 "NVRStorageInfo", 7 "SACStorageInfo"; 10 (an NVR sub-system) gives only
// a LAN address and abilities; other types no login at all. The WAN pair is
// used when the client sits outside ("ClientNetworkLocation" 1) and the
// block allows WAN access. The password arrives enciphered and is kept
// deciphered (empty when it does not decipher); it is never logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/StorageServerStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

// One storage server of the answer: its description, abilities and change
// operation ("Method").
struct CmsStorageServer : StorageServerStruct {
    std::vector<std::int32_t> ability;
    std::int32_t method = 0;
};

class CmsRecordServerList {
public:
    static constexpr unsigned int kTimeoutMs = 60000;

    // The servers changed since `version` (-1: all), from the central server.
    static bool GetCmsRecordServerList(CmsRecordServerList& list, int version);

    std::vector<CmsStorageServer> record_server_list;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Reads the envelope into list.error_code (false when it is not a success)
// and appends the answer's servers.
bool ParseRawRecordServerData(CmsRecordServerList& list, const std::string& raw);

// Fills `record` from server `index` (from 1) of the answer.
void RecordServerXmlToStruct(CmsStorageServer& record, std::shared_ptr<Wirelink::CRapidJsonProto> doc, int index);

}  // namespace details
}  // namespace Inventory
