// The login token of an NVR sub-system storage server.
//
// A token belongs to a record server of "Type" 10 and is kept in the
// server's record under the server's own key "NVRSubSysToken"
// ({"Token": "<cipher text>", "Session": "..."}), which the record-server
// list answers along and the client ignores there. The block is answered
// exactly as stored (tests store the token enciphered with the test
// cipher); a server without the block answers success without it. An id
// that names no NVR sub-system is refused.

#include <cstdint>
#include <string>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

constexpr int kNvrSubSystemType = 10;

void NvrSubSystemToken(CCall& call) {
    const rapidjson::Value* id = FindPath(call.Body(), "/NVRSubInfoReq/ID");
    if (id == nullptr || !id->IsInt64()) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "NVRSubInfoReq/ID is not an integer");
        return;
    }
    const std::int64_t server = id->GetInt64();
    if (server < 0 || server > 0xFFFFFFFFll) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, "no such NVR sub-system");
        return;
    }
    const RecordPtr record = call.Model().Find(ResourceTypes::kRecordServer, static_cast<std::uint32_t>(server));
    if (!record || GetInt(*record, "Type", -1) != kNvrSubSystemType) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, "no such NVR sub-system");
        return;
    }
    const rapidjson::Value* token = FindPath(*record, "NVRSubSysToken");
    if (token == nullptr || !token->IsObject()) {
        return;  // a success without a token block
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value copy(*token, alloc);
    SetValue(call.Reply().Data(), "NVRSubSysToken", std::move(copy), alloc);
}

}  // namespace
}  // namespace details

void RegisterNvrLoginEndpoints(CRouter& router) {
    router.Add("GET", Paths::kNvrSubSystemToken, &details::NvrSubSystemToken);
}

}  // namespace CentralSim
