// A server that closes the connection half way through its answer: the
// synchronisation fails with the transport's error, in bounded time, and
// nothing held is lost; once the server answers whole again the changes
// arrive.

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <string>
#include <thread>

#include "HostileFixture.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/NetTransport.h"

namespace HostileTest {
namespace {

namespace net = boost::asio;
using net::ip::tcp;

// Answers every request with headers announcing a body far longer than the
// few bytes it sends before it closes the connection.
class CCuttingServer {
public:
    // Port 0 lets the system pick a free port. The acceptor is already listening when the
    // constructor returns, so Port() is valid and clients can connect before the thread reaches
    // accept().
    CCuttingServer() : m_acceptor(m_io, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0)) {
        m_thread = std::thread([this] { Serve(); });
    }
    ~CCuttingServer() {
        // The flag must be set before the connection that wakes the blocking accept(). In the
        // other order Serve() could take that connection for a request and wait for headers that
        // never come, while join() waits for Serve() and keeps the socket open.
        m_stop = true;
        boost::system::error_code ignored;
        tcp::socket wake(m_io);
        wake.connect(m_acceptor.local_endpoint(), ignored);
        m_thread.join();
    }
    int Port() const { return m_acceptor.local_endpoint().port(); }
    int Answered() const { return m_answered; }

private:
    void Serve() {
        while (!m_stop) {
            tcp::socket socket(m_io);
            boost::system::error_code ec;
            m_acceptor.accept(socket, ec);
            if (ec || m_stop) {
                continue;
            }
            net::streambuf request;
            net::read_until(socket, request, "\r\n\r\n", ec);
            // The status and the JSON so far report success, and fewer than a hundred of the 65536
            // announced bytes follow. Only the missing rest tells the client that something went
            // wrong.
            const std::string head =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 65536\r\n\r\n";
            const std::string part = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"AreaList":{"Area":[{"ID":)";
            net::write(socket, net::buffer(head + part), ec);
            ++m_answered;
            socket.shutdown(tcp::socket::shutdown_both, ec);
            socket.close(ec);
        }
    }

    net::io_context m_io;
    tcp::acceptor m_acceptor;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};

class CutAnswerTest : public HostileAnswerFixture {};

TEST_F(CutAnswerTest, AnAnswerCutShortFailsTheSynchronisationAndLosesNothing) {
    const auto before = Held();
    rapidjson::Document patch;
    ASSERT_TRUE(CentralSim::ParseJson(R"({"Name":"renamed while cut"})", patch));
    // Renaming a camera on the server alone gives the synchronisation a real change to fetch,
    // which the last check needs to find.
    ASSERT_TRUE(Model().Modify(Types::kCamera, Model().List(Types::kCamera).front().id, patch));

    Keystone::CSiteRouting& routing = Keystone::CNetCommManager::Instance().GetSiteRouting();
    Keystone::SiteEndpointStruct central;
    ASSERT_TRUE(routing.Lookup(0, central));
    {
        CCuttingServer cutting;
        // Copying the real endpoint keeps its other fields; only scheme, host and port are
        // redirected.
        Keystone::SiteEndpointStruct cut = central;
        cut.scheme = "http";
        cut.host = "127.0.0.1";
        cut.port = cutting.Port();
        ASSERT_TRUE(routing.SetConfiguredRoute(0, cut));

        ErrorCode error;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(Synchronise(error));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << "no hang";
        EXPECT_GT(cutting.Answered(), 0);
        // The error must come from the transport, not from an error code in the answer, whose
        // visible part says 0.
        EXPECT_EQ(error.GetSubSystemErrorCode(), Keystone::TransportError::kSubSystem) << error.ToString();
        EXPECT_NE(error.GetSubError(), 0) << error.ToString();
        // Pending notifications are run first, so that any change they make to the held records is
        // seen by the comparison. The renamed camera may have its old or its new name; any other
        // difference fails.
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(NothingLostOrCorrupted(before));
        // The real route goes back before the block destroys the cutting server; otherwise the
        // second synchronisation would go to a closed port.
        ASSERT_TRUE(routing.SetConfiguredRoute(0, central));
    }

    ErrorCode error;
    EXPECT_TRUE(Synchronise(error)) << error.ToString();
    // Full equality, unlike the check above, requires the new camera name to have arrived.
    EXPECT_TRUE(HeldEqualsServer());
}

}  // namespace
}  // namespace HostileTest
