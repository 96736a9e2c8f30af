#include "HttpListener.h"

#include <array>
#include <optional>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "central_sim/Envelope.h"

namespace CentralSim {
namespace details {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

constexpr std::chrono::seconds kHandshakeTimeout{10};
constexpr std::chrono::seconds kCloseTimeout{2};
constexpr std::chrono::milliseconds kAcceptRetry{50};
constexpr std::size_t kMaxDrainBytes = 64 * 1024 * 1024;

bool IsMalformedRequest(const beast::error_code& ec) {
    return ec.category() == beast::http::make_error_code(http::error::bad_version).category() &&
           ec != http::error::partial_message && ec != http::error::end_of_stream;
}

// The HTTP exchange shared by plain and TLS connections. Derived supplies
// Stream(), Close() (orderly end), Abort() (drop without an answer) and
// DrainAndClose() (end after a refused body, reading what the peer still sends
// so that it sees the answer rather than a reset).
template <class Derived>
class CConnection {
public:
    CConnection(std::shared_ptr<CSiteService> service, ConnectionLimitsStruct limits, const net::any_io_executor& executor)
        : service_(std::move(service)), limits_(limits), delay_(executor) {}

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }

    void DoRead() {
        parser_.emplace();
        parser_->body_limit(limits_.maxBodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(limits_.maxHeaderBytes, UINT32_MAX)));
        beast::get_lowest_layer(Self().Stream()).expires_after(limits_.idleTimeout);
        http::async_read(Self().Stream(), buffer_, *parser_,
                         beast::bind_front_handler(&CConnection::OnRead, Self().shared_from_this()));
    }

private:
    void OnRead(beast::error_code ec, std::size_t) {
        if (ec == http::error::end_of_stream) {
            Self().Close();
        } else if (ec == http::error::body_limit) {
            drain_ = true;
            Answer(service_->Reject(parser_->get(), 413, ErrorValues::kTooLarge, "request body too large"));
        } else if (ec == http::error::header_limit) {
            Answer(service_->Reject(parser_->get(), 431, ErrorValues::kTooLarge, "request header too large"));
        } else if (ec && IsMalformedRequest(ec)) {
            Answer(service_->Reject(parser_->get(), 400, ErrorValues::kBadRequest, "malformed HTTP request"));
        } else if (!ec) {
            Answer(service_->Process(parser_->get()));
        }
        // Any other error (time-out, reset) ends the connection: it closes
        // when the last handler lets go of it.
    }

    void Answer(HttpOutcomeStruct outcome) {
        outcome_ = std::move(outcome);
        if (outcome_.delayMs > 0) {
            delay_.expires_after(std::chrono::milliseconds(outcome_.delayMs));
            delay_.async_wait(beast::bind_front_handler(&CConnection::OnDelay, Self().shared_from_this()));
            return;
        }
        Respond();
    }

    void OnDelay(beast::error_code ec) {
        if (!ec) {
            Respond();
        }
    }

    void Respond() {
        if (outcome_.refuse) {
            Self().Abort();
            return;
        }
        response_ = {};
        response_.version(11);
        response_.result(outcome_.status);
        response_.set(http::field::server, "central-sim");
        response_.set(http::field::content_type, "application/json");
        response_.keep_alive(outcome_.keepAlive);
        response_.body() = std::move(outcome_.body);
        response_.prepare_payload();
        beast::get_lowest_layer(Self().Stream()).expires_after(limits_.idleTimeout);
        http::async_write(Self().Stream(), response_,
                          beast::bind_front_handler(&CConnection::OnWrite, Self().shared_from_this()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        if (ec) {
            return;
        }
        if (!outcome_.keepAlive) {
            if (drain_) {
                Self().DrainAndClose();
            } else {
                Self().Close();
            }
            return;
        }
        DoRead();
    }

    std::shared_ptr<CSiteService> service_;
    const ConnectionLimitsStruct limits_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    HttpOutcomeStruct outcome_;
    net::steady_timer delay_;
    bool drain_ = false;
};

class CPlainConnection : public CConnection<CPlainConnection>, public std::enable_shared_from_this<CPlainConnection> {
public:
    CPlainConnection(tcp::socket&& socket, std::shared_ptr<CSiteService> service, ConnectionLimitsStruct limits)
        : CConnection(std::move(service), limits, socket.get_executor()), stream_(std::move(socket)) {}

    void Run() {
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&CPlainConnection::DoRead, shared_from_this()));
    }

    beast::tcp_stream& Stream() { return stream_; }

    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    void Abort() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.socket().close(ec);
    }

    void DrainAndClose() {
        Close();
        ReadAndDiscard();
    }

private:
    void ReadAndDiscard() {
        stream_.expires_after(kCloseTimeout);
        stream_.async_read_some(net::buffer(discard_),
                                beast::bind_front_handler(&CPlainConnection::OnDiscard, shared_from_this()));
    }

    void OnDiscard(beast::error_code ec, std::size_t read) {
        drained_ += read;
        if (!ec && drained_ <= kMaxDrainBytes) {
            ReadAndDiscard();
        }
    }

    beast::tcp_stream stream_;
    std::array<char, 16384> discard_{};
    std::size_t drained_ = 0;
};

class CTlsConnection : public CConnection<CTlsConnection>, public std::enable_shared_from_this<CTlsConnection> {
public:
    CTlsConnection(tcp::socket&& socket, ssl::context& context, std::shared_ptr<CSiteService> service,
                   ConnectionLimitsStruct limits)
        : CConnection(std::move(service), limits, socket.get_executor()), stream_(std::move(socket), context) {}

    void Run() {
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&CTlsConnection::Handshake, shared_from_this()));
    }

    beast::ssl_stream<beast::tcp_stream>& Stream() { return stream_; }

    void Close() {
        beast::get_lowest_layer(stream_).expires_after(kCloseTimeout);
        stream_.async_shutdown(beast::bind_front_handler(&CTlsConnection::OnShutdown, shared_from_this()));
    }

    void Abort() {
        beast::error_code ec;
        beast::get_lowest_layer(stream_).socket().close(ec);
    }

    void DrainAndClose() { Close(); }

private:
    void Handshake() {
        beast::get_lowest_layer(stream_).expires_after(kHandshakeTimeout);
        stream_.async_handshake(ssl::stream_base::server,
                                beast::bind_front_handler(&CTlsConnection::OnHandshake, shared_from_this()));
    }

    void OnHandshake(beast::error_code ec) {
        if (!ec) {
            DoRead();
        }
    }

    void OnShutdown(beast::error_code) {}

    beast::ssl_stream<beast::tcp_stream> stream_;
};

}  // namespace
}  // namespace details

CHttpListener::CHttpListener(boost::asio::io_context& ioc, boost::asio::ssl::context* tls,
                             std::shared_ptr<CSiteService> service, ConnectionLimitsStruct limits)
    : ioc_(ioc),
      tls_(tls),
      service_(std::move(service)),
      limits_(limits),
      acceptor_(boost::asio::make_strand(ioc)),
      retry_(acceptor_.get_executor()) {}

bool CHttpListener::Open(const std::string& address, std::uint16_t port, std::string* error) {
    namespace net = boost::asio;
    boost::system::error_code ec;
    const auto fail = [&](const char* step) {
        if (error) {
            *error = std::string(step) + " " + address + ":" + std::to_string(port) + ": " + ec.message();
        }
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        return false;
    };
    const net::ip::address ip = net::ip::make_address(address, ec);
    if (ec) {
        return fail("bad address");
    }
    const net::ip::tcp::endpoint endpoint(ip, port);
    if (acceptor_.open(endpoint.protocol(), ec); ec) {
        return fail("cannot open");
    }
    if (acceptor_.set_option(net::socket_base::reuse_address(true), ec); ec) {
        return fail("cannot set options on");
    }
    if (acceptor_.bind(endpoint, ec); ec) {
        return fail("cannot bind");
    }
    if (acceptor_.listen(net::socket_base::max_listen_connections, ec); ec) {
        return fail("cannot listen on");
    }
    port_ = acceptor_.local_endpoint(ec).port();
    if (ec) {
        return fail("cannot read the port of");
    }
    return true;
}

void CHttpListener::StartAccepting() {
    boost::asio::dispatch(acceptor_.get_executor(),
                          boost::beast::bind_front_handler(&CHttpListener::DoAccept, shared_from_this()));
}

void CHttpListener::DoAccept() {
    acceptor_.async_accept(boost::asio::make_strand(ioc_),
                           boost::beast::bind_front_handler(&CHttpListener::OnAccept, shared_from_this()));
}

void CHttpListener::OnAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
    if (ec == boost::asio::error::operation_aborted || !acceptor_.is_open()) {
        return;
    }
    if (ec) {
        // Out of descriptors, say: try again shortly rather than spin.
        retry_.expires_after(details::kAcceptRetry);
        retry_.async_wait([self = shared_from_this()](boost::system::error_code waited) {
            if (!waited) {
                self->DoAccept();
            }
        });
        return;
    }
    if (tls_) {
        std::make_shared<details::CTlsConnection>(std::move(socket), *tls_, service_, limits_)->Run();
    } else {
        std::make_shared<details::CPlainConnection>(std::move(socket), service_, limits_)->Run();
    }
    DoAccept();
}

}  // namespace CentralSim
