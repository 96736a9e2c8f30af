// What the client spends on one page of cameras, next to its floor.
//
// The simulated central server runs in this process; the first camera page
// of the central site is fetched once the way the download fetches it. Then,
// each many times over the same text:
//   rapidjson     RapidJSON parses it into a document nothing reads (the
//                 floor's own work on an answer);
//   document      the client's JSON document parses it;
//   records       the page's parser reads it into camera records (document
//                 included), as every page of the download does;
//   apply         the records become cameras in the store (the store emptied
//                 between rounds), as each camera page is applied.
//
// Usage: bench_camera_page [rounds]   (default 30)
// The last lines are "name: value" pairs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Download/ElementDownloadPlan.h"
#include "Download/ElementFactories.h"
#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Wirelink/RapidJsonProto.h"

#include "BenchCentral.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Inventory;

// The median of `rounds` timed runs of `work`, in milliseconds; `prepare`
// runs before each, untimed.
double MedianMs(int rounds, const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (prepare) {
            prepare();
        }
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const auto server = BenchCentral::StartAndLogIn(BenchCentral::Options(1, 120));
    if (!server) {
        return 1;
    }
    CElementManagerInner::Instance().InitManager();

    ElementRequest request =
        details::WholeSiteElementRequest(kHostWorkstationID, comm_method::RESOURCE_CAMERA, kFullDownloadVersion);
    request.page_index = 1;
    request.page_size = details::kElementLoopPageSize;
    std::string page;
    Wren::Base::Error::ErrorCode error;
    if (details::SendWebServiceRequest(details::MakeElementsRequest(request, "bench"), page, error) !=
        details::SendOutcome::kAnswered) {
        std::fprintf(stderr, "the camera page did not come: %s\n", error.ToString().c_str());
        return 1;
    }

    CmsCameraElementList parsed;
    int total = 0;
    if (!details::ParseRawCameraElementData(parsed, total, page) || parsed.element_list.empty()) {
        std::fprintf(stderr, "the camera page did not parse\n");
        return 1;
    }
    const std::size_t cameras = parsed.element_list.size();

    const double rapidjsonMs = MedianMs(rounds, [&] {
        rapidjson::Document doc;
        doc.Parse(page.c_str(), page.size());
    });
    const double documentMs = MedianMs(rounds, [&] {
        Wirelink::CRapidJsonProto doc;
        doc.parse(page);
    });
    const double recordsMs = MedianMs(rounds, [&] {
        CmsCameraElementList list;
        int pageTotal = 0;
        details::ParseRawCameraElementData(list, pageTotal, page);
    });
    std::string areaMessage;
    const double applyMs = MedianMs(
        rounds,
        [&] { CCameraElementFactory::CreateCameraElementsFromRawData(&parsed, true, areaMessage, false); },
        [] {
            CElementManagerInner::Instance().UninitManager();
            CElementManagerInner::Instance().InitManager();
        });

    std::printf("page: %zu cameras, %.1f kB\n", cameras, static_cast<double>(page.size()) / 1e3);
    std::printf("camera-page/rapidjson-ms: %.2f\n", rapidjsonMs);
    std::printf("camera-page/document-ms: %.2f\n", documentMs);
    std::printf("camera-page/records-ms: %.2f\n", recordsMs);
    std::printf("camera-page/apply-ms: %.2f\n", applyMs);
    std::printf("camera-page/records-us-per-camera: %.2f\n", recordsMs * 1e3 / static_cast<double>(cameras));
    std::printf("camera-page/apply-us-per-camera: %.2f\n", applyMs * 1e3 / static_cast<double>(cameras));
    std::printf("camera-page/records-over-rapidjson: %.2f\n", recordsMs / rapidjsonMs);
    return 0;
}
