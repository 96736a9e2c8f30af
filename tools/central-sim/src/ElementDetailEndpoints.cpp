// Element details that other modules than the element list serve: the radar
// details of the intrusion-alarm module.
//
// The zones and alarm lines of a radar are kept in the radar's own record
// (type 1006), as the arrays "RadarZoneList/RadarZone" and
// "AlarmLineRuleList/AlarmLineRule" of {"ID", "BaseInfo":{"Name"}} entries;
// a radar without them has none. The details answer lists, in the order the
// request names them, every live radar among the requested ids.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kRadarDetailsPath = "/OPCAL/Hornbeam/IntrusionAlarm/V1/Radar/RadarDetails";
// The longest id list the endpoint reads: ids past it are ignored.
constexpr std::size_t kMaxRequestedRadars = 100000;

// The decimal ids of a "1,2,3" text; pieces that are not ids are skipped.
std::vector<std::uint32_t> ParseIds(const std::string& text) {
    std::vector<std::uint32_t> ids;
    std::size_t start = 0;
    while (start <= text.size() && ids.size() < kMaxRequestedRadars) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        bool digits = !piece.empty() && piece.size() <= 10;
        for (const char c : piece) {
            digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
        }
        if (digits) {
            const unsigned long long value = std::stoull(piece);
            if (value <= 0xFFFFFFFFull) {
                ids.push_back(static_cast<std::uint32_t>(value));
            }
        }
        start = comma + 1;
    }
    return ids;
}

// The record's array at `path`, copied; an empty array when it has none.
rapidjson::Value CopyArray(const rapidjson::Value& record, const char* path, JsonAllocator& alloc) {
    const rapidjson::Value* found = FindPath(record, path);
    if (found == nullptr || !found->IsArray()) {
        return rapidjson::Value(rapidjson::kArrayType);
    }
    return rapidjson::Value(*found, alloc);
}

void ServeRadarDetails(CCall& call) {
    const rapidjson::Value* ids = FindPath(call.Body(), "RadarDetailsRequest/ExtraRequest/RadarElementIDs");
    if (ids == nullptr || !ids->IsString()) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "RadarElementIDs must be a text");
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value entries(rapidjson::kArrayType);
    for (const std::uint32_t id : ParseIds(ids->GetString())) {
        const RecordPtr radar = call.Model().Find(ResourceTypes::kRadar, id);
        if (!radar) {
            continue;
        }
        rapidjson::Value entry(rapidjson::kObjectType);
        SetInt(entry, "ID", id, alloc);
        SetValue(entry, "RadarZoneList/RadarZone", CopyArray(*radar, "RadarZoneList/RadarZone", alloc), alloc);
        SetValue(entry, "AlarmLineRuleList/AlarmLineRule", CopyArray(*radar, "AlarmLineRuleList/AlarmLineRule", alloc),
                 alloc);
        entries.PushBack(std::move(entry), alloc);
    }
    SetValue(call.Reply().Data(), "RadarElementList/RadarElement", std::move(entries), alloc);
}

}  // namespace
}  // namespace details

void RegisterElementDetailEndpoints(CRouter& router) {
    router.Add("GET", details::kRadarDetailsPath, &details::ServeRadarDetails);
}

}  // namespace CentralSim
