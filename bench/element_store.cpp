// Element store benchmark: 100 000 cameras (and one door per area) over a
// tree of 10 000 areas, one top area with a fan-out of 10.
//
// Timed: creating the cameras in the store, finding cameras by id from 1 and
// from 8 threads, the cameras of an area (deep from the top, and shallow),
// and the counts: the live count of the whole tree against an area filter,
// the store's matching of cameras below the top, and an incremental change
// of the stored counts climbing from a leaf to the top.
//
// Usage: bench_element_store [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaFilterParam.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace {

using Inventory::CArea;
using Inventory::CAreaManager;
using Inventory::CElementManagerInner;
using Inventory::ID;
using Inventory::INVALID_ID;

constexpr ID kAreas = 10000;
constexpr ID kFanOut = 10;
constexpr ID kCamerasPerArea = 10;
constexpr ID kCameras = kAreas * kCamerasPerArea;
constexpr ID kFirstCamera = 1000000;
constexpr ID kFirstDoor = 2000000;
constexpr ID kTop = 1;

// Area ids from 1 in breadth-first order: area n's parent is (n - 2) / 10 + 1.
ID ParentOf(ID area) { return area == kTop ? INVALID_ID : (area - 2) / kFanOut + 1; }

Inventory::ElementAttributeStruct Attributes(ID id, ID area, comm_method::ResourceType type) {
    Inventory::ElementAttributeStruct attr;
    attr.element_id = id;
    attr.area_id = area;
    attr.element_type = type;
    attr.name = "element-" + std::to_string(id);
    attr.b_online = id % 3 != 0;
    return attr;
}

std::vector<Inventory::CameraStruct> CameraRecords() {
    std::vector<Inventory::CameraStruct> records;
    records.reserve(kCameras);
    for (ID i = 0; i < kCameras; ++i) {
        Inventory::CameraStruct record;
        record.element_attribute = Attributes(kFirstCamera + i, i / kCamerasPerArea + 1, comm_method::RESOURCE_CAMERA);
        record.element_attribute.channel_no = i;
        record.element_attribute.channel_id = kFirstCamera + i;
        records.push_back(record);
    }
    return records;
}

void BuildAreas() {
    CAreaManager& manager = CAreaManager::Instance();
    for (ID id = 1; id <= kAreas; ++id) {
        Inventory::AreaStruct record;
        record.workstation_id = 0;
        record.id = id;
        record.parent_id = ParentOf(id);
        record.name = "area-" + std::to_string(id);
        manager.CreateArea(record, false);
    }
}

void FillStore(const std::vector<Inventory::CameraStruct>& cameras) {
    CElementManagerInner& store = CElementManagerInner::Instance();
    for (const Inventory::CameraStruct& record : cameras) {
        store.CreateCameraElement(record, false);
    }
    for (ID area = 1; area <= kAreas; ++area) {
        Inventory::DoorStruct door;
        door.element_attribute = Attributes(kFirstDoor + area, area, comm_method::RESOURCE_DOOR);
        store.CreateDoorElement(door, false);
    }
}

// The area tree, built once.
void EnsureAreas() {
    static std::once_flag built;
    std::call_once(built, BuildAreas);
}

std::mutex g_modelMutex;
bool g_storeFull = false;  // guarded by g_modelMutex

// The areas and a full store, for every benchmark but creation.
void EnsureModel() {
    EnsureAreas();
    std::lock_guard<std::mutex> lock(g_modelMutex);
    if (!g_storeFull) {
        CElementManagerInner::Instance().UninitManager();
        CElementManagerInner::Instance().InitManager();
        FillStore(CameraRecords());
        g_storeFull = true;
    }
}

ID DeepestArea() { return kAreas; }

void BM_CreateCameras(benchmark::State& state) {
    EnsureAreas();
    {
        std::lock_guard<std::mutex> lock(g_modelMutex);
        g_storeFull = false;  // the store holds only cameras from here on
    }
    const std::vector<Inventory::CameraStruct> records = CameraRecords();
    CElementManagerInner& store = CElementManagerInner::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        store.UninitManager();
        store.InitManager();
        state.ResumeTiming();
        for (const Inventory::CameraStruct& record : records) {
            benchmark::DoNotOptimize(store.CreateCameraElement(record, false));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCameras);
}
BENCHMARK(BM_CreateCameras)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindCameraByID(benchmark::State& state) {
    EnsureModel();
    std::mt19937 random(static_cast<unsigned>(state.thread_index()) + 1);
    std::uniform_int_distribution<ID> anyCamera(kFirstCamera, kFirstCamera + kCameras - 1);
    std::vector<ID> probes(4096);
    for (ID& probe : probes) {
        probe = anyCamera(random);
    }
    const CElementManagerInner& store = CElementManagerInner::Instance();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.FindCameraElementByID(probes[next]));
        next = (next + 1) % probes.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FindCameraByID)->Threads(1)->Threads(8)->UseRealTime();

void BM_CamerasOfTopDeep(benchmark::State& state) {
    EnsureModel();
    const CArea::Ref top = CAreaManager::Instance().FindAreaByID(kTop);
    std::size_t listed = 0;
    for (auto _ : state) {
        std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
        top->GetCamerasOfCurrentArea(cameras, true);
        listed = cameras.size();
    }
    state.counters["cameras"] = static_cast<double>(listed);
}
BENCHMARK(BM_CamerasOfTopDeep)->Unit(benchmark::kMillisecond);

void BM_CamerasOfAreaShallow(benchmark::State& state) {
    EnsureModel();
    const CArea::Ref leaf = CAreaManager::Instance().FindAreaByID(DeepestArea());
    std::size_t listed = 0;
    for (auto _ : state) {
        std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
        leaf->GetCamerasOfCurrentArea(cameras, false);
        listed = cameras.size();
    }
    state.counters["cameras"] = static_cast<double>(listed);
}
BENCHMARK(BM_CamerasOfAreaShallow);

// The live count of the top area: doors, counted through the store's
// matching of every area of the tree.
void BM_LiveCountOfTop(benchmark::State& state) {
    EnsureModel();
    const CArea::Ref top = CAreaManager::Instance().FindAreaByID(kTop);
    auto filter = std::make_shared<Inventory::CFilterAreaParam>();
    filter->GetDataPtr()->vc_types = {comm_method::RESOURCE_DOOR};
    std::int32_t total = 0;
    for (auto _ : state) {
        std::shared_ptr<Inventory::CElementCount> count;
        top->GetElementCount(filter, count);
        total = count ? count->GetVal_total_num() : -1;
    }
    state.counters["elements"] = total;
}
BENCHMARK(BM_LiveCountOfTop)->Unit(benchmark::kMillisecond);

// What a live camera count asks of the store: every camera of the tree that
// passes the filter (an online filter, so that each camera is looked at).
void BM_MatchCamerasBelowTop(benchmark::State& state) {
    EnsureModel();
    Inventory::FilterAreaParam filter;
    filter.vc_types = {comm_method::RESOURCE_CAMERA};
    filter.online_element = static_cast<Inventory::CFilterAreaParam::OnlineState>(1);
    const Inventory::ReqElementsInArea request(filter, comm_method::RESOURCE_CAMERA, 0, kTop);
    std::size_t matched = 0;
    for (auto _ : state) {
        std::vector<Wren::Base::CScopedRefptr<Inventory::CElement>> found;
        CElementManagerInner::Instance().GetElementsInArea(request, found);
        matched = found.size();
    }
    state.counters["matched"] = static_cast<double>(matched);
}
BENCHMARK(BM_MatchCamerasBelowTop)->Unit(benchmark::kMillisecond);

// One camera more, then one fewer, in the deepest area: each call changes
// every area from there to the top and tells each of them.
void BM_IncrementalCountFromLeaf(benchmark::State& state) {
    EnsureModel();
    const CArea::Ref leaf = CAreaManager::Instance().FindAreaByID(DeepestArea());
    const std::map<comm_method::ResourceType, Inventory::ElementCount> up{{comm_method::RESOURCE_CAMERA, {1, 1}}};
    const std::map<comm_method::ResourceType, Inventory::ElementCount> down{{comm_method::RESOURCE_CAMERA, {-1, -1}}};
    bool adding = true;
    for (auto _ : state) {
        leaf->SetElementCount(adding ? up : down, true);
        adding = !adding;
    }
    std::vector<Inventory::CArea::Ref> path;
    leaf->GetParentAreaPath(path);
    state.counters["areas-changed"] = static_cast<double>(path.size() + 1);
}
BENCHMARK(BM_IncrementalCountFromLeaf);

}  // namespace

BENCHMARK_MAIN();
