#pragma once
// A small blocking HTTP/1.1 client for the simulated server's tests: plain or
// TLS, keep-alive, a time-out per exchange, and raw byte exchanges for
// requests no well-behaved client would send.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <rapidjson/document.h>

namespace SimTest {

struct ResponseStruct {
    bool received = false;     // false: no HTTP answer (closed, reset, timed out)
    std::string error;         // why nothing was received
    unsigned status = 0;
    std::string body;
    bool keepAlive = false;
    rapidjson::Document json;  // the body parsed, null when it is not JSON

    int ErrorModule() const;
    int ErrorCode() const;
    // The value under "/ResponseStatus/Data/" + `path`, or null.
    const rapidjson::Value* Data(const std::string& path) const;
};

class CSimClient {
public:
    // `caFile` non-empty: TLS, trusting that certificate and checking that it
    // names `host` (an IP address).
    CSimClient(std::string host, std::uint16_t port, std::string caFile = {});
    ~CSimClient();
    CSimClient(const CSimClient&) = delete;
    CSimClient& operator=(const CSimClient&) = delete;

    // Sends one request on the open connection (opening one when needed).
    // The session token, when set, goes along as X-Session-Token.
    ResponseStruct Send(const std::string& method, const std::string& target, const std::string& body = {},
                        const std::map<std::string, std::string>& headers = {},
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // Logs in and keeps the token for later requests; false when refused.
    bool Login(const std::string& user, const std::string& password);
    void SetToken(std::string token) { token_ = std::move(token); }
    const std::string& Token() const { return token_; }

    // How many connections this client opened so far.
    int Connections() const { return connections_; }
    void Disconnect();

private:
    struct CImpl;
    std::unique_ptr<CImpl> impl_;
    std::string token_;
    int connections_ = 0;
};

// Writes `bytes` to a new connection and returns everything read until the
// server closes it or `timeout` passes.
std::string RawExchange(std::uint16_t port, const std::string& bytes,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

}  // namespace SimTest
