#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the transport tests: plain or
// TLS, keep-alive, one thread per connection. It records every request with
// the connection it came on and answers through a per-test handler.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KeystoneNetTest {

struct ServerRequestStruct {
    std::string method;
    std::string target;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    int connection = 0;                          // 1 for the first connection

    bool HasHeader(const std::string& name) const { return headers.count(name) != 0; }
    // The header's value, "" when absent.
    std::string Header(const std::string& name) const;
};

struct ServerReplyStruct {
    int status = 200;
    std::string body = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{}}})";
    // Waits this long before answering (cut short when the server stops).
    std::chrono::milliseconds delay{0};
    // Sends the body chunked, without a Content-Length.
    bool chunked = false;
};

class CTestHttpServer {
public:
    using Handler = std::function<ServerReplyStruct(const ServerRequestStruct&)>;

    // With a certificate and key file the server speaks TLS only.
    explicit CTestHttpServer(Handler handler = {}, std::string certFile = {}, std::string keyFile = {});
    ~CTestHttpServer();
    CTestHttpServer(const CTestHttpServer&) = delete;
    CTestHttpServer& operator=(const CTestHttpServer&) = delete;

    // Listens on 127.0.0.1 at a free port; false when that failed.
    bool Start();
    void Stop();

    std::uint16_t Port() const;
    std::vector<ServerRequestStruct> Requests() const;
    int Connections() const;
    // Connections whose TLS handshake failed.
    int FailedHandshakes() const;

    // Replaces the handler (takes effect for the next request).
    void SetHandler(Handler handler);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
std::uint16_t ClosedPort();

}  // namespace KeystoneNetTest
