// The configuration cameras carry of their own: person-queue areas and
// thermometry presets (the business-intelligence module) and VCA rules (the
// alarm module).
//
// The model keeps one record per camera and kind (the codes are in
// central_sim/Endpoints.h), filed under the key the listener's site is asked
// by: the camera's element id on the central site, its camera number on a
// remote site. A record holds the camera's part of the answer as it stands:
//   person queues  {"ID":key,"QueueConfigList":{"QueueConfig":[{"ID","Name"}]}}
//   thermometry    {"ID":key,"PresetConfigList":{"PresetConfig":[{"No","Name",
//                   "PointConfigList":{"PointConfig":[{"ID","Name"}]}}]}}
//   VCA rules      {"ID":key,"ExpandInfo":{"SubNodes":[{"ID":{"Value"},
//                   "Name":{"Value"},"SubNodes":[...]}]}}
// Each answer lists, in the order the request names them, the cameras that
// have a record; the others are left out. VCA rules come with their
// sub-nodes only when the request's EventFlags ask for "NeedSourceSubNode",
// and only for the camera source type (1001).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kQueueConfigPath = "/OPCAL/Hornbeam/BI/V1/PersonQueue/QueueConfig";
constexpr const char* kPointConfigPath = "/OPCAL/Hornbeam/BI/V1/Thermometry/PointConfig";
constexpr const char* kSourceQueryPath = "/OPCAL/Hornbeam/AlarmPlugin/V1/SourceQuery";

// Requests naming more cameras than this are refused, so that a client bug
// cannot make one answer huge.
constexpr std::size_t kMaxRequestedCameras = 1000;
constexpr std::int64_t kCameraSourceType = 1001;
constexpr const char* kNeedSubNodes = "NeedSourceSubNode";

bool IsCameraKey(const rapidjson::Value& value) {
    return value.IsInt64() && value.GetInt64() >= 0 && value.GetInt64() <= 0xFFFFFFFFll;
}

// The keys of a "12,15" text; false when a piece is not a key.
bool ParseKeyText(const std::string& text, std::vector<std::uint32_t>& keys) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        if (piece.empty() || piece.size() > 10 ||
            !std::all_of(piece.begin(), piece.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        const unsigned long long value = std::stoull(piece);
        if (value > 0xFFFFFFFFull) {
            return false;
        }
        keys.push_back(static_cast<std::uint32_t>(value));
        start = comma + 1;
    }
    return true;
}

// The keys of an array of integers, or of objects with an integer at `member`
// (null: the elements themselves); false when an element is not one.
bool ParseKeyArray(const rapidjson::Value& array, const char* member, std::vector<std::uint32_t>& keys) {
    for (const rapidjson::Value& element : array.GetArray()) {
        const rapidjson::Value* key = member == nullptr ? &element : FindPath(element, member);
        if (key == nullptr || !IsCameraKey(*key)) {
            return false;
        }
        keys.push_back(static_cast<std::uint32_t>(key->GetInt64()));
    }
    return true;
}

bool RefuseOrAccept(CCall& call, bool parsed, const std::vector<std::uint32_t>& keys, const char* what) {
    if (!parsed) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, what);
        return false;
    }
    if (keys.size() > kMaxRequestedCameras) {
        call.Fail(413, ErrorValues::kModule, ErrorValues::kTooLarge, "too many cameras");
        return false;
    }
    return true;
}

// Writes at `arrayPath` of Data each asked camera's record, as `shape` makes
// its answer entry.
template <typename Shape>
void AnswerCameras(CCall& call, int recordType, const std::vector<std::uint32_t>& keys, const char* arrayPath,
                   Shape shape) {
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value cameras(rapidjson::kArrayType);
    for (const std::uint32_t key : keys) {
        const RecordPtr record = call.Model().Find(recordType, key);
        if (record) {
            cameras.PushBack(shape(*record, alloc), alloc);
        }
    }
    SetValue(call.Reply().Data(), arrayPath, std::move(cameras), alloc);
}

rapidjson::Value CopyRecord(const rapidjson::Value& record, JsonAllocator& alloc) {
    return rapidjson::Value(record, alloc);
}

void ServeQueueConfig(CCall& call) {
    const rapidjson::Value* ids = FindPath(call.Body(), "QueueConfigRequest/CameraElementIDs");
    std::vector<std::uint32_t> keys;
    const bool parsed = ids != nullptr && ids->IsString() && ParseKeyText(ids->GetString(), keys);
    if (RefuseOrAccept(call, parsed, keys, "CameraElementIDs must be a text of ids")) {
        AnswerCameras(call, InCameraRecordTypes::kQueueConfig, keys, "CameraElementList/CameraElement", &CopyRecord);
    }
}

void ServePointConfig(CCall& call) {
    const rapidjson::Value* cameras = FindPath(call.Body(), "PointConfigRequest/CameraElementList/CameraElement");
    std::vector<std::uint32_t> keys;
    const bool parsed = cameras != nullptr && cameras->IsArray() && ParseKeyArray(*cameras, "ID", keys);
    if (RefuseOrAccept(call, parsed, keys, "CameraElement must be an array of {\"ID\"}")) {
        AnswerCameras(call, InCameraRecordTypes::kPointConfig, keys, "CameraElementList/CameraElement", &CopyRecord);
    }
}

bool AsksForSubNodes(const rapidjson::Value& filter) {
    const rapidjson::Value* flags = FindPath(filter, "ExceptEventType/EventFlags");
    if (flags == nullptr || !flags->IsArray()) {
        return false;
    }
    return std::any_of(flags->Begin(), flags->End(),
                       [](const rapidjson::Value& flag) { return flag.IsString() && flag.GetString() == std::string(kNeedSubNodes); });
}

bool AsksForCameras(const rapidjson::Value& filter) {
    const rapidjson::Value* types = FindPath(filter, "SourceType");
    if (types == nullptr || !types->IsArray()) {
        return false;
    }
    return std::any_of(types->Begin(), types->End(), [](const rapidjson::Value& type) {
        return type.IsInt64() && type.GetInt64() == kCameraSourceType;
    });
}

// Removes the sub-nodes of every node of a VCA answer entry.
void DropSubNodes(rapidjson::Value& entry) {
    if (!entry.IsObject()) {
        return;
    }
    const auto info = entry.FindMember("ExpandInfo");
    if (info == entry.MemberEnd() || !info->value.IsObject()) {
        return;
    }
    const auto nodes = info->value.FindMember("SubNodes");
    if (nodes == info->value.MemberEnd() || !nodes->value.IsArray()) {
        return;
    }
    for (rapidjson::Value& node : nodes->value.GetArray()) {
        if (node.IsObject()) {
            node.RemoveMember("SubNodes");
        }
    }
}

void ServeSourceQuery(CCall& call) {
    const rapidjson::Value* filter = FindPath(call.Body(), "RequestSourceQueryList/Filter");
    const rapidjson::Value* ids = filter != nullptr ? FindPath(*filter, "IDList") : nullptr;
    std::vector<std::uint32_t> keys;
    const bool parsed = ids != nullptr && ids->IsArray() && ParseKeyArray(*ids, nullptr, keys);
    if (!RefuseOrAccept(call, parsed, keys, "IDList must be an array of ids")) {
        return;
    }
    if (!AsksForCameras(*filter)) {
        keys.clear();
    }
    const bool subNodes = AsksForSubNodes(*filter);
    AnswerCameras(call, InCameraRecordTypes::kSourceQuery, keys, "ResponseSourceQueryList/SourceQueryList",
                  [subNodes](const rapidjson::Value& record, JsonAllocator& alloc) {
                      rapidjson::Value entry(record, alloc);
                      if (!subNodes) {
                          DropSubNodes(entry);
                      }
                      return entry;
                  });
}

}  // namespace
}  // namespace details

void RegisterInCameraEndpoints(CRouter& router) {
    router.Add("GET", details::kQueueConfigPath, &details::ServeQueueConfig);
    router.Add("GET", details::kPointConfigPath, &details::ServePointConfig);
    router.Add("GET", details::kSourceQueryPath, &details::ServeSourceQuery);
}

}  // namespace CentralSim
