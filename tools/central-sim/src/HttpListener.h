#pragma once
// The accepting socket of one site and its HTTP/1.1 connections (plain or
// TLS). Every connection runs on its own strand; the listener and its
// connections keep the site's service alive while they have work queued.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "SiteService.h"

namespace CentralSim {

struct ConnectionLimitsStruct {
    std::size_t maxBodyBytes = 0;
    std::size_t maxHeaderBytes = 0;
    std::chrono::milliseconds idleTimeout{30000};
};

class CHttpListener : public std::enable_shared_from_this<CHttpListener> {
public:
    // `tls` null: plain HTTP. The context must outlive the io_context's work.
    CHttpListener(boost::asio::io_context& ioc, boost::asio::ssl::context* tls, std::shared_ptr<CSiteService> service,
                  ConnectionLimitsStruct limits);

    // Binds and listens; false with a reason when the address cannot be used.
    bool Open(const std::string& address, std::uint16_t port, std::string* error);
    void StartAccepting();
    std::uint16_t Port() const { return port_; }
    const std::shared_ptr<CSiteService>& Service() const { return service_; }

private:
    void DoAccept();
    void OnAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& ioc_;
    boost::asio::ssl::context* tls_;
    std::shared_ptr<CSiteService> service_;
    const ConnectionLimitsStruct limits_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
    std::uint16_t port_ = 0;
};

}  // namespace CentralSim
