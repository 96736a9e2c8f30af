#pragma once
// The audit-system servers, 300 a page, for the audit-server download. The
// request runs synchronously on the caller's thread; it fails with the
// transport's error, after an empty answer (also on a later page), with the
// server's envelope (sub-system 1), or with the own error kIncompleteAnswer
// when a page comes short of the announced total (the servers of the pages
// before stay in the list). The password arrives enciphered and is kept
// deciphered (empty when it does not decipher); it is never logged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Physical/Servers/AuditSystemServerStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

// One audit server of the answer, with its change operation ("Method").
struct CmsAuditSystemServer {
    std::int32_t method = 0;
    AuditSystemServerStruct audit_server;
    Wren::Base::Error::ErrorCode error_code;
};

class CmsAuditSystemServerList {
public:
    static constexpr int kPageSize = 300;
    static constexpr unsigned int kTimeoutMs = 60000;

    // The servers changed since `version` (-1: all), from the central
    // server; the list gathers the servers of every page.
    static bool GetCmsAuditSystemServerList(CmsAuditSystemServerList& list, int version);

    std::vector<CmsAuditSystemServer> audit_server_list;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// One page: reads the envelope into list.error_code (false when it is not a
// success), sets `total` from "TotalNum" (-1 when missing) and appends the
// page's servers.
bool ParseRawAuditSystemServerListData(int& total, CmsAuditSystemServerList& list, const std::string& raw);

// Fills `record` from the server under `prefix` (its path ending in "/");
// false only for a null document.
bool ParseRawAuditSystemServerData(CmsAuditSystemServer& record, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                                   const std::string& prefix);

}  // namespace details
}  // namespace Inventory
