// Area tree benchmark: builds a tree of 100 000 areas and times creation,
// lookups by id and by name, the path of a deep area, a full listing, an
// area-update message, the elements of an area and the counts through the
// ancestors.
//
// The tree: 10 roots with 10 children each, and so on, for 99 000 areas,
// plus one chain 1 000 areas deep. It is created twice: parent first through
// the area manager, then from one list in random order through the area
// factory, as a download hands it over (children met before their parents
// are created in later passes). Every area then holds one camera.
//
// Figures are printed as "name: value" lines at the end.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>
#include <map>

#include "Download/ResourceFactory.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace {

using Inventory::CAreaManager;
using Inventory::ID;
using Inventory::INVALID_ID;
using Clock = std::chrono::steady_clock;

constexpr ID kBalancedAreas = 99000;
constexpr ID kChainDepth = 1000;
constexpr ID kFanOut = 10;
constexpr int kLookups = 1000000;
constexpr int kPathRepeats = 2000;
constexpr int kMessageAreas = 1000;
constexpr ID kFirstCamera = 1000000;
constexpr int kShallowLists = 100000;
constexpr int kDeepRepeats = 20;
constexpr int kCountRepeats = 2000;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string NameOf(ID id) { return "area-" + std::to_string(id); }

Inventory::AreaStruct Record(ID id, ID parent) {
    Inventory::AreaStruct record;
    record.workstation_id = 0;
    record.id = id;
    record.parent_id = parent;
    record.name = NameOf(id);
    return record;
}

// Parent-first records: the balanced part in breadth-first order (ids from
// 1), then the chain hanging below the first root.
std::vector<Inventory::AreaStruct> TreeRecords() {
    std::vector<Inventory::AreaStruct> records;
    records.reserve(kBalancedAreas + kChainDepth);
    for (ID id = 1; id <= kBalancedAreas; ++id) {
        const ID parent = id <= kFanOut ? INVALID_ID : (id - kFanOut - 1) / kFanOut + 1;
        records.push_back(Record(id, parent));
    }
    ID parent = 1;
    for (ID step = 0; step < kChainDepth; ++step) {
        const ID id = kBalancedAreas + 1 + step;
        records.push_back(Record(id, parent));
        parent = id;
    }
    return records;
}

}  // namespace

int main() {
    CAreaManager& manager = CAreaManager::Instance();
    const std::vector<Inventory::AreaStruct> records = TreeRecords();
    const ID total = static_cast<ID>(records.size());
    const ID deepest = total;

    Clock::time_point start = Clock::now();
    for (const Inventory::AreaStruct& record : records) {
        if (!manager.CreateArea(record, false)) {
            std::fprintf(stderr, "creation of area %u failed\n", record.id);
            return 1;
        }
    }
    const double createSeconds = SecondsSince(start);

    // The same tree again, from one shuffled list through the factory.
    manager.UnInit();
    Inventory::CmsAreaList shuffled;
    for (const Inventory::AreaStruct& record : records) {
        Inventory::CmsArea area;
        static_cast<Inventory::AreaStruct&>(area) = record;
        shuffled.area_list.push_back(area);
    }
    std::shuffle(shuffled.area_list.begin(), shuffled.area_list.end(), std::mt19937(777));
    start = Clock::now();
    Inventory::CAreaFactory::CreateAreasFromRawData(&shuffled, 0, -1);
    const double randomCreateSeconds = SecondsSince(start);
    std::vector<Inventory::CArea::Ref> created;
    manager.GetAllAreas(created, 0);
    if (created.size() != records.size()) {
        std::fprintf(stderr, "random-order creation made %zu areas of %zu\n", created.size(), records.size());
        return 1;
    }

    // One camera in every area.
    Inventory::CElementManagerInner& store = Inventory::CElementManagerInner::Instance();
    store.InitManager();
    start = Clock::now();
    for (const Inventory::AreaStruct& record : records) {
        Inventory::CameraStruct camera;
        camera.element_attribute.element_id = kFirstCamera + record.id;
        camera.element_attribute.area_id = record.id;
        camera.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
        camera.element_attribute.name = "camera-" + std::to_string(record.id);
        camera.element_attribute.channel_no = record.id;
        store.CreateCameraElement(camera, false);
    }
    const double camerasSeconds = SecondsSince(start);

    std::mt19937 random(12345);
    std::uniform_int_distribution<ID> anyId(1, total);
    std::vector<ID> probes(kLookups);
    for (ID& probe : probes) {
        probe = anyId(random);
    }

    std::size_t found = 0;
    start = Clock::now();
    for (ID probe : probes) {
        found += manager.FindAreaByID(probe) ? 1 : 0;
    }
    const double idSeconds = SecondsSince(start);

    std::vector<std::string> names;
    names.reserve(kLookups / 10);
    for (int i = 0; i < kLookups / 10; ++i) {
        names.push_back(NameOf(probes[static_cast<std::size_t>(i)]));
    }
    start = Clock::now();
    for (const std::string& name : names) {
        found += manager.FindAreaByName(name, 0) ? 1 : 0;
    }
    const double nameSeconds = SecondsSince(start);
    if (found != probes.size() + names.size()) {
        std::fprintf(stderr, "lookups missed areas\n");
        return 1;
    }

    const Inventory::CArea::Ref deep = manager.FindAreaByID(deepest);
    std::size_t pathLength = 0;
    start = Clock::now();
    for (int i = 0; i < kPathRepeats; ++i) {
        std::vector<std::pair<ID, std::string>> path;
        deep->GetAreaPath(path);
        pathLength = path.size();
    }
    const double pathSeconds = SecondsSince(start);

    start = Clock::now();
    std::vector<Inventory::CArea::Ref> all;
    manager.GetAllAreas(all, 0);
    const double listSeconds = SecondsSince(start);

    std::set<ID> changed;
    while (changed.size() < static_cast<std::size_t>(kMessageAreas)) {
        changed.insert(static_cast<ID>(std::uniform_int_distribution<ID>(1, kBalancedAreas)(random)));
    }
    std::string message;
    start = Clock::now();
    manager.GetAreaSendMsg(message, {1010}, changed);
    const double messageSeconds = SecondsSince(start);

    // The cameras of single areas, and of a root's whole sub-tree.
    std::uniform_int_distribution<ID> anyArea(1, total);
    std::vector<Inventory::CArea::Ref> listed;
    for (int i = 0; i < kShallowLists; ++i) {
        listed.push_back(manager.FindAreaByID(anyArea(random)));
    }
    std::size_t shallowCameras = 0;
    start = Clock::now();
    for (const Inventory::CArea::Ref& area : listed) {
        std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
        area->GetCamerasOfCurrentArea(cameras, false);
        shallowCameras += cameras.size();
    }
    const double shallowSeconds = SecondsSince(start);
    const Inventory::CArea::Ref root = manager.FindAreaByID(2);
    std::size_t deepCameras = 0;
    start = Clock::now();
    for (int i = 0; i < kDeepRepeats; ++i) {
        std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
        root->GetCamerasOfCurrentArea(cameras, true);
        deepCameras = cameras.size();
    }
    const double deepSeconds = SecondsSince(start);
    if (shallowCameras != listed.size()) {
        std::fprintf(stderr, "area lists missed cameras\n");
        return 1;
    }

    // Counts through the ancestors: the stored counts of the deepest area's
    // whole path changed by one camera and back.
    const std::map<comm_method::ResourceType, Inventory::ElementCount> up{{comm_method::RESOURCE_CAMERA, {1, 1}}};
    const std::map<comm_method::ResourceType, Inventory::ElementCount> down{{comm_method::RESOURCE_CAMERA, {-1, -1}}};
    start = Clock::now();
    for (int i = 0; i < kCountRepeats; ++i) {
        deep->SetElementCount(i % 2 == 0 ? up : down, true);
    }
    const double climbSeconds = SecondsSince(start);

    std::printf("areas created: %u (%u balanced, fan-out %u, plus a chain %u deep)\n", total, kBalancedAreas,
                kFanOut, kChainDepth);
    std::printf("creation: %.3f s\n", createSeconds);
    std::printf("%d lookups by id: %.3f s\n", kLookups, idSeconds);
    std::printf("%zu lookups by name: %.3f s\n", names.size(), nameSeconds);
    std::printf("path of the deepest area (%zu entries), %d times: %.3f s\n", pathLength, kPathRepeats, pathSeconds);
    std::printf("full listing of %zu areas: %.3f s\n", all.size(), listSeconds);
    std::printf("area-update message for %d areas: %zu bytes in %.3f s\n", kMessageAreas, message.size(),
                messageSeconds);

    std::printf("random-order creation through the factory: %.3f s; %u cameras placed: %.3f s\n",
                randomCreateSeconds, total, camerasSeconds);
    std::printf("cameras of %d single areas: %.3f s; of a root's sub-tree (%zu), %d times: %.3f s\n", kShallowLists,
                shallowSeconds, deepCameras, kDeepRepeats, deepSeconds);
    std::printf("stored counts changed along a %zu-area path, %d times: %.3f s\n", pathLength, kCountRepeats,
                climbSeconds);

    std::printf("area/create-per-sec: %.0f\n", total / createSeconds);
    std::printf("area/create-random-order-per-sec: %.0f\n", total / randomCreateSeconds);
    std::printf("area/place-camera-per-sec: %.0f\n", total / camerasSeconds);
    std::printf("area/cameras-of-area-ns: %.1f\n", shallowSeconds * 1e9 / kShallowLists);
    std::printf("area/cameras-of-subtree-ms: %.2f\n", deepSeconds * 1e3 / kDeepRepeats);
    std::printf("area/count-climb-deepest-us: %.1f\n", climbSeconds * 1e6 / kCountRepeats);
    std::printf("area/find-by-id-ns: %.1f\n", idSeconds * 1e9 / kLookups);
    std::printf("area/find-by-name-ns: %.1f\n", nameSeconds * 1e9 / static_cast<double>(names.size()));
    std::printf("area/deep-path-us: %.1f\n", pathSeconds * 1e6 / kPathRepeats);
    std::printf("area/list-all-ms: %.2f\n", listSeconds * 1e3);
    std::printf("area/update-message-1000-ms: %.2f\n", messageSeconds * 1e3);

    store.UninitManager();
    manager.UnInit();
    return 0;
}
