// Writes the seed corpus: for every entry that sends requests, the simulated
// central server's answer to the first request the entry sends.
//
//   fuzz_seeds <corpus folder>      (one sub-folder per entry)
//
// The requests are learnt by running the entry against a fake transport that
// refuses everything; each is then sent for real to the server.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzEntries.h"
#include "Keystone/NetCommManager.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "support/CentralSimSession.h"
#include "support/FakeTransport.h"

namespace {

// Starts from the bare session options and overrides only the generator's counts. These numbers
// shape the answers that end up as seeds, so changing one changes the corpus.
CentralSim::ServerOptionsStruct SeedOptions() {
    CentralSim::ServerOptionsStruct options = InventoryTest::CCentralSimSession::BareOptions();
    CentralSim::GeneratorOptionsStruct& generator = options.generator;
    generator.remoteSites = 1;
    generator.areaDepth = 2;
    generator.areaFanOut = 2;
    generator.camerasPerArea = 2;
    generator.doorsPerArea = 1;
    generator.alarmInputsPerArea = 1;
    generator.elevatorsPerArea = 1;
    generator.radarsPerArea = 1;
    generator.othersPerArea = 1;
    generator.thirdPartyPerArea = 1;
    generator.emapsPerArea = 1;
    generator.channelsPerDevice = 2;
    return options;
}

// The first request the entry sends, learnt from a refusing fake.
bool FirstRequest(const InventoryFuzz::FuzzEntryStruct& entry, InventoryTest::FakeRequestStruct& first) {
    // Lives only until this function returns. Answer runs after that, so its request reaches the
    // session's server instead of being refused here.
    InventoryTest::ScopedFakeTransport fake;
    InventoryFuzz::ResetModel();
    entry.run("");
    const auto requests = fake->Requests();
    if (requests.empty()) {
        return false;
    }
    // Copied out because the fake and its record end with this function; any later requests of the
    // entry are ignored.
    first = requests.front();
    return true;
}

// Rebuilds the recorded request and sends it synchronously to the same site. An empty body counts
// as failure, just like a failed send, so no empty seed is written.
bool Answer(const InventoryTest::FakeRequestStruct& request, std::string& body) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method(request.method);
    send->SetVal_URL(request.path);
    // The body goes back through the setter that originally filled it; with any other setter name
    // the request is sent without a body.
    if (request.bodySetter == "send_data") {
        send->SetVal_send_data(request.body);
    } else if (request.bodySetter == "request_data") {
        send->SetVal_Request_Data(request.body);
    }
    send->SetVal_PMX_Plugin_ID(request.module);
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();
    if (!Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, request.site)) {
        return false;
    }
    body = recv->GetVal_Receive_Data();
    return !body.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // The final 0 keeps a value already set in the environment.
    setenv("WREN_LOG_CONSOLE", "OFF", 0);
    const std::filesystem::path root = argv[1];
    InventoryTest::CCentralSimSession session;
    if (!session.Start(SeedOptions())) {
        std::fprintf(stderr, "central-sim: %s\n", session.LastError().c_str());
        return 1;
    }
    int failures = 0;
    for (const InventoryFuzz::FuzzEntryStruct& entry : InventoryFuzz::Entries()) {
        // Such an entry reads its input itself, so it has no request to learn and is not counted
        // as a failure.
        if (!entry.answersRequests) {
            continue;
        }
        InventoryTest::FakeRequestStruct request;
        std::string body;
        // The order matters: Answer needs the request that FirstRequest fills, and is skipped when
        // none was sent.
        if (!FirstRequest(entry, request) || !Answer(request, body)) {
            std::fprintf(stderr, "%s: no answer\n", entry.name);
            ++failures;
            continue;
        }
        const std::filesystem::path folder = root / entry.name;
        std::filesystem::create_directories(folder);
        // Binary mode keeps the body byte for byte, and a rerun replaces the earlier seed.
        std::ofstream(folder / "central-sim-first-page.json", std::ios::binary) << body;
        std::printf("%s: %s %s, %zu bytes\n", entry.name, request.method.c_str(), request.path.c_str(), body.size());
    }
    // One failed entry is enough for exit code 1, though the seeds of the others are still
    // written.
    return failures == 0 ? 0 : 1;
}
