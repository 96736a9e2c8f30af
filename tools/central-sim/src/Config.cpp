#include "central_sim/Config.h"

#include <fstream>
#include <sstream>

#include "central_sim/Json.h"

namespace CentralSim {
namespace details {
namespace {

constexpr std::size_t kMaxConfigBytes = 4 * 1024 * 1024;

bool Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

// Reads an optional integer member into `out`; false when it is present but
// not an integer in [low, high].
template <class T>
bool ReadInt(const rapidjson::Value& object, const char* key, std::int64_t low, std::int64_t high, T& out,
             std::string* error) {
    const rapidjson::Value* value = FindPath(object, key);
    if (!value) {
        return true;
    }
    if (!value->IsInt64() || value->GetInt64() < low || value->GetInt64() > high) {
        return Fail(error, std::string("\"") + key + "\" must be an integer in " + std::to_string(low) + ".." +
                               std::to_string(high));
    }
    out = static_cast<T>(value->GetInt64());
    return true;
}

bool ReadText(const rapidjson::Value& object, const char* key, std::string& out, std::string* error) {
    const rapidjson::Value* value = FindPath(object, key);
    if (!value) {
        return true;
    }
    if (!value->IsString()) {
        return Fail(error, std::string("\"") + key + "\" must be a text");
    }
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool ReadUser(const rapidjson::Value& item, UserStruct& user, std::string* error) {
    if (!item.IsObject()) {
        return Fail(error, "each of \"Users\" must be an object");
    }
    std::string passwordFile;
    if (!ReadText(item, "UserName", user.name, error) || !ReadText(item, "Password", user.password, error) ||
        !ReadText(item, "PasswordFile", passwordFile, error) ||
        !ReadInt(item, "UserID", 0, INT64_MAX, user.id, error)) {
        return false;
    }
    if (user.name.empty()) {
        return Fail(error, "a user without \"UserName\"");
    }
    if (!passwordFile.empty() && !ReadSecretFile(passwordFile, user.password, error)) {
        return false;
    }
    if (const rapidjson::Value* items = FindPath(item, "PermissionItems")) {
        if (!items->IsArray()) {
            return Fail(error, "\"PermissionItems\" must be an array of texts");
        }
        for (const rapidjson::Value& permission : items->GetArray()) {
            if (!permission.IsString()) {
                return Fail(error, "\"PermissionItems\" must be an array of texts");
            }
            user.permissionItems.emplace_back(permission.GetString(), permission.GetStringLength());
        }
    }
    return true;
}

}  // namespace
}  // namespace details

const std::vector<GeneratorSettingStruct>& GeneratorSettings() {
    using G = GeneratorOptionsStruct;
    static const std::vector<GeneratorSettingStruct> settings = {
        {"sites", "Sites", "remote sites beside the central site, each on its own port", &G::remoteSites},
        {"root-areas", "RootAreas", "root areas per site", &G::rootAreas},
        {"area-depth", "AreaDepth", "levels of the area tree, the roots included", &G::areaDepth},
        {"area-fan-out", "AreaFanOut", "child areas of every area above the last level", &G::areaFanOut},
        {"cameras-per-area", "CamerasPerArea", "cameras (1001) in every area", &G::camerasPerArea},
        {"doors-per-area", "DoorsPerArea", "doors (1002) in every area", &G::doorsPerArea},
        {"alarm-inputs-per-area", "AlarmInputsPerArea", "alarm inputs (1003) in every area", &G::alarmInputsPerArea},
        {"elevators-per-area", "ElevatorsPerArea", "elevators (1005) in every area", &G::elevatorsPerArea},
        {"floors-per-elevator", "FloorsPerElevator", "floors of every elevator", &G::floorsPerElevator},
        {"radars-per-area", "RadarsPerArea", "radars (1006) in every area", &G::radarsPerArea},
        {"others-per-area", "OthersPerArea", "\"other\" elements in every area", &G::othersPerArea},
        {"other-type", "OtherElementType", "type code of the \"other\" elements (1000..1999)", &G::otherElementType},
        {"third-party-per-area", "ThirdPartyPerArea", "third-party elements (15000) in every central area", &G::thirdPartyPerArea},
        {"emaps-per-area", "EmapsPerArea", "e-maps (7000) in every area", &G::emapsPerArea},
        {"channels-per-device", "ChannelsPerDevice", "elements per encode device (2001)", &G::channelsPerDevice},
        {"record-servers", "RecordServers", "record servers (3001) of the central site", &G::recordServers},
        {"stream-media-servers", "StreamMediaServers", "stream-media servers (3002) of the central site", &G::streamMediaServers},
        {"custom-fields", "CustomFields", "area custom-field definitions (1104)", &G::areaCustomFields},
    };
    return settings;
}

bool ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return details::Fail(error, "cannot open " + path);
    }
    std::string content;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        content.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (content.size() > maxBytes) {
            return details::Fail(error, path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    if (in.bad()) {
        return details::Fail(error, "cannot read " + path);
    }
    text.swap(content);
    return true;
}

bool ReadSecretFile(const std::string& path, std::string& secret, std::string* error) {
    std::string text;
    if (!ReadTextFile(path, 64 * 1024, text, error)) {
        return false;
    }
    const auto end = text.find_first_of("\r\n");
    secret = text.substr(0, end);
    if (secret.empty()) {
        return details::Fail(error, path + " holds no password on its first line");
    }
    return true;
}

bool LoadServerConfig(const std::string& path, ServerOptionsStruct& options, std::string* error) {
    std::string text;
    if (!ReadTextFile(path, details::kMaxConfigBytes, text, error)) {
        return false;
    }
    rapidjson::Document doc;
    std::string parseError;
    if (!ParseJson(text, doc, &parseError) || !doc.IsObject()) {
        return details::Fail(error, path + ": not a JSON object" + (parseError.empty() ? "" : " (" + parseError + ")"));
    }
    ServerOptionsStruct read = options;
    std::string* e = error;
    if (!details::ReadInt(doc, "Port", 0, 65535, read.port, e) || !details::ReadInt(doc, "IoThreads", 1, 64, read.ioThreads, e) ||
        !details::ReadText(doc, "Cert", read.certFile, e) || !details::ReadText(doc, "Key", read.keyFile, e) ||
        !details::ReadText(doc, "Fixture", read.fixtureFile, e) ||
        !details::ReadInt(doc, "MaxBodyBytes", 1, 1LL << 32, read.maxBodyBytes, e) ||
        !details::ReadInt(doc, "MaxHeaderBytes", 1024, 1LL << 20, read.maxHeaderBytes, e) ||
        !details::ReadInt(doc, "IdleTimeoutMs", 1, 3600000, read.idleTimeoutMs, e)) {
        return false;
    }
    if (const rapidjson::Value* users = FindPath(doc, "Users")) {
        if (!users->IsArray()) {
            return details::Fail(error, "\"Users\" must be an array");
        }
        read.users.clear();
        for (const rapidjson::Value& item : users->GetArray()) {
            UserStruct user;
            if (!details::ReadUser(item, user, error)) {
                return false;
            }
            read.users.push_back(std::move(user));
        }
    }
    if (const rapidjson::Value* generator = FindPath(doc, "Generator")) {
        if (!generator->IsObject()) {
            return details::Fail(error, "\"Generator\" must be an object");
        }
        if (!details::ReadInt(*generator, "Seed", 0, 0xFFFFFFFFLL, read.generator.seed, e)) {
            return false;
        }
        for (const GeneratorSettingStruct& setting : GeneratorSettings()) {
            if (!details::ReadInt(*generator, setting.key, 0, INT32_MAX, read.generator.*setting.field, e)) {
                return false;
            }
        }
    }
    options = std::move(read);
    return true;
}

}  // namespace CentralSim
