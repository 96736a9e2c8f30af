// The status poll: the answering site's global status version and, per
// resource type, the ids online and offline. A client that already holds the
// current version gets the version alone; any other client (no version, or
// an older one) gets every list.

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/StatusBoard.h"

namespace CentralSim {
namespace details {
namespace {

void ResourceStatusVersion(CCall& call) {
    const CStatusBoard& board = call.Model().Status();
    const int version = board.Version();
    const std::int64_t clientVersion = GetInt(call.Body(), "StatusResourceVersionRequest/ClientVersion", -1);
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value& data = call.Reply().Data();
    SetInt(data, "StatusResource/GlobalVersion", version, alloc);
    rapidjson::Value items(rapidjson::kArrayType);
    if (clientVersion != version) {
        for (const auto& [type, lists] : board.Lists()) {
            rapidjson::Value item(rapidjson::kObjectType);
            SetInt(item, "Type", type, alloc);
            SetString(item, "OnlineIDs", JoinIds(lists.online), alloc);
            SetString(item, "OfflineIDs", JoinIds(lists.offline), alloc);
            items.PushBack(std::move(item), alloc);
        }
    }
    SetValue(data, "StatusResource/StatusInfo", std::move(items), alloc);
}

}  // namespace
}  // namespace details

void RegisterStatusEndpoints(CRouter& router) {
    router.Add("GET", Paths::kResourceStatusVersion, &details::ResourceStatusVersion);
}

}  // namespace CentralSim
