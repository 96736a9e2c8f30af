#include "TestHttpServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace KeystoneNetTest {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string ServerRequestStruct::Header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

struct CTestHttpServer::CImpl {
    CImpl(Handler h, std::string certFile, std::string keyFile)
        : handler(std::move(h)), cert(std::move(certFile)), key(std::move(keyFile)) {}

    void AcceptLoop();
    void Serve(int connection, tcp::socket socket);
    template <typename Stream>
    void ServeRequests(int connection, Stream& stream);
    ServerReplyStruct Answer(const ServerRequestStruct& request);
    // False when the server began to stop during the wait.
    bool Pause(std::chrono::milliseconds delay);

    Handler handler;
    const std::string cert;
    const std::string key;
    asio::io_context io;
    std::unique_ptr<asio::ssl::context> tls;
    tcp::acceptor acceptor{io};
    std::uint16_t port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopWake;
    std::vector<ServerRequestStruct> requests;
    std::set<int> openFds;
    std::vector<std::thread> threads;
    std::thread acceptThread;
    bool started = false;
    bool stopping = false;
    std::atomic<int> connections{0};
    std::atomic<int> failedHandshakes{0};
};

void CTestHttpServer::CImpl::AcceptLoop() {
    for (;;) {
        tcp::socket socket(io);
        boost::system::error_code error;
        acceptor.accept(socket, error);
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping || error) {
            return;
        }
        const int connection = ++connections;
        openFds.insert(socket.native_handle());
        threads.emplace_back([this, connection, s = std::move(socket)]() mutable { Serve(connection, std::move(s)); });
    }
}

void CTestHttpServer::CImpl::Serve(int connection, tcp::socket socket) {
    const int fd = socket.native_handle();
    if (tls) {
        asio::ssl::stream<tcp::socket&> stream(socket, *tls);
        boost::system::error_code error;
        stream.handshake(asio::ssl::stream_base::server, error);
        if (error) {
            ++failedHandshakes;
        } else {
            ServeRequests(connection, stream);
        }
    } else {
        ServeRequests(connection, socket);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        openFds.erase(fd);  // before the close, so that Stop never touches a reused descriptor
    }
    boost::system::error_code ignored;
    socket.close(ignored);
}

template <typename Stream>
void CTestHttpServer::CImpl::ServeRequests(int connection, Stream& stream) {
    beast::flat_buffer buffer;
    for (;;) {
        http::request<http::string_body> request;
        boost::system::error_code error;
        http::read(stream, buffer, request, error);
        if (error) {
            return;
        }
        ServerRequestStruct record;
        record.method = std::string(request.method_string());
        record.target = std::string(request.target());
        record.body = request.body();
        record.connection = connection;
        for (const auto& field : request) {
            record.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(record);
        }
        const ServerReplyStruct reply = Answer(record);
        if (reply.delay.count() > 0 && !Pause(reply.delay)) {
            return;
        }
        http::response<http::string_body> response{static_cast<http::status>(reply.status), request.version()};
        response.set(http::field::content_type, "application/json");
        response.keep_alive(request.keep_alive());
        response.body() = reply.body;
        if (reply.chunked) {
            response.chunked(true);
        } else {
            response.prepare_payload();
        }
        http::write(stream, response, error);
        if (error || !request.keep_alive()) {
            return;
        }
    }
}

ServerReplyStruct CTestHttpServer::CImpl::Answer(const ServerRequestStruct& request) {
    Handler current;
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = handler;
    }
    return current ? current(request) : ServerReplyStruct();
}

bool CTestHttpServer::CImpl::Pause(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(mutex);
    return !stopWake.wait_for(lock, delay, [this] { return stopping; });
}

CTestHttpServer::CTestHttpServer(Handler handler, std::string certFile, std::string keyFile)
    : m_impl(std::make_unique<CImpl>(std::move(handler), std::move(certFile), std::move(keyFile))) {}

CTestHttpServer::~CTestHttpServer() { Stop(); }

bool CTestHttpServer::Start() {
    CImpl& impl = *m_impl;
    boost::system::error_code error;
    if (!impl.cert.empty()) {
        impl.tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        impl.tls->use_certificate_chain_file(impl.cert, error);
        if (!error) {
            impl.tls->use_private_key_file(impl.key, asio::ssl::context::pem, error);
        }
        if (error) {
            return false;
        }
    }
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl.acceptor.open(endpoint.protocol(), error);
    if (!error) {
        impl.acceptor.bind(endpoint, error);
    }
    if (!error) {
        impl.acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        return false;
    }
    impl.port = impl.acceptor.local_endpoint().port();
    impl.started = true;
    impl.acceptThread = std::thread([&impl] { impl.AcceptLoop(); });
    return true;
}

void CTestHttpServer::Stop() {
    CImpl& impl = *m_impl;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        if (!impl.started || impl.stopping) {
            return;
        }
        impl.stopping = true;
        for (int fd : impl.openFds) {
            ::shutdown(fd, SHUT_RDWR);  // ends reads blocked on kept-alive connections
        }
    }
    impl.stopWake.notify_all();
    ::shutdown(impl.acceptor.native_handle(), SHUT_RDWR);  // ends the blocked accept
    impl.acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        threads.swap(impl.threads);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    boost::system::error_code ignored;
    impl.acceptor.close(ignored);
}

std::uint16_t CTestHttpServer::Port() const { return m_impl->port; }

std::vector<ServerRequestStruct> CTestHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests;
}

int CTestHttpServer::Connections() const { return m_impl->connections.load(); }

int CTestHttpServer::FailedHandshakes() const { return m_impl->failedHandshakes.load(); }

void CTestHttpServer::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->handler = std::move(handler);
}

std::uint16_t ClosedPort() {
    asio::io_context io;
    tcp::acceptor acceptor(io);
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol(), error);
    acceptor.bind(endpoint, error);
    const std::uint16_t port = error ? 1 : acceptor.local_endpoint().port();
    acceptor.close(error);
    return port;
}

}  // namespace KeystoneNetTest
