#pragma once
// CNetCommManager: the business library's synchronous request sender.
//
//   auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
//   auto send = std::make_shared<Wirelink::CClientSendInfo>();
//   send->SetVal_Method("GET");
//   send->SetVal_URL("/OPCAL/Hornbeam/Platform/V0/RSM/Sites");
//   send->SetVal_Request_Data(body);
//   if (!Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, 0)) {
//       // recv->GetVal_Error_code(): (2, 20, 3001..3006 or 3009), see NetTransport.h
//   }
//
// ClientSynSend sends on the calling thread and returns when the answer is
// in. Site 0 is the central server; another id is the remote site of that id
// (see CSiteRouting). True: an answer arrived that the caller is to read: its
// HTTP status is a success (2xx), or 401 (the login exchange reads it), or
// its body is the server's envelope of a refusal (an "ErrorCode" other than
// 0) which the caller reports as the server's error. The receive record holds
// the body (possibly empty) and status, and its error is cleared. False: no
// answer, or an answer of any other status (a 500 with a normal-looking body,
// a proxy's error page): the receive record's error says why, and its body
// stays readable.
//
// The request travels through the installed transport: by default the HTTP
// transport built from the configuration of the last Configure call; tests
// install their own. Every exchange is logged on "CommLayer" with method,
// path, site, outcome and duration only: never a body, token or password.
//
// Thread safe: any number of threads may send at once, and the transport or
// configuration may be replaced meanwhile (requests already under way finish
// on the transport they started with).

#include <memory>
#include <mutex>

#include "Keystone/KeystoneConfig.h"
#include "Keystone/NetTransport.h"
#include "Keystone/SiteRouting.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CNetCommManager : public Wren::Base::CSingleton<CNetCommManager> {
public:
    bool ClientSynSend(std::shared_ptr<Wirelink::CClientRecvInfo> const& recv,
                       std::shared_ptr<Wirelink::CClientSendInfo> const& send, unsigned int site);

    // Applies a configuration: the default time-out, site 0 and the
    // configured remote routes (replacing every configured entry; downloaded
    // entries are dropped too, since they belong to the previous session),
    // and a new HTTP transport with the TLS and size settings.
    void Configure(const CKeystoneConfig& config);

    // The routing table the HTTP transport uses; the library adds the sites
    // it downloads here (AddDownloadedRoute).
    CSiteRouting& GetSiteRouting() { return m_routing; }

    // Puts `transport` in front of the HTTP transport; null goes back to the
    // HTTP one. Returns the transport installed before (null for none).
    std::shared_ptr<INetTransport> InstallTransport(std::shared_ptr<INetTransport> transport);

    unsigned int GetDefaultTimeoutMs() const;

private:
    friend class Wren::Base::CSingleton<CNetCommManager>;
    CNetCommManager();
    virtual ~CNetCommManager() = default;

    std::shared_ptr<INetTransport> ActiveTransport() const;

    CSiteRouting m_routing;
    mutable std::mutex m_mutex;
    std::shared_ptr<INetTransport> m_installed;  // tests
    std::shared_ptr<INetTransport> m_http;
    unsigned int m_defaultTimeoutMs = CKeystoneConfig::kDefaultTimeoutMs;
};

}  // namespace Keystone
