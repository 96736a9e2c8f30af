// Element lookups by id from 1, 4 and 8 threads, against a plain
// std::unordered_map lookup on one thread.
//
// The store holds 100 000 cameras and 20 000 doors over 10 000 areas. Every
// thread looks up ids drawn at random beforehand (its own sequence) through
// FindCameraElementByID, and through FindElementByID for doors (the last
// kind that facade asks, so every kind index is asked once per lookup). The
// baseline keeps the same camera references in an unordered_map and copies
// the reference out, as the store's finds do.
//
// Each figure is given twice: by wall time, and by the threads' own CPU time
// (lookups per CPU-second of one thread, times the threads). On a machine
// that other work shares, wall-time scaling says more about the load than
// about the store; the CPU-time form still shows what each lookup costs a
// core, cache-line traffic between the cores included. The "hot" figures
// draw from 4096 ids only, so that the lookups stay in the caches and what
// is left is the locks' share.
//
// Usage: bench_lookups [lookups per thread]   (default 200 000)
// The last lines are "name: value" pairs.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace {

using Clock = std::chrono::steady_clock;
using Inventory::CElementManagerInner;
using Inventory::ID;

constexpr ID kAreas = 10000;
constexpr ID kCamerasPerArea = 10;
constexpr ID kDoorsPerArea = 2;
constexpr ID kCameras = kAreas * kCamerasPerArea;
constexpr ID kDoors = kAreas * kDoorsPerArea;
constexpr ID kFirstCamera = 1000000;
constexpr ID kFirstDoor = 3000000;

Inventory::ElementAttributeStruct Attributes(ID id, ID area, comm_method::ResourceType type) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = id;
    attr.area_id = area;
    attr.element_type = type;
    attr.name = "element-" + std::to_string(id);
    return attr;
}

void BuildModel() {
    for (ID id = 1; id <= kAreas; ++id) {
        Inventory::AreaStruct record;
        record.workstation_id = 0;
        record.id = id;
        record.parent_id = id == 1 ? Inventory::INVALID_ID : (id - 2) / 10 + 1;
        record.name = "area-" + std::to_string(id);
        Inventory::CAreaManager::Instance().CreateArea(record, false);
    }
    CElementManagerInner& store = CElementManagerInner::Instance();
    store.InitManager();
    for (ID i = 0; i < kCameras; ++i) {
        Inventory::CameraStruct record;
        record.element_attribute = Attributes(kFirstCamera + i, i / kCamerasPerArea + 1, comm_method::RESOURCE_CAMERA);
        record.element_attribute.channel_no = i;
        store.CreateCameraElement(record, false);
    }
    for (ID i = 0; i < kDoors; ++i) {
        Inventory::DoorStruct record;
        record.element_attribute = Attributes(kFirstDoor + i, i / kDoorsPerArea + 1, comm_method::RESOURCE_DOOR);
        store.CreateDoorElement(record, false);
    }
}

std::vector<ID> Probes(std::uint32_t seed, ID first, ID count, std::size_t n) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<ID> any(first, first + count - 1);
    std::vector<ID> probes(n);
    for (ID& probe : probes) {
        probe = any(random);
    }
    return probes;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct RateStruct {
    double wall = 0;  // lookups per second of wall time
    double cpu = 0;   // lookups per CPU-second of one thread, times the threads
};

// The probes of one thread: `perThread` ids of [first, first + count), or,
// `hot`, cycled from 4096 of them.
std::vector<ID> ThreadProbes(int thread, ID first, ID count, std::size_t perThread, bool hot) {
    const std::uint32_t seed = static_cast<std::uint32_t>(thread) + 1;
    if (!hot) {
        return Probes(seed, first, count, perThread);
    }
    const std::vector<ID> set = Probes(seed, first, count, 4096);
    std::vector<ID> probes(perThread);
    for (std::size_t i = 0; i < perThread; ++i) {
        probes[i] = set[i % set.size()];
    }
    return probes;
}

// Runs `lookup(probes)` on `threads` threads at once.
template <typename Lookup>
RateStruct Rate(int threads, std::size_t perThread, ID first, ID count, bool hot, Lookup lookup) {
    std::vector<std::vector<ID>> probes;
    for (int t = 0; t < threads; ++t) {
        probes.push_back(ThreadProbes(t, first, count, perThread, hot));
    }
    std::vector<double> cpuSeconds(static_cast<std::size_t>(threads));
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<std::size_t> found{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            ready.fetch_add(1);
            while (!go.load()) {
                std::this_thread::yield();
            }
            const double cpuStart = ThreadCpuSeconds();
            found.fetch_add(lookup(probes[static_cast<std::size_t>(t)]));
            cpuSeconds[static_cast<std::size_t>(t)] = ThreadCpuSeconds() - cpuStart;
        });
    }
    while (ready.load() != threads) {
        std::this_thread::yield();
    }
    const auto start = Clock::now();
    go.store(true);
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (found.load() != perThread * static_cast<std::size_t>(threads)) {
        std::fprintf(stderr, "lookups missed elements\n");
        std::exit(1);
    }
    double cpuTotal = 0;
    for (const double cpu : cpuSeconds) {
        cpuTotal += cpu;
    }
    const double total = static_cast<double>(perThread) * threads;
    return RateStruct{total / seconds, total / (cpuTotal / threads)};
}

// Best of three runs, each form on its own.
template <typename Lookup>
RateStruct BestRate(int threads, std::size_t perThread, ID first, ID count, bool hot, Lookup lookup) {
    RateStruct best;
    for (int run = 0; run < 3; ++run) {
        const RateStruct rate = Rate(threads, perThread, first, count, hot, lookup);
        best.wall = std::max(best.wall, rate.wall);
        best.cpu = std::max(best.cpu, rate.cpu);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t perThread = argc > 1 ? static_cast<std::size_t>(std::max(1000, std::atoi(argv[1]))) : 200000;
    BuildModel();
    const CElementManagerInner& store = CElementManagerInner::Instance();
    CElementManagerInner& mutableStore = CElementManagerInner::Instance();

    std::unordered_map<ID, CElementManagerInner::Ref<Inventory::CCameraElement>> plain;
    for (ID i = 0; i < kCameras; ++i) {
        plain.emplace(kFirstCamera + i, store.FindCameraElementByID(kFirstCamera + i));
    }
    auto mapLookup = [&](const std::vector<ID>& probes) {
        std::size_t hits = 0;
        for (const ID id : probes) {
            const auto found = plain.find(id);
            CElementManagerInner::Ref<Inventory::CCameraElement> ref =
                found == plain.end() ? CElementManagerInner::Ref<Inventory::CCameraElement>() : found->second;
            hits += ref ? 1 : 0;
        }
        return hits;
    };
    auto cameras = [&](const std::vector<ID>& probes) {
        std::size_t hits = 0;
        for (const ID id : probes) {
            hits += store.FindCameraElementByID(id) ? 1 : 0;
        }
        return hits;
    };
    auto anyKind = [&](const std::vector<ID>& probes) {
        std::size_t hits = 0;
        for (const ID id : probes) {
            hits += mutableStore.FindElementByID(id) ? 1 : 0;
        }
        return hits;
    };
    struct FigureStruct {
        const char* name;
        bool hot;
        bool doors;
    };
    const FigureStruct figures[] = {{"camera", false, false}, {"camera-hot", true, false}, {"any-kind", false, true}};
    const int threadCounts[] = {1, 4, 8};
    std::printf("hardware threads: %u; %zu lookups per thread\n", std::thread::hardware_concurrency(), perThread);
    for (const bool hot : {false, true}) {
        const RateStruct map = BestRate(1, perThread, kFirstCamera, kCameras, hot, mapLookup);
        const char* const suffix = hot ? "-hot" : "";
        std::printf("lookups/map%s-1-per-sec: %.0f\n", suffix, map.wall);
        std::printf("lookups/map%s-1-per-cpu-sec: %.0f\n", suffix, map.cpu);
        for (const FigureStruct& figure : figures) {
            if (figure.hot != hot) {
                continue;
            }
            RateStruct rates[3];
            for (int i = 0; i < 3; ++i) {
                rates[i] = figure.doors ? BestRate(threadCounts[i], perThread, kFirstDoor, kDoors, hot, anyKind)
                                        : BestRate(threadCounts[i], perThread, kFirstCamera, kCameras, hot, cameras);
                std::printf("lookups/%s-%d-per-sec: %.0f\n", figure.name, threadCounts[i], rates[i].wall);
                std::printf("lookups/%s-%d-per-cpu-sec: %.0f\n", figure.name, threadCounts[i], rates[i].cpu);
            }
            std::printf("lookups/%s-1-over-map: %.2f\n", figure.name, rates[0].wall / map.wall);
            std::printf("lookups/%s-4-over-1: %.2f\n", figure.name, rates[1].wall / rates[0].wall);
            std::printf("lookups/%s-8-over-1: %.2f\n", figure.name, rates[2].wall / rates[0].wall);
            std::printf("lookups/%s-4-over-1-cpu: %.2f\n", figure.name, rates[1].cpu / rates[0].cpu);
            std::printf("lookups/%s-8-over-1-cpu: %.2f\n", figure.name, rates[2].cpu / rates[0].cpu);
        }
    }

    plain.clear();
    mutableStore.UninitManager();
    Inventory::CAreaManager::Instance().UnInit();
    return 0;
}
