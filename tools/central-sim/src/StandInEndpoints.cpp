#include "central_sim/Endpoints.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"

namespace CentralSim {
namespace details {
namespace {

void Login(CCall& call) {
    const rapidjson::Value* name = FindPath(call.Body(), "/LoginRequest/UserName");
    const rapidjson::Value* password = FindPath(call.Body(), "/LoginRequest/Password");
    if (!name || !name->IsString() || !password || !password->IsString()) {
        call.Fail(401, ErrorValues::kModule, ErrorValues::kWrongLogin, "wrong user or password");
        return;
    }
    SessionStruct session;
    const auto result = call.Sessions().Login(std::string(name->GetString(), name->GetStringLength()),
                                              std::string(password->GetString(), password->GetStringLength()), session);
    if (result == CSessionStore::LoginResult::kWrongCredentials) {
        call.Fail(401, ErrorValues::kModule, ErrorValues::kWrongLogin, "wrong user or password");
        return;
    }
    if (result == CSessionStore::LoginResult::kNoRandomness) {
        call.Fail(500, ErrorValues::kModule, ErrorValues::kInternal, "no session could be made");
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value& data = call.Reply().Data();
    SetString(data, "Token", session.token, alloc);
    SetInt(data, "UserID", session.userId, alloc);
    rapidjson::Value items(rapidjson::kArrayType);
    for (const std::string& item : session.permissionItems) {
        items.PushBack(MakeString(item, alloc), alloc);
    }
    SetValue(data, "PermissionItems", std::move(items), alloc);
    SetString(data, "EncryptKey", session.encryptKey, alloc);
}

void ResourceChanges(CCall& call) {
    const int since = ReadClientVersion(call.Body(), "");
    // The version is read first: a change landing in between is then listed
    // under a version the client will ask about again, never lost.
    const int version = call.Model().Version();
    std::string types;
    for (int type : call.Model().ChangedTypes(since)) {
        types += (types.empty() ? "" : ",") + std::to_string(type);
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    SetInt(call.Reply().Data(), "ServerResourceVersion", version, alloc);
    SetString(call.Reply().Data(), "ChangedTypes", types, alloc);
}

}  // namespace
}  // namespace details

void RegisterStandInEndpoints(CRouter& router) {
    router.Add("POST", Paths::kLogin, &details::Login);
    router.Add("GET", Paths::kResourceChanges, &details::ResourceChanges);
}

void RegisterDefaultEndpoints(CRouter& router) {
    RegisterStandInEndpoints(router);
    RegisterAreaEndpoints(router);
    RegisterSiteEndpoints(router);
    RegisterElementEndpoints(router);
    RegisterElementDetailEndpoints(router);
    RegisterUserViewEndpoints(router);
    RegisterPhysicalEndpoints(router);
    RegisterDeviceServiceEndpoints(router);
    RegisterNvrLoginEndpoints(router);
    RegisterSearchEndpoints(router);  // after the lists it shares paths with
    RegisterEmapSerialEndpoints(router);  // after the e-map search it shares paths with
    RegisterConfigEndpoints(router);
    RegisterVideoSettingEndpoints(router);
    RegisterRemoteChangeEndpoints(router);
    RegisterInCameraEndpoints(router);
    RegisterStatusEndpoints(router);
    RegisterPersonGroupEndpoints(router);
    RegisterPersonEndpoints(router);
}

}  // namespace CentralSim
