#include "SimClient.h"

#include <optional>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/x509v3.h>

#include "central_sim/Json.h"

namespace SimTest {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

// Runs the async operations started on `ioc` to completion; the streams'
// own expiry makes them finish in time.
void RunAll(net::io_context& ioc) {
    ioc.restart();
    ioc.run();
}

}  // namespace

int ResponseStruct::ErrorModule() const {
    return json.IsObject() ? static_cast<int>(CentralSim::GetInt(json, "/ResponseStatus/ErrorModule", -1)) : -1;
}

int ResponseStruct::ErrorCode() const {
    return json.IsObject() ? static_cast<int>(CentralSim::GetInt(json, "/ResponseStatus/ErrorCode", -1)) : -1;
}

const rapidjson::Value* ResponseStruct::Data(const std::string& path) const {
    return json.IsObject() ? CentralSim::FindPath(json, "/ResponseStatus/Data/" + path) : nullptr;
}

struct CSimClient::CImpl {
    CImpl(std::string h, std::uint16_t p, std::string ca) : host(std::move(h)), port(p), caFile(std::move(ca)) {}

    bool Connect(std::chrono::milliseconds timeout, std::string& error) {
        Close();
        beast::error_code ec;
        const tcp::endpoint endpoint(net::ip::make_address(host, ec), port);
        if (ec) {
            error = ec.message();
            return false;
        }
        if (caFile.empty()) {
            plain.emplace(ioc);
            plain->expires_after(timeout);
            plain->async_connect(endpoint, [&](beast::error_code e) { ec = e; });
            RunAll(ioc);
        } else {
            tlsContext.emplace(ssl::context::tls_client);
            tlsContext->load_verify_file(caFile, ec);
            if (ec) {
                error = "CA: " + ec.message();
                return false;
            }
            tlsContext->set_verify_mode(ssl::verify_peer);
            tls.emplace(ioc, *tlsContext);
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls->native_handle()), host.c_str());
            beast::get_lowest_layer(*tls).expires_after(timeout);
            beast::get_lowest_layer(*tls).async_connect(endpoint, [&](beast::error_code e) { ec = e; });
            RunAll(ioc);
            if (!ec) {
                tls->async_handshake(ssl::stream_base::client, [&](beast::error_code e) { ec = e; });
                RunAll(ioc);
            }
        }
        if (ec) {
            error = ec.message();
            Close();
            return false;
        }
        return true;
    }

    bool Open() const { return plain.has_value() || tls.has_value(); }

    void Close() {
        beast::error_code ec;
        if (plain) {
            plain->socket().close(ec);
            plain.reset();
        }
        if (tls) {
            beast::get_lowest_layer(*tls).socket().close(ec);
            tls.reset();
        }
        buffer.clear();
    }

    template <class Stream>
    beast::error_code Exchange(Stream& stream, http::request<http::string_body>& request,
                               http::response<http::string_body>& response, std::chrono::milliseconds timeout) {
        beast::error_code ec;
        beast::get_lowest_layer(stream).expires_after(timeout);
        http::async_write(stream, request, [&](beast::error_code e, std::size_t) { ec = e; });
        RunAll(ioc);
        if (ec) {
            return ec;
        }
        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        beast::get_lowest_layer(stream).expires_after(timeout);
        http::async_read(stream, buffer, parser, [&](beast::error_code e, std::size_t) { ec = e; });
        RunAll(ioc);
        if (!ec) {
            response = parser.release();
        }
        return ec;
    }

    const std::string host;
    const std::uint16_t port;
    const std::string caFile;
    net::io_context ioc;
    std::optional<ssl::context> tlsContext;
    std::optional<beast::tcp_stream> plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> tls;
    beast::flat_buffer buffer;
};

CSimClient::CSimClient(std::string host, std::uint16_t port, std::string caFile)
    : impl_(std::make_unique<CImpl>(std::move(host), port, std::move(caFile))) {}

CSimClient::~CSimClient() {
    impl_->Close();
}

void CSimClient::Disconnect() {
    impl_->Close();
}

ResponseStruct CSimClient::Send(const std::string& method, const std::string& target, const std::string& body,
                                const std::map<std::string, std::string>& headers, std::chrono::milliseconds timeout) {
    ResponseStruct result;
    if (!impl_->Open()) {
        if (!impl_->Connect(timeout, result.error)) {
            return result;
        }
        ++connections_;
    }
    http::request<http::string_body> request;
    request.method_string(method);
    request.target(target);
    request.version(11);
    request.set(http::field::host, impl_->host);
    request.keep_alive(true);
    if (!token_.empty()) {
        request.set("X-Session-Token", token_);
    }
    if (!body.empty()) {
        request.set(http::field::content_type, "application/json");
    }
    for (const auto& [name, value] : headers) {
        request.set(name, value);
    }
    request.body() = body;
    request.prepare_payload();

    http::response<http::string_body> response;
    const beast::error_code ec = impl_->plain ? impl_->Exchange(*impl_->plain, request, response, timeout)
                                              : impl_->Exchange(*impl_->tls, request, response, timeout);
    if (ec) {
        result.error = ec.message();
        impl_->Close();
        return result;
    }
    result.received = true;
    result.status = response.result_int();
    result.body = response.body();
    result.keepAlive = response.keep_alive();
    if (!CentralSim::ParseJson(result.body, result.json)) {
        result.json.SetNull();
    }
    if (!result.keepAlive) {
        impl_->Close();
    }
    return result;
}

bool CSimClient::Login(const std::string& user, const std::string& password) {
    rapidjson::Document body(rapidjson::kObjectType);
    CentralSim::SetString(body, "/LoginRequest/UserName", user, body.GetAllocator());
    CentralSim::SetString(body, "/LoginRequest/Password", password, body.GetAllocator());
    token_.clear();
    const ResponseStruct response = Send("POST", "/OPCAL/Hornbeam/StandIn/V0/Login", CentralSim::ToJsonText(body));
    const rapidjson::Value* token = response.Data("Token");
    if (response.status != 200 || !token || !token->IsString()) {
        return false;
    }
    token_ = token->GetString();
    return true;
}

std::string RawExchange(std::uint16_t port, const std::string& bytes, std::chrono::milliseconds timeout) {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    beast::error_code ec;
    stream.expires_after(timeout);
    stream.async_connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), [&](beast::error_code e) { ec = e; });
    RunAll(ioc);
    if (ec) {
        return {};
    }
    net::async_write(stream, net::buffer(bytes), [&](beast::error_code e, std::size_t) { ec = e; });
    RunAll(ioc);
    std::string received;
    char chunk[4096];
    while (true) {
        std::size_t read = 0;
        stream.async_read_some(net::buffer(chunk), [&](beast::error_code e, std::size_t n) {
            ec = e;
            read = n;
        });
        RunAll(ioc);
        received.append(chunk, read);
        if (ec) {
            break;
        }
    }
    return received;
}

}  // namespace SimTest
