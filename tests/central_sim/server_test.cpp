// Login, session checks, routing, the request journal and the HTTP limits.

#include <thread>

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

using CentralSim::Paths::kAreas;
using CentralSim::Paths::kLogin;

// Sends real HTTP requests to a running simulated server and checks both the answer and what the
// server noted about the request. Tests take server_ from the fixture, send through a CSimClient
// or LoggedInClient(), then compare status and error code and often look into the journal or the
// session count. Logins are journalled like other requests, so a test that counts entries clears
// the journal first or includes the logins in its number. Tests that need other options stop the
// fixture's server and start another, or build a CServer of their own.
class ServerTest : public CSimServerTest {};

TEST_F(ServerTest, LoginGivesTokenUserPermissionsAndSessionKey) {
    CSimClient client("127.0.0.1", server_->Port());
    const ResponseStruct answer =
        client.Send("POST", kLogin, CBody().Str("/LoginRequest/UserName", kUser).Str("/LoginRequest/Password", kPassword).Text());
    ASSERT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.ErrorCode(), 0);
    const std::string token = CentralSim::GetString(answer.json, "/ResponseStatus/Data/Token");
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The fallback -1 differs from the expected 7, so an answer without a UserID fails here.
    EXPECT_EQ(CentralSim::GetInt(answer.json, "/ResponseStatus/Data/UserID", -1), 7);
    EXPECT_TRUE(CentralSim::JsonEquals(*answer.Data("PermissionItems"), R"(["10","12"])"));
    // 32 bytes in base64: 44 characters with one padding sign.
    const std::string key = CentralSim::GetString(answer.json, "/ResponseStatus/Data/EncryptKey");
    EXPECT_EQ(key.size(), 44u);
    EXPECT_EQ(key.back(), '=');

    // Every login makes a new session with its own token and key.
    CSimClient other("127.0.0.1", server_->Port());
    ASSERT_TRUE(other.Login(kUser, kPassword));
    EXPECT_NE(other.Token(), token);
    // Nothing has ended the first session, so the same user now holds two.
    EXPECT_EQ(server_->Sessions()->Count(), 2u);
}

TEST_F(ServerTest, JournalKeepsNoPasswordNorToken) {
    auto client = LoggedInClient();
    client->Send("GET", kAreas, AreaPageBody(1, 1));
    // Two entries are here by now, the login and the area request. The login was sent with the
    // password in its body, so the stored raw text has to be redacted as well as the parsed body
    // checked below.
    for (const CentralSim::JournalEntryStruct& entry : server_->Journal().Snapshot()) {
        EXPECT_EQ(entry.rawBody.find(kPassword), std::string::npos) << entry.path;
        EXPECT_EQ(entry.rawBody.find(client->Token()), std::string::npos) << entry.path;
    }
    const auto login = server_->Journal().ForPath(kLogin);
    ASSERT_EQ(login.size(), 1u);
    ASSERT_TRUE(login[0].body);
    EXPECT_EQ(CentralSim::GetString(*login[0].body, "/LoginRequest/UserName"), kUser);
    EXPECT_EQ(CentralSim::GetString(*login[0].body, "/LoginRequest/Password"), "<redacted>");
}

TEST_F(ServerTest, RefusedLoginsAre401With4001) {
    // Wrong password, unknown user, missing password, a number where a string belongs, and no body
    // at all. All five must get the same answer, so a caller cannot tell an unknown user from a
    // wrong password.
    const std::string cases[] = {
        CBody().Str("/LoginRequest/UserName", kUser).Str("/LoginRequest/Password", "wrong").Text(),
        CBody().Str("/LoginRequest/UserName", "nobody").Str("/LoginRequest/Password", kPassword).Text(),
        CBody().Str("/LoginRequest/UserName", kUser).Text(),
        CBody().Str("/LoginRequest/UserName", kUser).Int("/LoginRequest/Password", 5).Text(),
        "",
    };
    CSimClient client("127.0.0.1", server_->Port());
    for (const std::string& body : cases) {
        const ResponseStruct answer = client.Send("POST", kLogin, body);
        EXPECT_EQ(answer.status, 401u) << body;
        EXPECT_EQ(answer.ErrorModule(), 20) << body;
        EXPECT_EQ(answer.ErrorCode(), 4001) << body;
        EXPECT_EQ(answer.Data("Token"), nullptr) << body;
    }
    EXPECT_EQ(server_->Sessions()->Count(), 0u);
}

TEST_F(ServerTest, RequestsWithoutAValidTokenAre401With4002) {
    CSimClient client("127.0.0.1", server_->Port());
    // The list holds char pointers, so each turn builds its own string. The empty token is
    // journalled as no token, the 32 hex digits as a token that is present but not valid.
    for (const std::string token : {"", "0123456789abcdef0123456789abcdef"}) {
        client.SetToken(token);
        const ResponseStruct answer = client.Send("GET", kAreas, AreaPageBody(1, 10));
        EXPECT_EQ(answer.status, 401u);
        EXPECT_EQ(answer.ErrorModule(), 20);
        EXPECT_EQ(answer.ErrorCode(), 4002);
    }
    // Unknown paths are refused the same way: no path is revealed without a session.
    client.SetToken("");
    EXPECT_EQ(client.Send("GET", "/OPCAL/Hornbeam/Nothing").status, 401u);

    const auto journal = server_->Journal().Snapshot();
    // Two requests from the loop and one to the unknown path: refused requests are journalled too.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_FALSE(journal[0].hasToken);
    EXPECT_TRUE(journal[1].hasToken);
    EXPECT_FALSE(journal[1].tokenValid);
    EXPECT_EQ(journal[1].httpStatus, 401u);
}

TEST_F(ServerTest, UnknownPathOrMethodIs404WithEnvelope) {
    auto client = LoggedInClient();
    // An unknown resource, a known path with a method it does not serve, and a known path with one
    // segment too many.
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Nothing"},
             {"DELETE", kAreas},
             {"GET", std::string(kAreas) + "/1/extra"}}) {
        const ResponseStruct answer = client->Send(method, path);
        EXPECT_EQ(answer.status, 404u) << method << " " << path;
        EXPECT_EQ(answer.ErrorModule(), 20);
        EXPECT_EQ(answer.ErrorCode(), 4004);
        // A 404 leaves the connection usable, unlike the 413 for an oversized body.
        EXPECT_TRUE(answer.keepAlive);
    }
}

TEST_F(ServerTest, JournalRecordsHeadersAndTheBodyOfAGet) {
    auto client = LoggedInClient();
    // Drops the login's entry, so that the single entry expected below is the area request.
    server_->Journal().Clear();
    const std::string body = AreaPageBody(1, 5);
    const ResponseStruct answer = client->Send("GET", std::string(kAreas) + "?trace=1", body,
                                               {{"X-Site-Id", "0"},
                                                {"X-Module", "map.s"},
                                                {"X-Request-Pattern", "2"},
                                                {"X-Request-Timeout-Ms", "60000"},
                                                {"X-Body-Setter", "request_data"}});
    ASSERT_EQ(answer.status, 200u);
    EXPECT_EQ(IdsAt(answer, "AreaList/Area").size(), 5u);  // the GET body was read: its page size holds

    const auto journal = server_->Journal().Snapshot();
    ASSERT_EQ(journal.size(), 1u);
    const CentralSim::JournalEntryStruct& entry = journal[0];
    EXPECT_EQ(entry.method, "GET");
    // The path is stored without the query string, which only the target keeps.
    EXPECT_EQ(entry.path, kAreas);
    EXPECT_EQ(entry.target, std::string(kAreas) + "?trace=1");
    EXPECT_EQ(entry.siteIdHeader, "0");
    EXPECT_EQ(entry.module, "map.s");
    EXPECT_EQ(entry.pattern, "2");
    EXPECT_EQ(entry.timeoutMs, "60000");
    EXPECT_EQ(entry.bodySetter, "request_data");
    EXPECT_EQ(entry.contentType, "application/json");
    EXPECT_TRUE(entry.hasToken);
    EXPECT_TRUE(entry.tokenValid);
    EXPECT_EQ(entry.rawBody, body);
    ASSERT_TRUE(entry.body);
    EXPECT_TRUE(CentralSim::JsonEquals(*entry.body, body));
    EXPECT_EQ(entry.page, 1);
    EXPECT_EQ(entry.httpStatus, 200u);
    EXPECT_EQ(entry.listenerSiteId, 0u);

    // Headers a request leaves out stay absent in its entry.
    client->Send("GET", kAreas);
    const auto second = server_->Journal().Snapshot().back();
    EXPECT_FALSE(second.module.has_value());
    EXPECT_FALSE(second.bodySetter.has_value());
    EXPECT_FALSE(second.body);
    // The entry refers to the local snapshot, so the later request does not change it, and its
    // sequence can still be compared with the new one.
    EXPECT_GT(second.sequence, entry.sequence);
}

TEST_F(ServerTest, BodiesThatAreNotJsonObjectsAre400With4003) {
    auto client = LoggedInClient();
    // Balanced brackets, nested one level deeper than kMaxJsonDepth.
    std::string deep(CentralSim::kMaxJsonDepth + 1, '[');
    deep += std::string(CentralSim::kMaxJsonDepth + 1, ']');
    for (const std::string& body : {std::string("{\"AreasRequest\":"), std::string("[1,2]"), deep}) {
        const ResponseStruct answer = client->Send("GET", kAreas, body);
        EXPECT_EQ(answer.status, 400u);
        EXPECT_EQ(answer.ErrorCode(), 4003);
    }
    // The last body sent was the too deep one; its entry exists but has no parsed body.
    EXPECT_FALSE(server_->Journal().Snapshot().back().body);
}

TEST_F(ServerTest, KeepAliveServesManyRequestsOnOneConnection) {
    auto client = LoggedInClient();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(client->Send("GET", kAreas, AreaPageBody(i, 4)).status, 200u);
    }
    // The count is of connections, not requests: any answer that closed the connection would have
    // raised it above 1.
    EXPECT_EQ(client->Connections(), 1);
}

TEST_F(ServerTest, OversizedBodyIs413AndOversizedHeaderIs431) {
    // The limits are start options and a stopped server cannot be started again, so the fixture's
    // server is replaced by a new one with small limits.
    server_->Stop();
    CentralSim::ServerOptionsStruct options = SmallServerOptions();
    options.maxBodyBytes = 1024;
    options.maxHeaderBytes = 2048;
    StartServer(options);

    auto client = LoggedInClient();
    // The body is 4106 bytes, 4096 of padding and 10 of JSON around it, against a limit of 1024.
    const ResponseStruct big = client->Send("GET", kAreas, "{\"Pad\":\"" + std::string(4096, 'x') + "\"}");
    EXPECT_EQ(big.status, 413u);
    EXPECT_EQ(big.ErrorCode(), 4005);
    EXPECT_FALSE(big.keepAlive);

    // The request carries no token, so a 431 instead of a 401 also shows that the header limit is
    // applied before the session check.
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(4096, 'y') + "\r\n\r\n";
    const std::string raw = RawExchange(server_->Port(), request);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(raw.rfind("HTTP/1.1 431", 0), 0u) << raw.substr(0, 80);

    const std::string garbage = RawExchange(server_->Port(), "NOT HTTP AT ALL\r\n\r\n");
    EXPECT_EQ(garbage.rfind("HTTP/1.1 400", 0), 0u) << garbage.substr(0, 80);

    // The server still serves well-formed requests afterwards.
    EXPECT_EQ(LoggedInClient()->Send("GET", kAreas, AreaPageBody(1, 2)).status, 200u);
}

TEST_F(ServerTest, StartFailsCleanlyOnABusyPortAndStopIsFinal) {
    CentralSim::ServerOptionsStruct options = SmallServerOptions();
    // The fixture's server is listening on this port, so the second server cannot bind it. The
    // number is used again at the end, when nothing listens there any more.
    options.port = server_->Port();
    CentralSim::CServer second(options);
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find("bind"), std::string::npos) << error;

    EXPECT_FALSE(server_->Start(&error));  // already running
    server_->Stop();
    // A second Stop must do no harm.
    server_->Stop();
    EXPECT_FALSE(server_->Running());
    EXPECT_FALSE(server_->Start(&error));
    EXPECT_FALSE(CSimClient("127.0.0.1", options.port).Send("GET", kAreas).received);
}

TEST_F(ServerTest, BadOptionsAreRefusedAtStart) {
    struct CaseStruct {
        const char* what;
        void (*change)(CentralSim::ServerOptionsStruct&);
    };
    // Each case makes one change to a fresh copy of the working options, so a refused start can be
    // put down to that change.
    const CaseStruct cases[] = {
        {"no threads", [](CentralSim::ServerOptionsStruct& o) { o.ioThreads = 0; }},
        {"cert without key", [](CentralSim::ServerOptionsStruct& o) { o.certFile = "/nonexistent.pem"; }},
        {"missing cert", [](CentralSim::ServerOptionsStruct& o) { o.certFile = o.keyFile = "/nonexistent.pem"; }},
        {"duplicate users", [](CentralSim::ServerOptionsStruct& o) { o.users.push_back(o.users.front()); }},
        {"huge inventory", [](CentralSim::ServerOptionsStruct& o) { o.generator.areaFanOut = 10000; }},
        {"missing fixture", [](CentralSim::ServerOptionsStruct& o) { o.fixtureFile = "/nonexistent.json"; }},
        {"bad address", [](CentralSim::ServerOptionsStruct& o) { o.bindAddress = "not-an-address"; }},
    };
    for (const CaseStruct& c : cases) {
        CentralSim::ServerOptionsStruct options = SmallServerOptions();
        c.change(options);
        // Constructing with bad options is allowed; the error comes out of Start.
        CentralSim::CServer server(options);
        std::string error;
        EXPECT_FALSE(server.Start(&error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(server.Running()) << c.what;
    }
}

TEST_F(ServerTest, StopEndsIdleAndDelayedConnectionsAtOnce) {
    auto idle = LoggedInClient();
    ASSERT_EQ(idle->Send("GET", kAreas, AreaPageBody(1, 1)).status, 200u);

    CentralSim::FaultStruct slow;
    slow.kind = CentralSim::FaultKind::kDelay;
    slow.path = kAreas;
    // Far longer than the client's timeout of 10 seconds and the limit of 5 checked at the end, so
    // the delay cannot run out by itself during the test.
    slow.delayMs = 60000;
    server_->Faults().Add(slow);
    auto waiting = LoggedInClient();
    // Send blocks until it has an answer or gives up, so it runs in a thread of its own while this
    // one stops the server.
    std::thread caller([&] { waiting->Send("GET", kAreas, AreaPageBody(1, 1), {}, std::chrono::milliseconds(10000)); });
    // Two logins and two area requests make four entries. The delayed request is journalled before
    // it is answered, so once the fourth is there Stop meets a request that is being held back.
    ASSERT_TRUE(server_->Journal().WaitForSize(4, std::chrono::milliseconds(5000)));

    const auto started = std::chrono::steady_clock::now();
    server_->Stop();
    // Joined inside the measured time: had Stop left the held connection open, the caller would
    // wait out its 10 seconds and break the limit of 5.
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
}  // namespace SimTest
