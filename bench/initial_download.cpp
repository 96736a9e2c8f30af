// Initial download at scale, against its floor.
//
// The simulated central server runs in a process of its own on loopback,
// with one central and two remote sites: 10 000 areas, 100 000 cameras,
// 20 000 doors, 10 000 alarm inputs and 5 000 encode devices in all. It keeps
// each answer it built and serves it again to the same request, so that its
// own work is done once: a first client (a process of its own too) downloads
// everything to warm those answers, then this process, a fresh client, logs
// in and runs the initial download of areas, cameras, doors, alarm inputs and
// devices on every site against them.
//
// Timed, the download: from InitManager + AsynStartInitDownload until the
// manager reports the remote-site phase done. The manager's thread looks at
// the host site's download only every kThreadPeriodMs; the wait between the
// host site's end (IsAsynStartInitDownloadFinish) and the first remote-site
// request is that tick, not download work, and is left out (it is printed).
// The client's CPU time is this process's over the download, less the
// thread that waits for it.
//
// The floor: the requests the download sent, as the server's journal
// recorded them, sent again in the same order through the same transport
// (CNetCommManager::ClientSynSend over HTTP) and each answer parsed by
// RapidJSON into a document that nothing reads; the same kept answers come
// back. The median of three runs.
//
// Memory: this process's peak resident size (the client's alone), and the
// growth of its resident size over the download, once settled, divided by
// the areas and elements the client holds afterwards; beside it the bytes of
// JSON answers per object held. Page faults: the client's minor faults over
// the download (fresh memory touched, each a trip into the kernel), per
// object held.
//
// Usage: bench_initial_download [--small] [--timeline]
//   --small     a tenth of the size
//   --timeline  also lists the download's requests: the server's time on
//               each and the client's time before it (since the previous
//               answer was built), to show where the client spends its time
// The last lines are "name: value" pairs.
//
// Under callgrind (valgrind --tool=callgrind), each client's counts are
// zeroed when its download starts and dumped when it ends ("download"), so
// instruction counts of the download alone compare builds on a busy machine.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "WrenBase/Error.h"
#include "central_sim/Server.h"

#include "BenchCentral.h"
#include "CentralProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using Inventory::CDownloadInventory;
using Inventory::CElementManagerInner;

constexpr auto kDownloadLimit = std::chrono::minutes(10);

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// From /proc/self/status, in kB; -1 when absent.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::atol(line.c_str() + length + 1);
        }
    }
    return -1;
}

CentralSim::ServerOptionsStruct Options(bool small) {
    CentralSim::ServerOptionsStruct options = BenchCentral::Options(small ? 33 : 333, small ? 34 : 334);
    options.keepAnswers = true;
    return options;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::size_t ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) {
            return static_cast<std::size_t>(std::atol(line.c_str() + 8));
        }
    }
    return 0;
}

// The kinds the remote sites serve, as another plug-in declares them: the
// declaration's file, written once.
bool WriteRemoteKinds(std::string& folder) {
    char pattern[] = "/tmp/bench_initial_download_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    folder = pattern;
    std::ofstream(folder + "/remote.json")
        << R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[{"PluginID":"inventory.c",)"
           R"("Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":")"
        << "1001,1002,1003,1010" << R"("}}}}]}})";
    return true;
}

void DeclareRemoteKinds(const std::string& folder) {
    WrenHostDeck::CFrameworkManagerInterface::Instance().RegisterPublishAPIFile("inventory.c", folder + "/remote.json");
    Inventory::CIndustryConnectManager::Instance().Init();
}

// A client of `sites`, logged in, its store ready for the download.
bool StartClient(const std::string& folder, const std::vector<CentralSim::SiteAddressStruct>& sites) {
    DeclareRemoteKinds(folder);
    if (!BenchCentral::LogIn(sites)) {
        return false;
    }
    CElementManagerInner::Instance().InitManager();
    CDownloadInventory::Instance().SetDownloadResourceTypes(
        {comm_method::RESOURCE_AREA, comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR,
         comm_method::RESOURCE_ALARM_INPUT, comm_method::RESOURCE_ENCODE_DEVICE});
    return true;
}

struct DownloadTimesStruct {
    Clock::time_point start;
    Clock::time_point hostDone;  // the host site's download done
    Clock::time_point end;       // the remote-site phase done
    double clientCpu = 0;        // CPU seconds of the client's threads over the download
    long pageFaults = 0;         // the client's minor page faults over the download
    bool succeeded = false;
};

bool RunDownload(DownloadTimesStruct& times) {
    CDownloadInventory& manager = CDownloadInventory::Instance();
    const double processCpu = BenchCentral::details::ProcessCpuSeconds();
    const double waiterCpu = ThreadCpuSeconds();
    const long faults = BenchCentral::details::ProcessPageFaults();
    CALLGRIND_ZERO_STATS;
    times.start = Clock::now();
    manager.InitManager();
    manager.AsynStartInitDownload();
    const auto deadline = times.start + kDownloadLimit;
    const auto pause = std::chrono::milliseconds(1);
    while (!manager.IsAsynStartInitDownloadFinish()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    times.hostDone = Clock::now();
    while (!manager.IsResourceInitDownloadSuccess()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    times.end = Clock::now();
    CALLGRIND_DUMP_STATS_AT("download");
    times.clientCpu = (BenchCentral::details::ProcessCpuSeconds() - processCpu) - (ThreadCpuSeconds() - waiterCpu);
    times.pageFaults = BenchCentral::details::ProcessPageFaults() - faults;
    Wren::Base::Error::ErrorCode error;
    times.succeeded = manager.GetResourceInitDownloadOutcome(error);
    if (!times.succeeded) {
        std::fprintf(stderr, "the initial download reported a failure: %s\n", error.ToString().c_str());
    }
    return true;
}

// The warm-up: a first client in a process of its own downloads everything,
// so that the server keeps every answer of the download. Forked while this
// process has one thread.
bool WarmUp(const std::string& folder, const std::vector<CentralSim::SiteAddressStruct>& sites) {
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        DownloadTimesStruct times;
        const bool done = StartClient(folder, sites) && RunDownload(times) && times.succeeded;
        std::fflush(stdout);
        _exit(done ? 0 : 1);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The requests of the download, in arrival order: the journal up to the
// finished state, less the serial-number fetch that starts right after it.
std::vector<CentralSim::JournalEntryStruct> DownloadRequests(std::vector<CentralSim::JournalEntryStruct> entries,
                                                             Clock::time_point end) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [end](const CentralSim::JournalEntryStruct& entry) {
                                     return entry.arrived > end ||
                                            entry.path == Inventory::CmsCameraSerialList::kSerialNumberPath;
                                 }),
                  entries.end());
    return entries;
}

// The wait for the manager's tick: from the host site's end to the first
// request after it.
double TickWait(const std::vector<CentralSim::JournalEntryStruct>& requests, Clock::time_point hostDone) {
    for (const CentralSim::JournalEntryStruct& entry : requests) {
        if (entry.arrived > hostDone) {
            return Seconds(entry.arrived - hostDone);
        }
    }
    return 0;
}

std::shared_ptr<Wirelink::CClientSendInfo> Resend(const CentralSim::JournalEntryStruct& entry) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method(entry.method);
    send->SetVal_URL(entry.target);
    if (entry.bodySetter && *entry.bodySetter == "send_data") {
        send->SetVal_send_data(entry.rawBody);
    } else if (entry.bodySetter) {
        send->SetVal_Request_Data(entry.rawBody);
    }
    if (entry.module) {
        send->SetVal_PMX_Plugin_ID(*entry.module);
    }
    if (entry.pattern) {
        send->SetVal_Pattern(static_cast<Wirelink::NetlibWrapper::RequestPattern>(std::atoi(entry.pattern->c_str())));
    }
    if (entry.timeoutMs) {
        send->SetVal_Timeout(static_cast<unsigned int>(std::strtoul(entry.timeoutMs->c_str(), nullptr, 10)));
    }
    return send;
}

// One replay of the requests; seconds, or a negative value on a failure.
double ReplayFloor(const std::vector<CentralSim::JournalEntryStruct>& requests, std::size_t& bytes) {
    std::vector<std::shared_ptr<Wirelink::CClientSendInfo>> sends;
    sends.reserve(requests.size());
    for (const CentralSim::JournalEntryStruct& entry : requests) {
        sends.push_back(Resend(entry));
    }
    bytes = 0;
    std::size_t members = 0;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < sends.size(); ++i) {
        auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
        if (!Keystone::CNetCommManager::Instance().ClientSynSend(recv, sends[i], requests[i].listenerSiteId)) {
            std::fprintf(stderr, "replay of %s failed: %s\n", requests[i].path.c_str(),
                         recv->GetVal_Error_code().ToString().c_str());
            return -1;
        }
        const std::string& body = recv->GetVal_Receive_Data();
        rapidjson::Document doc;
        doc.Parse(body.c_str(), body.size());
        members += doc.IsObject() ? doc.MemberCount() : 0;
        bytes += body.size();
    }
    const double seconds = Seconds(Clock::now() - start);
    return members > 0 ? seconds : -1;
}

std::size_t ElementsHeld() {
    CElementManagerInner& store = CElementManagerInner::Instance();
    CElementManagerInner::RefMap<Inventory::CCameraElement> cameras;
    CElementManagerInner::RefMap<Inventory::CDoorElement> doors;
    CElementManagerInner::RefMap<Inventory::CAlarmInputElement> alarmInputs;
    store.GetAllCameraElements(cameras);
    store.GetAllDoorElements(doors);
    store.GetAllAlarmInputElements(alarmInputs);
    return cameras.size() + doors.size() + alarmInputs.size();
}

std::size_t AreasHeld(const std::vector<CentralSim::SiteAddressStruct>& sites) {
    std::size_t areas = 0;
    for (const CentralSim::SiteAddressStruct& site : sites) {
        std::vector<Inventory::CAreaManager::AreaRef> list;
        Inventory::CAreaManager::Instance().GetAllAreas(list, site.siteId);
        areas += list.size();
    }
    return areas;
}

// Each request with the server's time on it and the time since the previous
// answer was built (the client's share, the transfer included), then sums.
void PrintTimeline(const std::vector<CentralSim::JournalEntryStruct>& requests) {
    double serverSum = 0;
    double gapSum = 0;
    std::printf("timeline: gap-ms server-ms site path page\n");
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const CentralSim::JournalEntryStruct& entry = requests[i];
        const double server = Seconds(entry.answered - entry.arrived) * 1e3;
        const double gap = i == 0 ? 0 : Seconds(entry.arrived - requests[i - 1].answered) * 1e3;
        serverSum += server;
        gapSum += gap;
        std::printf("timeline: %8.1f %8.1f %u %s %d\n", gap, server, entry.listenerSiteId, entry.path.c_str(), entry.page);
    }
    std::printf("timeline: server %.3f s, between answers %.3f s\n", serverSum / 1e3, gapSum / 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    bool small = false;
    bool timeline = false;
    for (int i = 1; i < argc; ++i) {
        small = small || std::strcmp(argv[i], "--small") == 0;
        timeline = timeline || std::strcmp(argv[i], "--timeline") == 0;
    }
    if (ThreadCount() != 1) {
        std::fprintf(stderr, "the benchmark forks and needs to start with one thread, not %zu\n", ThreadCount());
        return 1;
    }
    std::string folder;
    if (!WriteRemoteKinds(folder)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    BenchCentral::CCentralProcess central;
    if (!central.Start(Options(small))) {
        return 1;
    }
    const std::vector<CentralSim::SiteAddressStruct>& sites = central.Sites();
    if (!WarmUp(folder, sites)) {
        std::fprintf(stderr, "the warm-up download failed\n");
        return 1;
    }
    BenchCentral::CentralReportStruct warm;
    if (!central.Report(warm) || !central.ClearJournal()) {
        return 1;
    }

    const long rssBefore = StatusKb("VmRSS");
    if (!StartClient(folder, sites)) {
        return 1;
    }
    DownloadTimesStruct times;
    if (!RunDownload(times)) {
        std::fprintf(stderr, "the initial download did not finish in time\n");
        return 1;
    }
    const std::size_t elements = ElementsHeld();
    const std::size_t areas = AreasHeld(sites);
    const std::size_t held = elements + areas;
    // Ends the serial-number fetch that follows the download; then settled.
    CDownloadInventory::Instance().UninitManager();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long rssAfter = StatusKb("VmRSS");
    const long peakKb = StatusKb("VmHWM");

    BenchCentral::CentralReportStruct served;
    if (!central.Report(served)) {
        return 1;
    }
    const std::vector<CentralSim::JournalEntryStruct> requests = DownloadRequests(served.journal, times.end);
    if (timeline) {
        PrintTimeline(requests);
    }

    std::vector<double> floors;
    std::size_t bytes = 0;
    const double floorCpuStart = BenchCentral::details::ProcessCpuSeconds();
    for (int run = 0; run < 3; ++run) {
        const double seconds = ReplayFloor(requests, bytes);
        if (seconds < 0) {
            return 1;
        }
        floors.push_back(seconds);
    }
    const double floorCpu = (BenchCentral::details::ProcessCpuSeconds() - floorCpuStart) / 3;
    std::sort(floors.begin(), floors.end());
    const double floor = floors[1];
    const double tickWait = TickWait(requests, times.hostDone);
    const double download = Seconds(times.end - times.start) - tickWait;
    const double perHeld = held > 0 ? 1.0 / static_cast<double>(held) : 0.0;
    const double rssPerHeld = static_cast<double>(rssAfter - rssBefore) * 1024.0 * perHeld;
    const double jsonPerHeld = static_cast<double>(bytes) * perHeld;

    std::printf("inventory: %zu areas and %zu elements held, %zu requests, %.1f MB of answers\n", areas, elements,
                requests.size(), static_cast<double>(bytes) / 1e6);
    std::printf("download: %.3f s (host site %.3f s; %.3f s more waiting for the manager's tick, left out)%s\n",
                download, Seconds(times.hostDone - times.start), tickWait,
                times.succeeded ? "" : " [reported a failure]");
    std::printf("floor:    %.3f s (median of %.3f / %.3f / %.3f s), %.3f CPU-s a run\n", floor, floors[0], floors[1],
                floors[2], floorCpu);
    std::printf("client:   %.3f CPU-s over the download\n", times.clientCpu);
    std::printf("server:   %.3f CPU-s over the download; %llu answers served kept, %llu built "
                "(the warm-up: %.3f CPU-s, %llu built); peak resident %.1f MB\n",
                served.cpuSeconds - warm.cpuSeconds, static_cast<unsigned long long>(served.kept.served - warm.kept.served),
                static_cast<unsigned long long>(served.kept.built - warm.kept.built), warm.cpuSeconds,
                static_cast<unsigned long long>(warm.kept.built), static_cast<double>(served.peakRssKb) / 1024.0);
    std::printf("initial-download/download-s: %.3f\n", download);
    std::printf("initial-download/floor-s: %.3f\n", floor);
    std::printf("initial-download/floor: %.2f\n", download / floor);
    std::printf("initial-download/tick-wait-s: %.3f\n", tickWait);
    std::printf("initial-download/elements-held: %zu\n", held);
    std::printf("initial-download/client-cpu-s: %.3f\n", times.clientCpu);
    std::printf("initial-download/client-cpu-us-per-element: %.1f\n", times.clientCpu * 1e6 * perHeld);
    std::printf("initial-download/floor-cpu-us-per-element: %.1f\n", floorCpu * 1e6 * perHeld);
    std::printf("initial-download/client-page-faults-per-element: %.2f\n",
                static_cast<double>(times.pageFaults) * perHeld);
    std::printf("initial-download/json-bytes-per-element: %.0f\n", jsonPerHeld);
    std::printf("initial-download/rss-per-element-bytes: %.0f\n", rssPerHeld);
    std::printf("initial-download/rss-over-json: %.2f\n", jsonPerHeld > 0 ? rssPerHeld / jsonPerHeld : 0.0);
    std::printf("initial-download/peak-rss-mb: %.1f\n", static_cast<double>(peakKb) / 1024.0);

    CElementManagerInner::Instance().UninitManager();
    Inventory::CAreaManager::Instance().UnInit();
    Keystone::CLoginManager::Instance().Logout();
    central.Stop();
    std::remove((folder + "/remote.json").c_str());
    rmdir(folder.c_str());
    return times.succeeded ? 0 : 2;
}
