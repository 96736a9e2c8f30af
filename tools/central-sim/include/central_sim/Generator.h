#pragma once
// Deterministic inventories: the same options give the same records, ids and
// GUIDs on every run, so tests can name what they expect.
//
// GenerateFixture builds the fixture form CInventoryModel::Load reads; the
// Make*Record functions build single records of each kind with the keys the
// kind's answers carry, for tests and run-time edits.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

namespace CentralSim {

struct GeneratorOptionsStruct {
    std::uint32_t seed = 1;
    int remoteSites = 0;          // sites 1..remoteSites beside the central site 0
    int rootAreas = 1;            // per site
    int centralRootAreas = -1;    // the central site's own count of root areas; -1: rootAreas
    int areaDepth = 2;            // levels of the area tree, the roots included
    int areaFanOut = 3;           // children of every area above the last level
    int camerasPerArea = 2;
    int doorsPerArea = 1;
    int alarmInputsPerArea = 1;
    int elevatorsPerArea = 0;
    int floorsPerElevator = 3;
    int radarsPerArea = 0;
    int othersPerArea = 0;
    int otherElementType = 1026;  // the type code of the "other" elements
    int thirdPartyPerArea = 0;
    int emapsPerArea = 0;
    int channelsPerDevice = 8;    // device-backed elements per encode device
    int recordServers = 1;        // central site only
    int streamMediaServers = 1;   // central site only
    int areaCustomFields = 2;     // definitions; every area carries a value of each
    int icons = 0;                // central site only
    int recordSettings = 0;       // one for each of the first central cameras; at most one per camera
    int deployControlGroups = 0;  // central site only, each holding one central camera; none without cameras
    int persons = 0;              // central site only; each carries a value of every person custom field
    int personCustomFields = 0;   // definitions; every third one is a selection field with three presets
};

// Refuses sizes that are negative, out of range, or that would make more
// records than a test machine holds comfortably.
bool ValidateGeneratorOptions(const GeneratorOptionsStruct& options, std::string* error = nullptr);

// {"Records": {"<type>": [...]}} for every site: records of remote sites carry
// their "SiteID" and the remote layout of device and channel keys.
bool GenerateFixture(const GeneratorOptionsStruct& options, rapidjson::Document& fixture,
                     std::string* error = nullptr);

struct AreaSpecStruct {
    std::uint32_t id = 0;
    std::uint32_t siteId = 0;
    std::int64_t parentId = -1;   // -1: a root area
    std::string name;
    std::string guid;
    int areaType = 0;
    // (definition id, name, type, value) of each custom field the area carries.
    struct CustomFieldStruct {
        std::uint32_t id = 0;
        std::string name;
        int type = 0;
        std::string value;
    };
    std::vector<CustomFieldStruct> customFields;
};

struct ElementSpecStruct {
    int type = 1001;              // 1001, 1002, 1003, 1005, 1006, 15000, or an "other" code
    std::uint32_t id = 0;
    std::uint32_t siteId = 0;
    std::uint32_t areaId = 0;
    std::string areaName;
    std::string name;
    std::string guid;
    bool online = true;
    std::uint32_t deviceId = 0;   // 0: not on a device
    std::string deviceAddress;
    int channelNo = 1;
    std::uint32_t firstFloorId = 0;  // elevators: floors take ids from here on
    int floors = 0;
};

struct DeviceSpecStruct {
    std::uint32_t id = 0;
    std::uint32_t siteId = 0;
    std::string name;
    std::string guid;
    std::string address;
    int channels = 0;
    bool online = true;
};

struct SiteSpecStruct {
    std::uint32_t id = 0;
    std::string name;
    std::string guid;
    std::string address = "127.0.0.1";
    int port = 0;
    bool online = true;
};

rapidjson::Document MakeAreaRecord(const AreaSpecStruct& spec);
rapidjson::Document MakeElementRecord(const ElementSpecStruct& spec);
rapidjson::Document MakeEncodeDeviceRecord(const DeviceSpecStruct& spec);
rapidjson::Document MakeSiteRecord(const SiteSpecStruct& spec);
rapidjson::Document MakeIconRecord(std::uint32_t id, const std::string& typeName, const std::string& filePath);
rapidjson::Document MakeRecordSettingRecord(std::uint32_t id, std::uint32_t cameraId, std::uint32_t siteId);
rapidjson::Document MakeDeployControlGroupRecord(std::uint32_t id, const std::string& name, std::uint32_t cameraId);
rapidjson::Document MakeRecordServerRecord(std::uint32_t id, const std::string& name, const std::string& address);
rapidjson::Document MakeStreamMediaServerRecord(std::uint32_t id, const std::string& name, const std::string& address);
rapidjson::Document MakeEmapRecord(std::uint32_t id, std::uint32_t siteId, const std::string& name,
                                   const std::string& areaIds);
rapidjson::Document MakeAreaCustomFieldRecord(std::uint32_t id, const std::string& name, int type);

// Persons in the answer form of the person-credential service. Their
// personal texts (names, e-mail, telephone, description, identity code) are
// held as the visible test cipher of the site they belong to,
// "ENC[<site>]:<text>", which the client deciphers with its test cipher.
struct PersonSpecStruct {
    std::uint32_t id = 0;
    std::uint32_t siteId = 0;
    std::string fullName;
    std::string personCode;
    std::int64_t groupId = 1;
    int type = 0;
    std::string phone;
    std::string identityCode;
    // (definition id, name, type, value) of each custom field the person carries.
    std::vector<AreaSpecStruct::CustomFieldStruct> customFields;
};
std::string PersonCipherText(const std::string& plain, std::uint32_t siteId);
rapidjson::Document MakePersonRecord(const PersonSpecStruct& spec);
// A custom person field definition; `presets` are (id, text) pairs.
rapidjson::Document MakePersonCustomFieldRecord(std::uint32_t id, const std::string& name, int type,
                                                const std::vector<std::pair<std::uint32_t, std::string>>& presets);

}  // namespace CentralSim
