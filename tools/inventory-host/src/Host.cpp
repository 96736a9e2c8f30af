#include "InventoryHost/Host.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "InventoryHost/EmbeddedServer.h"
#include "InventoryHost/HostConfiguration.h"
#include "InventoryHost/HostLog.h"
#include "InventoryHost/HostLogin.h"
#include "InventoryHost/HostOptions.h"
#include "InventoryHost/HostView.h"
#include "InventoryHost/InventoryPlugin.h"
#include "InventoryHost/ProgressLine.h"
#include "InventoryHost/SharedLibrary.h"
#include "InventoryHost/StopSignals.h"
#include "InventoryHost/SummaryNotes.h"
#include "Keystone/FrameSystemConfigMgr.h"
#include "Keystone/Keystone.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetTransport.h"
#include "central_sim/Generator.h"
#include "central_sim/Model.h"

namespace InventoryHost {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPollInterval{100};
// How long to let the library work when it reports no download state: long
// enough for a small inventory, short enough not to hold up a run.
constexpr milliseconds kUnreportedDownloadWait{1500};

// What the embedded server's banner counts, so that a reader can hold the
// summary against what was served.
struct BannerKindStruct {
    int type;
    const char* name;
};

constexpr BannerKindStruct kBannerKinds[] = {
    {CentralSim::ResourceTypes::kArea, "areas"},
    {CentralSim::ResourceTypes::kCamera, "cameras"},
    {CentralSim::ResourceTypes::kDoor, "doors"},
    {CentralSim::ResourceTypes::kAlarmInput, "alarm inputs"},
    {CentralSim::ResourceTypes::kElevator, "elevators"},
    {CentralSim::ResourceTypes::kRadar, "radars"},
    {CentralSim::ResourceTypes::kThirdParty, "third-party elements"},
    {CentralSim::ResourceTypes::kEmap, "e-maps"},
    {CentralSim::ResourceTypes::kEncodeDevice, "encoding devices"},
    {CentralSim::ResourceTypes::kRecordServer, "record servers"},
    {CentralSim::ResourceTypes::kStreamMediaServer, "stream-media servers"},
};

// The summary's kinds as the embedded server files them (0: the generator's
// other element type), with what keeps a kind out of the initial download
// other than being a remote site's.
struct SummaryKindStruct {
    const char* name;  // as the summary's "kind: count" lines name it
    int type;
    const char* reason;
};

constexpr SummaryKindStruct kSummaryKinds[] = {
    {"sites", CentralSim::ResourceTypes::kSite, nullptr},
    {"areas", CentralSim::ResourceTypes::kArea, nullptr},
    {"cameras", CentralSim::ResourceTypes::kCamera, nullptr},
    {"doors", CentralSim::ResourceTypes::kDoor, nullptr},
    {"alarm inputs", CentralSim::ResourceTypes::kAlarmInput, nullptr},
    {"elevators", CentralSim::ResourceTypes::kElevator, nullptr},
    {"radars", CentralSim::ResourceTypes::kRadar, nullptr},
    {"third-party elements", CentralSim::ResourceTypes::kThirdParty, nullptr},
    {"other elements", 0, nullptr},
    {"e-maps", CentralSim::ResourceTypes::kEmap, nullptr},
    {"devices", CentralSim::ResourceTypes::kEncodeDevice, nullptr},
    {"record servers", CentralSim::ResourceTypes::kRecordServer, nullptr},
    {"stream-media servers", CentralSim::ResourceTypes::kStreamMediaServer,
     "stream-media servers come only with change synchronisation"},
    {"intelligent servers", CentralSim::ResourceTypes::kIntelligentServer, nullptr},
    {"audit servers", CentralSim::ResourceTypes::kAuditSystemServer, nullptr},
    {"icons", CentralSim::ResourceTypes::kIcon, nullptr},
    {"record settings", CentralSim::ResourceTypes::kRecordSetting, nullptr},
    {"deploy-control groups", CentralSim::ResourceTypes::kDeployControlGroup, nullptr},
};

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

std::string SecondsText(Clock::duration duration) {
    const auto ms = std::chrono::duration_cast<milliseconds>(duration).count();
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

// What a failed exchange or login of the business library means, by its sub
// error (sub-system 2, main error 20); null for others.
const char* TransportFailureName(const Wren::Base::Error::ErrorCode& error) {
    if (error.GetSubSystemErrorCode() != Keystone::TransportError::kSubSystem ||
        error.GetMainError() != Keystone::TransportError::kMainError) {
        return nullptr;
    }
    switch (error.GetSubError()) {
    case Keystone::TransportError::kNoConnection: return "no connection";
    case Keystone::TransportError::kTimeout: return "timed out";
    case Keystone::TransportError::kTlsFailure: return "TLS failure";
    case Keystone::TransportError::kNoRoute: return "no route to the site";
    case Keystone::TransportError::kAnswerTooLarge: return "answer too large";
    case Keystone::TransportError::kInvalidRequest: return "invalid request";
    case Keystone::TransportError::kHttpStatus: return "the server answered with a failing HTTP status";
    case Keystone::LoginError::kNoCredentials: return "no user name or no readable password";
    case Keystone::LoginError::kBadAnswer: return "unusable login answer";
    default: return nullptr;
    }
}

constexpr const char* kVerboseWithLogConfig =
    "--verbose applies to the host's own log, not to a log configuration of --log-config or --config";

// Sub-system 1 marks an error the server reported in its envelope.
constexpr int kServerSubSystem = 1;

std::string ErrorText(const Wren::Base::Error::ErrorCode& error) {
    const char* name = error.GetSubSystemErrorCode() == kServerSubSystem ? "refused by the server"
                                                                          : TransportFailureName(error);
    std::string text = name != nullptr ? name : "";
    if (const std::string status = error.GetDetail("http_status"); !status.empty()) {
        text = "the server answered with HTTP status " + status;
    }
    return (text.empty() ? text : text + ", ") + "error " + error.ToString();
}

class CHostRun {
public:
    explicit CHostRun(const HostConsoleStruct& console) : m_console(console) {}

    int Run(int argc, const char* const* argv) {
        std::string error;
        if (!ParseHostCommandLine(argc, argv, m_options, error)) {
            return Fail(ExitCode::kUsage, error + " (see --help)");
        }
        if (m_options.help) {
            PrintHostHelp(m_console.out);
            return ExitCode::kOk;
        }
        if (const int code = Prepare(); code != ExitCode::kOk) {
            return code;
        }
        if (!LoadLibraries(error)) {
            return Fail(ExitCode::kFailed, error);
        }
        const int code = RunLibraries();
        ShutDown();
        return code;
    }

private:
    // Options and configuration; the embedded server when no server is named;
    // then the log.
    int Prepare() {
        std::string error;
        if (!m_config.Load(m_options, error)) {
            return Fail(ExitCode::kUsage, error);
        }
        if (m_options.verbose && !m_options.logConfigFile.empty()) {
            return Fail(ExitCode::kUsage, kVerboseWithLogConfig);
        }
        if (m_config.NeedsEmbeddedServer()) {
            if (!m_options.passwordFile.empty()) {
                return Fail(ExitCode::kUsage, "--password-file needs --server: the embedded server makes its own");
            }
            if (!CentralSim::ValidateGeneratorOptions(m_options.generator, &error)) {
                return Fail(ExitCode::kUsage, "bad inventory size: " + error);
            }
            if (!m_embedded.Start(m_options.generator, m_config.UserName(), error)) {
                return Fail(ExitCode::kFailed, error);
            }
            m_config.UseEmbeddedServer(m_embedded.Host(), m_embedded.Port(), m_embedded.PasswordFile(),
                                       m_embedded.CaFile());
            PrintEmbeddedBanner();
        } else if (m_options.generatorGiven) {
            return Fail(ExitCode::kUsage, "the inventory sizes (--seed, --sites, ...) apply to the embedded server only");
        }
        std::vector<std::string> problems;
        if (!m_config.Validate(problems)) {
            return Fail(ExitCode::kUsage, "bad configuration: " + Join(problems, "; "));
        }
        const Keystone::CKeystoneConfig& parsed = m_config.Parsed();
        if (parsed.passwordFile.empty() && parsed.password.empty() && parsed.token.empty()) {
            return Fail(ExitCode::kUsage, "no password to log in with: give --password-file FILE");
        }
        if (parsed.insecureSkipTlsVerify) {
            m_console.err << "inventory-host: warning: the server's certificate and host name are not checked "
                             "(insecure-skip-tls-verify); use this with test servers only\n";
        }
        m_serverUrl = parsed.server.BaseUrl();
        return OpenLog(parsed);
    }

    // The user's own log configuration is applied by the business library;
    // otherwise the host's file in the data folder takes every line.
    int OpenLog(const Keystone::CKeystoneConfig& parsed) {
        if (!parsed.logConfigFile.empty()) {
            // A "LogConfigFile" of --config.
            return m_options.verbose ? Fail(ExitCode::kUsage, kVerboseWithLogConfig) : ExitCode::kOk;
        }
        const std::string dataFolder = parsed.clientDataFolder.empty()
                                           ? Keystone::CFrameSystemConfigMgr::DefaultClientDataPublicPath()
                                           : parsed.clientDataFolder;
        std::string error;
        if (!m_log.Open(dataFolder, m_options.verbose, error)) {
            return Fail(ExitCode::kFailed, error);
        }
        m_console.out << "library log: " << m_log.Path() << std::endl;
        return ExitCode::kOk;
    }

    void PrintEmbeddedBanner() {
        std::vector<std::string> counts;
        for (const BannerKindStruct& kind : kBannerKinds) {
            if (const std::size_t count = m_embedded.RecordCount(kind.type); count > 0) {
                counts.push_back(std::to_string(count) + " " + kind.name);
            }
        }
        if (const std::size_t sites = m_embedded.RemoteSiteCount(); sites > 0) {
            counts.push_back(std::to_string(sites) + " remote sites");
        }
        m_console.out << "embedded central-sim at " << m_embedded.Url() << " serving " << Join(counts, ", ")
                      << std::endl;
    }

    // libInventory first, then the view, which links against it.
    bool LoadLibraries(std::string& error) {
        const std::string libraryDirectory = LibraryDirectoryBesideProgram();
        if (libraryDirectory.empty()) {
            error = "cannot find the program's own folder (/proc/self/exe)";
            return false;
        }
        const std::string path = m_options.libraryPath.empty()
                                     ? libraryDirectory + "/" + CInventoryPlugin::kFileName
                                     : m_options.libraryPath;
        if (!m_plugin.Load(path, error)) {
            return false;
        }
        m_console.out << "loaded " << m_plugin.Path() << std::endl;
        return m_view.Load(libraryDirectory + "/" + CHostView::kFileName, error);
    }

    // As the client framework does: it owns the business library and its
    // login, so the plug-in's Init, which starts the initial download at
    // once, comes only after a successful login. UpdateFrame is for a later
    // login or a site switch, which a run of the host has not.
    int RunLibraries() {
        m_keystoneStarted = true;
        Step("business library", Keystone::InitKeystone(nullptr, m_config.Text()));
        if (const int code = Login(); code != ExitCode::kOk) {
            return code;
        }
        // The other plug-ins ask for their kinds before the download starts.
        m_view.RequestElementKinds();
        const InventoryEntryPointsStruct& entry = m_plugin.Entry();
        m_pluginStarted = true;
        const bool initialised = entry.Init(m_config.Text());
        Step("Init", initialised);
        if (!initialised) {
            return Fail(ExitCode::kFailed, "Init failed" + LastErrorSuffix());
        }
        const bool started = entry.Start();
        Step("Start", started);
        if (!started) {
            return Fail(ExitCode::kFailed, "Start failed" + LastErrorSuffix());
        }
        InventoryHostDownloadStateStruct state{};
        if (const int code = WaitForDownload(state); code != ExitCode::kOk) {
            return code;
        }
        // What the model holds is worth seeing also when the download failed.
        m_console.out << Summary() << std::flush;
        if (state.failed != 0) {
            const Wren::Base::Error::ErrorCode error(state.errorSubSystem, state.errorMain, state.errorSub);
            return Fail(ExitCode::kFailed, "the initial download failed (" + ErrorText(error) + ")");
        }
        return ExitCode::kOk;
    }

    int Login() {
        const std::string who = "\"" + m_config.UserName() + "\" at " + m_serverUrl;
        const LoginResultStruct result = LogIn();
        Step("login as " + who, result.outcome == LoginOutcome::kOk);
        switch (result.outcome) {
        case LoginOutcome::kOk:
            return ExitCode::kOk;
        case LoginOutcome::kUnreachable:
            return Fail(ExitCode::kFailed, "cannot reach the server at " + m_serverUrl + " (" + ErrorText(result.error) + ")");
        case LoginOutcome::kTlsFailure:
            return Fail(ExitCode::kFailed, "the TLS check of the server at " + m_serverUrl + " failed (" +
                                               ErrorText(result.error) + "); trust its authority with --ca-file");
        case LoginOutcome::kRefused:
            return Fail(ExitCode::kFailed, "login refused for user " + who + ": wrong user name or password");
        case LoginOutcome::kFailed:
            break;
        }
        return Fail(ExitCode::kFailed, "login as " + who + " failed (" + ErrorText(result.error) + ")");
    }

    // Until the download has finished (ok or not): kOk with its state, or
    // the failure of the wait itself.
    int WaitForDownload(InventoryHostDownloadStateStruct& state) {
        CProgressLine progress(m_console.out, m_console.interactive);
        const Clock::time_point start = Clock::now();
        const milliseconds timeout{m_options.downloadTimeoutMs};
        for (;;) {
            state = m_view.DownloadState();
            const Clock::duration elapsed = Clock::now() - start;
            if (state.known != 0 && state.finished != 0) {
                break;
            }
            if (state.known == 0 && elapsed >= std::min(kUnreportedDownloadWait, timeout)) {
                progress.Clear();
                m_console.out << "initial download: not reported by this libInventory; waited "
                              << SecondsText(elapsed) << std::endl;
                return ExitCode::kOk;
            }
            if (elapsed >= timeout) {
                progress.Clear();
                return Fail(ExitCode::kFailed,
                            "the initial download did not finish within " + std::to_string(timeout.count()) + " ms");
            }
            if (StopRequested()) {
                progress.Clear();
                return Fail(ExitCode::kInterrupted, "interrupted while waiting for the initial download");
            }
            progress.Show(state, std::chrono::duration_cast<milliseconds>(elapsed));
            std::this_thread::sleep_for(kPollInterval);
        }
        progress.Clear();
        m_console.out << "initial download: " << (state.failed != 0 ? "failed after " : "finished in ")
                      << SecondsText(Clock::now() - start) << std::endl;
        return ExitCode::kOk;
    }

    // The view's summary; with the embedded server, each count that differs
    // from what it serves says so, and why.
    std::string Summary() const {
        const std::string summary = m_view.Summary();
        if (!m_embedded.Running()) {
            return summary;
        }
        std::vector<ServedKindStruct> served;
        for (const SummaryKindStruct& kind : kSummaryKinds) {
            const int type = kind.type != 0 ? kind.type : m_options.generator.otherElementType;
            const CEmbeddedServer::ServedCountStruct count = m_embedded.ServedCount(type);
            served.push_back({kind.name, count.total, count.centralSite, kind.reason});
        }
        return AnnotateSummary(summary, served);
    }

    // Once Init has run, every way out passes through StopWorking(0) and
    // UnInit, as the framework's would; before, the business library alone
    // is stopped.
    void ShutDown() {
        if (m_pluginStarted) {
            const InventoryEntryPointsStruct& entry = m_plugin.Entry();
            Step("StopWorking(0)", entry.StopWorking(0));
            Step("UnInit", entry.UnInit());
        } else if (m_keystoneStarted) {
            Keystone::StopWorking();
            Keystone::UninitKeystone();
        }
        m_embedded.Stop();
    }

    void Step(const std::string& what, bool ok) {
        m_console.out << what << ": " << (ok ? "ok" : "failed") << std::endl;
    }

    // One line, written at once, so that no other output can split it; it
    // names the log when the host chose it.
    int Fail(int code, const std::string& message) {
        std::string line = "inventory-host: " + message;
        if (!m_log.Path().empty()) {
            line += " (log: " + m_log.Path() + ")";
        }
        m_console.err << line + "\n" << std::flush;
        return code;
    }

    std::string LastErrorSuffix() const {
        const std::string text = m_plugin.LastErrorInfo();
        return text.empty() ? std::string() : ": " + text;
    }

    const HostConsoleStruct& m_console;
    HostOptionsStruct m_options;
    CHostConfiguration m_config;
    CHostLog m_log;
    std::string m_serverUrl;
    // Declared before the libraries: it must serve until they have stopped.
    CEmbeddedServer m_embedded;
    CInventoryPlugin m_plugin;
    CHostView m_view;
    bool m_keystoneStarted = false;
    bool m_pluginStarted = false;
};

}  // namespace

int RunHost(int argc, const char* const* argv, const HostConsoleStruct& console) {
    CHostRun run(console);
    return run.Run(argc, argv);
}

}  // namespace InventoryHost
