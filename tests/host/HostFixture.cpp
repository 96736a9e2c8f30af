#include "HostFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "central_sim/Sessions.h"

namespace HostTest {
namespace {

std::string RandomSecret() {
    unsigned char bytes[16];
    EXPECT_TRUE(CentralSim::RandomBytes(bytes, sizeof bytes));
    return CentralSim::HexText(bytes, sizeof bytes);
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
}

}  // namespace

void HostFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "host-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_password = RandomSecret();
    m_wrongPassword = RandomSecret();
    WriteFile(Path("password"), m_password + "\n", 0600);
    WriteFile(Path("wrong-password"), m_wrongPassword + "\n", 0600);
    WriteFile(Path("log4cxx.properties"),
              "log4j.rootLogger=INFO, file\n"
              "log4j.appender.file=org.apache.log4j.FileAppender\n"
              "log4j.appender.file.File=" + Path("host.log") + "\n"
              "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
              "log4j.appender.file.layout.ConversionPattern=%c %p %m%n\n",
              0600);

    CentralSim::ServerOptionsStruct options;
    options.users = {{kUser, m_password, 7, {"10"}}};
    options.generator.remoteSites = 1;
    options.generator.areaDepth = 2;
    options.generator.areaFanOut = 2;
    m_server = std::make_unique<CentralSim::CServer>(options);
    std::string error;
    ASSERT_TRUE(m_server->Start(&error)) << error;
}

void HostFixture::TearDown() {
    if (m_server) {
        m_server->Stop();
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string HostFixture::ServerUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_server->Port());
}

std::string HostFixture::ReadLog() const {
    std::ifstream in(Path("host.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

HostRunStruct HostFixture::Run(const std::vector<std::string>& arguments) const {
    return RunHostProgram(arguments, {"TMPDIR=" + m_folder, "XDG_DATA_HOME=" + m_folder});
}

std::vector<std::string> HostFixture::ServerArguments(const std::string& passwordFile) const {
    return {"--server", ServerUrl(), "--user", kUser, "--password-file", passwordFile,
            "--log-config", Path("log4cxx.properties"), "--data-dir", m_folder, "--timeout-ms", "5000"};
}

std::vector<std::string> HostFixture::ServerArgumentsWithDefaultLog(const std::string& passwordFile) const {
    return {"--server", ServerUrl(), "--user", kUser, "--password-file", passwordFile,
            "--data-dir", m_folder, "--timeout-ms", "5000"};
}

int UnusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "no loopback port";
    }
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace HostTest
