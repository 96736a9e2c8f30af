// Initial download at scale, against its floor.
//
// The simulated central server runs in this process on loopback with one
// central and two remote sites: 10 000 areas, 100 000 cameras, 20 000 doors,
// 10 000 alarm inputs and 5 000 encode devices in all. The client logs in and
// the download manager runs the initial download of areas, cameras, doors,
// alarm inputs and devices on every site.
//
// Timed, the download: from InitManager + AsynStartInitDownload until the
// manager reports the remote-site phase done. The manager's thread looks at
// the host site's download only every kThreadPeriodMs; the wait between the
// host site's end (IsAsynStartInitDownloadFinish) and the first remote-site
// request is that tick, not download work, and is left out (it is printed).
//
// The floor: the requests the download sent, as the server's journal
// recorded them, sent again in the same order through the same transport
// (CNetCommManager::ClientSynSend over HTTP) and each answer parsed by
// RapidJSON into a document that nothing reads. The median of three runs.
//
// Memory: the process's peak resident size (the in-process server's model
// and answers are part of it), and the growth of the resident size over the
// download divided by the areas and elements the client holds afterwards.
//
// Usage: bench_initial_download [--small] [--timeline]
//   --small     a tenth of the size
//   --timeline  also lists the download's requests: the server's time on
//               each and the client's time before it (since the previous
//               answer was built), to show where the client spends its time
// The last lines are "name: value" pairs.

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
    return BenchCentral::Options(small ? 33 : 333, small ? 34 : 334);
}

// The kinds the remote sites serve, as another plug-in declares them.
bool DeclareRemoteKinds(std::string& folder) {
    char pattern[] = "/tmp/bench_initial_download_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    folder = pattern;
    const std::string file = folder + "/remote.json";
    std::ofstream(file) << R"({"PublishAPI":{"PluginID":"other.plugin","ToPlugin":[{"PluginID":"inventory.c",)"
                           R"("Description":{"ResourceUserDefined":{"ExtendSourceType":{"SupportRemote":")"
                        << "1001,1002,1003,1010" << R"("}}}}]}})";
    WrenHostDeck::CFrameworkManagerInterface::Instance().RegisterPublishAPIFile("inventory.c", file);
    Inventory::CIndustryConnectManager::Instance().Init();
    return true;
}

struct DownloadTimesStruct {
    double total = 0;      // start to the remote-site phase done
    double tickWait = 0;   // host site done to the first remote-site request
    double hostSite = 0;   // start to the host site done
    bool succeeded = false;
};

bool RunDownload(CentralSim::CServer& server, DownloadTimesStruct& times) {
    CDownloadInventory& manager = CDownloadInventory::Instance();
    const auto start = Clock::now();
    manager.InitManager();
    manager.AsynStartInitDownload();
    const auto deadline = start + kDownloadLimit;
    const auto pause = std::chrono::microseconds(100);
    while (!manager.IsAsynStartInitDownloadFinish()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    const auto hostDone = Clock::now();
    const std::size_t hostRequests = server.Journal().Size();
    auto remoteStart = hostDone;
    bool remoteSeen = false;
    while (!manager.IsResourceInitDownloadSuccess()) {
        if (!remoteSeen && server.Journal().Size() > hostRequests) {
            remoteStart = Clock::now();
            remoteSeen = true;
        }
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    const auto end = Clock::now();
    times.total = Seconds(end - start);
    times.hostSite = Seconds(hostDone - start);
    times.tickWait = remoteSeen ? Seconds(remoteStart - hostDone) : 0;
    Wren::Base::Error::ErrorCode error;
    times.succeeded = manager.GetResourceInitDownloadOutcome(error);
    if (!times.succeeded) {
        std::fprintf(stderr, "the initial download reported a failure: %s\n", error.ToString().c_str());
    }
    return true;
}

// The requests of the download, in arrival order: the journal up to the
// finished state, less the serial-number fetch that starts right after it.
std::vector<CentralSim::JournalEntryStruct> DownloadRequests(const CentralSim::CServer& server,
                                                             std::size_t countAtEnd) {
    std::vector<CentralSim::JournalEntryStruct> entries = const_cast<CentralSim::CServer&>(server).Journal().Snapshot();
    if (entries.size() > countAtEnd) {
        entries.resize(countAtEnd);
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const CentralSim::JournalEntryStruct& entry) {
                                     return entry.path == Inventory::CmsCameraSerialList::kSerialNumberPath;
                                 }),
                  entries.end());
    return entries;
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

std::size_t AreasHeld(const CentralSim::CServer& server) {
    std::size_t areas = 0;
    for (const CentralSim::SiteAddressStruct& site : server.Sites()) {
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
    std::string folder;
    if (!DeclareRemoteKinds(folder)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::unique_ptr<CentralSim::CServer> started = BenchCentral::StartAndLogIn(Options(small));
    if (!started) {
        return 1;
    }
    CentralSim::CServer& server = *started;
    server.Journal().Clear();
    CElementManagerInner::Instance().InitManager();
    CDownloadInventory::Instance().SetDownloadResourceTypes(
        {comm_method::RESOURCE_AREA, comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR,
         comm_method::RESOURCE_ALARM_INPUT, comm_method::RESOURCE_ENCODE_DEVICE});

    const long rssBefore = StatusKb("VmRSS");
    DownloadTimesStruct times;
    if (!RunDownload(server, times)) {
        std::fprintf(stderr, "the initial download did not finish in time\n");
        return 1;
    }
    const std::size_t requestsAtEnd = server.Journal().Size();
    const long rssAfter = StatusKb("VmRSS");
    const std::size_t elements = ElementsHeld();
    const std::size_t areas = AreasHeld(server);
    const std::size_t held = elements + areas;

    // Ends the serial-number fetch that follows the download.
    CDownloadInventory::Instance().UninitManager();
    const std::vector<CentralSim::JournalEntryStruct> requests = DownloadRequests(server, requestsAtEnd);

    if (timeline) {
        PrintTimeline(requests);
    }

    std::vector<double> floors;
    std::size_t bytes = 0;
    for (int run = 0; run < 3; ++run) {
        const double seconds = ReplayFloor(requests, bytes);
        if (seconds < 0) {
            return 1;
        }
        floors.push_back(seconds);
    }
    std::sort(floors.begin(), floors.end());
    const double floor = floors[1];
    const double download = times.total - times.tickWait;
    const long peakKb = StatusKb("VmHWM");

    std::printf("inventory: %zu areas and %zu elements held, %zu requests, %.1f MB of answers\n", areas, elements,
                requests.size(), static_cast<double>(bytes) / 1e6);
    std::printf("download: %.3f s (host site %.3f s; %.3f s more waiting for the manager's tick, left out)%s\n",
                download, times.hostSite, times.tickWait, times.succeeded ? "" : " [reported a failure]");
    std::printf("floor:    %.3f s (median of %.3f / %.3f / %.3f s)\n", floor, floors[0], floors[1], floors[2]);
    std::printf("initial-download/download-s: %.3f\n", download);
    std::printf("initial-download/floor-s: %.3f\n", floor);
    std::printf("initial-download/floor: %.2f\n", download / floor);
    std::printf("initial-download/tick-wait-s: %.3f\n", times.tickWait);
    std::printf("initial-download/elements-held: %zu\n", held);
    std::printf("initial-download/peak-rss-mb: %.1f\n", static_cast<double>(peakKb) / 1024.0);
    std::printf("initial-download/rss-per-element-bytes: %.0f\n",
                held > 0 ? static_cast<double>(rssAfter - rssBefore) * 1024.0 / static_cast<double>(held) : 0.0);

    CElementManagerInner::Instance().UninitManager();
    Inventory::CAreaManager::Instance().UnInit();
    Keystone::CLoginManager::Instance().Logout();
    server.Stop();
    std::string command = folder + "/remote.json";
    std::remove(command.c_str());
    rmdir(folder.c_str());
    return times.succeeded ? 0 : 2;
}
