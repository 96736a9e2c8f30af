#include "central_sim/Generator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "central_sim/Json.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

constexpr double kMaxGeneratedRecords = 2000000;

// Where the device and channel keys of an element sit: the central site nests
// them under "Device/", a remote site flattens them into "Rsm...".
struct LayoutStruct {
    std::string device;
    std::string channel;
};

LayoutStruct LayoutFor(std::uint32_t siteId) {
    if (siteId == 0) {
        return {"Device/DeviceInfo/BaseInfo/", "Device/ChannelInfo/"};
    }
    return {"RsmDevice/", "RsmChannel/"};
}

using ExtrasFn = void (*)(rapidjson::Document&, const ElementSpecStruct&, const LayoutStruct&);

void CameraExtras(rapidjson::Document& doc, const ElementSpecStruct&, const LayoutStruct& layout) {
    auto& a = doc.GetAllocator();
    SetInt(doc, layout.channel + "MultiStreamProto", 1, a);
    SetInt(doc, layout.channel + "Adaption/StreamType", 0, a);
    SetInt(doc, layout.channel + "Adaption/IsSupportPlayBack", 1, a);
    SetString(doc, "PlaybackTimeLimit", "", a);
}

void AlarmInputExtras(rapidjson::Document& doc, const ElementSpecStruct&, const LayoutStruct&) {
    auto& a = doc.GetAllocator();
    // Alarm inputs keep their channel keys under "Device/ChannelInfo/" on every site.
    const std::string c = "Device/ChannelInfo/";
    SetInt(doc, c + "AlarmInputType", 0, a);
    for (const char* key : {"BypassStatus", "FaultStatus", "AlarmStatus", "ArmStatus"}) {
        SetInt(doc, c + "Status/" + key, 0, a);
    }
    SetFields(doc, {
        {c + "Status/DetectorConnectStatus", 1},
        {c + "Status/PowerStatus", 1},
        {c + "AbilitySet/IsSupportGuard", 1},
        {c + "AbilitySet/IsSupportByPass", 1},
        {c + "SubSystem/ID", 1},
        {c + "SubSystem/Name", "Subsystem 1"},
        {c + "Arming", 0},
    }, a);
    SetObjectRows(
        doc, c + "LinkageSubSystemList/LinkageSubSystem", 1,
        [&a](rapidjson::Value& entry, std::size_t) { entry.AddMember("No", 1, a); }, a);
}

void DoorControlAbilities(rapidjson::Document& doc) {
    auto& a = doc.GetAllocator();
    SetString(doc, "AbilityExtend/DoorControl", "0,1,2,3", a);
    SetString(doc, "AbilityExtend/DoorStatusDiaplay", "0,1,2", a);
}

void DoorExtras(rapidjson::Document& doc, const ElementSpecStruct&, const LayoutStruct& layout) {
    auto& a = doc.GetAllocator();
    DoorControlAbilities(doc);
    for (const char* key : {"MagnetState", "LockState", "PolicyState", "PolicyStateIn", "PolicyStateOut"}) {
        SetInt(doc, layout.channel + "Status/" + key, 0, a);
    }
    SetString(doc, layout.channel + "SupportPreviewCardReaderList", "", a);
}

void ElevatorExtras(rapidjson::Document& doc, const ElementSpecStruct& spec, const LayoutStruct&) {
    auto& a = doc.GetAllocator();
    DoorControlAbilities(doc);
    const auto floors = static_cast<std::size_t>(std::max(spec.floors, 0));
    SetObjectRows(
        doc, "FloorElementList/FloorElement", floors,
        [&](rapidjson::Value& floor, std::size_t index) {
            const int i = static_cast<int>(index);
            const std::uint32_t floorId = spec.firstFloorId + static_cast<std::uint32_t>(i);
            SetFields(floor, {
                {"BaseInfo/ID", floorId},
                {"BaseInfo/IDInRemoteSite", spec.siteId == 0 ? 0 : floorId},
                {"BaseInfo/GUID", spec.guid + "-F" + std::to_string(i + 1)},
                {"BaseInfo/Name", spec.name + " Floor " + std::to_string(i + 1)},
                {"BaseInfo/FloorNo", i + 1},
                {"FloorStatus/LockState", 0},
                {"FloorStatus/PolicyState", 0},
                {"Permission", "1,2,3"},
            }, a);
        },
        a);
}

void RadarExtras(rapidjson::Document& doc, const ElementSpecStruct&, const LayoutStruct&) {
    SetInt(doc, "Device/ChannelInfo/ArmingStatus", 0, doc.GetAllocator());
}

const std::map<int, ExtrasFn>& KindExtras() {
    static const std::map<int, ExtrasFn> table = {
        {ResourceTypes::kCamera, &CameraExtras},   {ResourceTypes::kDoor, &DoorExtras},
        {ResourceTypes::kAlarmInput, &AlarmInputExtras}, {ResourceTypes::kElevator, &ElevatorExtras},
        {ResourceTypes::kRadar, &RadarExtras},
    };
    return table;
}

void DeviceAndChannel(rapidjson::Document& doc, const ElementSpecStruct& spec, const LayoutStruct& layout) {
    auto& a = doc.GetAllocator();
    const std::string& d = layout.device;
    SetFields(doc, {
        {spec.siteId == 0 ? d + "AddByOvlink/OvlinkProtocolVersion" : d + "OvlinkProtocolVersion", ""},
        {d + "TovikSubSerial", ""},
        {d + "LoginAddress", spec.deviceAddress},
        {d + "DeviceCategory", ResourceTypes::kEncodeDevice},
        {d + "DeviceSubCategory", 0},
        {d + "IPVersion", 0},
        {d + "ID", spec.deviceId},
        {d + "ProtocolTypeCategory", 0},
        {d + "Alias", "Device " + std::to_string(spec.deviceId)},
        {d + "StreamSecretKey", ""},
        {d + "SecureEncryptType", 1},
        {d + "DeviceClass", 0},
        {"Device/DeviceInfo/Permission", "1,2,3"},
    }, a);

    const std::string& c = layout.channel;
    SetFields(doc, {
        {c + "ID", spec.id},
        {c + "No", spec.channelNo},
        {c + "Type", 0},
        {c + "ProtocolType", 0},
        {c + "CameraOPCALNo", ""},
        {c + "RemoteID", spec.siteId == 0 ? 0 : spec.id},
        {c + "RelatedChannelAddress", ""},
        {c + "RelatedChannelPort", 0},
    }, a);
}

rapidjson::Document ThirdPartyRecord(const ElementSpecStruct& spec) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    const std::string b = "BaseInfo/";
    SetFields(doc, {
        {b + "ID", spec.id},
        {b + "ResourceID", 50000 + spec.id},
        {b + "GUID", spec.guid},
        {b + "Name", spec.name},
        {b + "Online", spec.online ? 1 : 0},
        {b + "AreaID", spec.areaId},
        {b + "AreaName", spec.areaName},
        {b + "PlatformName", "Partner Platform"},
        {b + "TypeName", "Sensor"},
        {"Permission", "1,2,3"},
        {"SiteID", spec.siteId},
    }, a);
    SetObjectRows(
        doc, "OperationList/Operation", 1,
        [&](rapidjson::Value& operation, std::size_t) {
            SetString(operation, "GUID", spec.guid + "-OP1", a);
            SetString(operation, "Name", "Reset", a);
            SetInt(operation, "Status", 0, a);
            SetValue(operation, "ParamList/Param", rapidjson::Value(rapidjson::kArrayType), a);
        },
        a);
    return doc;
}

// A deterministic GUID text from the generator's random stream.
std::string NextGuid(std::mt19937& rng) {
    char text[40];
    const std::uint32_t a = rng(), b = rng(), c = rng(), d = rng();
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", a, b >> 16, b & 0xFFFF, c >> 16, c & 0xFFFF, d);
    return text;
}

std::string DeviceAddress(std::uint32_t siteId, std::uint32_t deviceId) {
    return "10." + std::to_string(siteId % 256) + "." + std::to_string((deviceId >> 8) % 256) + "." +
           std::to_string(deviceId % 256);
}

// Collects generated records per type and hands out ids.
class CFixtureBuilder {
public:
    explicit CFixtureBuilder(rapidjson::Document& fixture) : fixture_(fixture) {
        fixture_.SetObject();
        fixture_.AddMember("Records", rapidjson::Value(rapidjson::kObjectType), fixture_.GetAllocator());
    }

    std::uint32_t NextId(int type) { return ++lastIds_[type]; }
    // The id NextId gave last for `type`: how many were made, as ids start at 1.
    std::uint32_t LastId(int type) const {
        const auto found = lastIds_.find(type);
        return found == lastIds_.end() ? 0 : found->second;
    }

    void Add(int type, const rapidjson::Document& record) {
        auto& a = fixture_.GetAllocator();
        rapidjson::Value& records = fixture_["Records"];
        const std::string key = std::to_string(type);
        auto it = records.FindMember(key.c_str());
        if (it == records.MemberEnd()) {
            records.AddMember(MakeString(key, a), rapidjson::Value(rapidjson::kArrayType), a);
            it = records.FindMember(key.c_str());
        }
        it->value.PushBack(rapidjson::Value(record, a), a);
    }

private:
    rapidjson::Document& fixture_;
    std::map<int, std::uint32_t> lastIds_;
};

// Puts device-backed elements of one site onto encode devices, a fixed number
// of channels each.
class CDeviceAllocator {
public:
    CDeviceAllocator(CFixtureBuilder& builder, std::mt19937& rng, std::uint32_t siteId, int channelsPerDevice)
        : builder_(builder), rng_(rng), siteId_(siteId), channelsPerDevice_(channelsPerDevice) {}

    void Attach(ElementSpecStruct& spec) {
        if (deviceId_ == 0 || used_ >= channelsPerDevice_) {
            deviceId_ = builder_.NextId(ResourceTypes::kEncodeDevice);
            used_ = 0;
            DeviceSpecStruct device;
            device.id = deviceId_;
            device.siteId = siteId_;
            device.name = "Device " + std::to_string(deviceId_);
            device.guid = NextGuid(rng_);
            device.address = DeviceAddress(siteId_, deviceId_);
            device.channels = channelsPerDevice_;
            builder_.Add(ResourceTypes::kEncodeDevice, MakeEncodeDeviceRecord(device));
        }
        spec.deviceId = deviceId_;
        spec.deviceAddress = DeviceAddress(siteId_, deviceId_);
        ++used_;
        // A remote site's channel number names the element within the whole
        // site (clients key the site's cameras by it); a central channel
        // number is the device's own.
        spec.channelNo = siteId_ == 0 ? used_ : ++siteChannels_;
    }

private:
    CFixtureBuilder& builder_;
    std::mt19937& rng_;
    const std::uint32_t siteId_;
    const int channelsPerDevice_;
    std::uint32_t deviceId_ = 0;
    int used_ = 0;
    int siteChannels_ = 0;
};

// The element kinds every area receives, with their counts in the options.
struct ElementKindStruct {
    int type;  // 0: the options' "other" element type
    const char* namePrefix;
    int GeneratorOptionsStruct::*perArea;
    bool onDevice;
};

constexpr ElementKindStruct kElementKinds[] = {
    {ResourceTypes::kCamera, "Camera", &GeneratorOptionsStruct::camerasPerArea, true},
    {ResourceTypes::kDoor, "Door", &GeneratorOptionsStruct::doorsPerArea, true},
    {ResourceTypes::kAlarmInput, "Alarm Input", &GeneratorOptionsStruct::alarmInputsPerArea, true},
    {ResourceTypes::kElevator, "Elevator", &GeneratorOptionsStruct::elevatorsPerArea, true},
    {ResourceTypes::kRadar, "Radar", &GeneratorOptionsStruct::radarsPerArea, true},
    {0, "Other", &GeneratorOptionsStruct::othersPerArea, false},
    {ResourceTypes::kThirdParty, "External", &GeneratorOptionsStruct::thirdPartyPerArea, false},
};

struct GeneratedAreaStruct {
    std::uint32_t id;
    std::string name;
};

std::vector<GeneratedAreaStruct> GenerateAreas(CFixtureBuilder& builder, std::mt19937& rng,
                                               const GeneratorOptionsStruct& options, std::uint32_t siteId,
                                               const std::vector<AreaSpecStruct::CustomFieldStruct>& fieldDefs) {
    std::vector<GeneratedAreaStruct> all;
    std::vector<GeneratedAreaStruct> level;
    auto make = [&](std::int64_t parentId, const std::string& name) {
        AreaSpecStruct spec;
        spec.id = builder.NextId(ResourceTypes::kArea);
        spec.siteId = siteId;
        spec.parentId = parentId;
        spec.name = name;
        spec.guid = NextGuid(rng);
        for (AreaSpecStruct::CustomFieldStruct field : fieldDefs) {
            field.value = field.name + " of area " + std::to_string(spec.id);
            spec.customFields.push_back(std::move(field));
        }
        builder.Add(ResourceTypes::kArea, MakeAreaRecord(spec));
        return GeneratedAreaStruct{spec.id, spec.name};
    };
    const int roots = siteId == 0 && options.centralRootAreas >= 0 ? options.centralRootAreas : options.rootAreas;
    for (int r = 1; r <= roots; ++r) {
        level.push_back(make(-1, "Site " + std::to_string(siteId) + " Area " + std::to_string(r)));
    }
    for (int depth = 1; !level.empty(); ++depth) {
        all.insert(all.end(), level.begin(), level.end());
        std::vector<GeneratedAreaStruct> next;
        if (depth < options.areaDepth) {
            for (const GeneratedAreaStruct& parent : level) {
                for (int c = 1; c <= options.areaFanOut; ++c) {
                    next.push_back(make(parent.id, parent.name + "." + std::to_string(c)));
                }
            }
        }
        level.swap(next);
    }
    return all;
}

void GenerateElements(CFixtureBuilder& builder, std::mt19937& rng, const GeneratorOptionsStruct& options,
                      std::uint32_t siteId, const std::vector<GeneratedAreaStruct>& areas) {
    CDeviceAllocator devices(builder, rng, siteId, options.channelsPerDevice);
    for (const GeneratedAreaStruct& area : areas) {
        for (const ElementKindStruct& kind : kElementKinds) {
            const int type = kind.type == 0 ? options.otherElementType : kind.type;
            // External-platform elements belong to the central server only.
            if (type == ResourceTypes::kThirdParty && siteId != 0) {
                continue;
            }
            for (int n = 0; n < options.*kind.perArea; ++n) {
                ElementSpecStruct spec;
                spec.type = type;
                spec.id = builder.NextId(type);
                spec.siteId = siteId;
                spec.areaId = area.id;
                spec.areaName = area.name;
                spec.name = std::string(kind.namePrefix) + " " + std::to_string(spec.id);
                spec.guid = NextGuid(rng);
                spec.online = rng() % 10 != 0;
                if (kind.onDevice) {
                    devices.Attach(spec);
                }
                if (type == ResourceTypes::kElevator) {
                    spec.floors = options.floorsPerElevator;
                    // Floors share one id space with their own counter.
                    spec.firstFloorId = builder.NextId(-ResourceTypes::kElevator);
                    for (int f = 1; f < spec.floors; ++f) {
                        builder.NextId(-ResourceTypes::kElevator);
                    }
                }
                builder.Add(type, MakeElementRecord(spec));
            }
        }
        for (int n = 0; n < options.emapsPerArea; ++n) {
            const std::uint32_t id = builder.NextId(ResourceTypes::kEmap);
            rapidjson::Document emap = MakeEmapRecord(id, siteId, "Map " + std::to_string(id), std::to_string(area.id));
            builder.Add(ResourceTypes::kEmap, emap);
        }
    }
}

// Person custom field definitions (every third a selection field with the
// presets 1 Red, 2 Green, 3 Blue), then the central persons, each with a
// value of every definition (a selection field names a preset by id).
void GeneratePersons(CFixtureBuilder& builder, const GeneratorOptionsStruct& options) {
    const std::vector<std::pair<std::uint32_t, std::string>> presets = {{1, "Red"}, {2, "Green"}, {3, "Blue"}};
    constexpr int kSelection = 3;
    std::vector<AreaSpecStruct::CustomFieldStruct> fields;
    for (int i = 1; i <= options.personCustomFields; ++i) {
        AreaSpecStruct::CustomFieldStruct field;
        field.id = builder.NextId(ResourceTypes::kPersonCustomField);
        field.name = "Person Field " + std::to_string(i);
        field.type = i % 3 == 0 ? kSelection : 1;
        builder.Add(ResourceTypes::kPersonCustomField,
                    MakePersonCustomFieldRecord(field.id, field.name, field.type,
                                                field.type == kSelection ? presets : decltype(presets){}));
        fields.push_back(field);
    }
    for (int i = 0; i < options.persons; ++i) {
        PersonSpecStruct person;
        person.id = builder.NextId(ResourceTypes::kPerson);
        const std::string n = std::to_string(person.id);
        person.fullName = "Person " + n;
        person.personCode = "P" + n;
        person.type = person.id % 3 == 0 ? 1 : 0;
        person.phone = "555-" + n;
        person.identityCode = "ID-" + n;
        person.customFields = fields;
        for (auto& field : person.customFields) {
            field.value = field.type == kSelection ? std::to_string(person.id % 3 + 1) : "value " + n;
        }
        builder.Add(ResourceTypes::kPerson, MakePersonRecord(person));
    }
}

}  // namespace
}  // namespace details

bool ValidateGeneratorOptions(const GeneratorOptionsStruct& o, std::string* error) {
    struct RangeStruct {
        const char* name;
        int value;
        int low;
        int high;
    };
    const RangeStruct ranges[] = {
        {"remote sites", o.remoteSites, 0, 64},
        {"root areas", o.rootAreas, 0, 10000},
        {"central root areas", o.centralRootAreas, -1, 10000},
        {"area depth", o.areaDepth, 1, 12},
        {"area fan-out", o.areaFanOut, 0, 10000},
        {"cameras per area", o.camerasPerArea, 0, 100000},
        {"doors per area", o.doorsPerArea, 0, 100000},
        {"alarm inputs per area", o.alarmInputsPerArea, 0, 100000},
        {"elevators per area", o.elevatorsPerArea, 0, 100000},
        {"floors per elevator", o.floorsPerElevator, 0, 1000},
        {"radars per area", o.radarsPerArea, 0, 100000},
        {"other elements per area", o.othersPerArea, 0, 100000},
        {"other element type", o.otherElementType, 1000, 1999},
        {"third-party elements per area", o.thirdPartyPerArea, 0, 100000},
        {"e-maps per area", o.emapsPerArea, 0, 100000},
        {"channels per device", o.channelsPerDevice, 1, 10000},
        {"record servers", o.recordServers, 0, 10000},
        {"stream-media servers", o.streamMediaServers, 0, 10000},
        {"area custom fields", o.areaCustomFields, 0, 100},
        {"icons", o.icons, 0, 10000},
        {"record settings", o.recordSettings, 0, 100000},
        {"deploy-control groups", o.deployControlGroups, 0, 10000},
        {"persons", o.persons, 0, 100000},
        {"person custom fields", o.personCustomFields, 0, 100},
    };
    for (const RangeStruct& r : ranges) {
        if (r.value < r.low || r.value > r.high) {
            if (error) {
                *error = std::string(r.name) + " must lie in " + std::to_string(r.low) + ".." + std::to_string(r.high);
            }
            return false;
        }
    }
    const int fixedKinds[] = {ResourceTypes::kCamera,    ResourceTypes::kDoor,  ResourceTypes::kAlarmInput,
                              ResourceTypes::kElevator,  ResourceTypes::kRadar, ResourceTypes::kArea,
                              ResourceTypes::kAreaCustomField};
    for (int code : fixedKinds) {
        if (o.otherElementType == code) {
            if (error) {
                *error = "the other element type must differ from the codes of the named kinds";
            }
            return false;
        }
    }
    double areasPerRoot = 0;
    double level = 1;
    for (int d = 0; d < o.areaDepth; ++d) {
        areasPerRoot += level;
        level *= o.areaFanOut;
    }
    const double centralRoots = o.centralRootAreas >= 0 ? o.centralRootAreas : o.rootAreas;
    const double perArea = 1.0 + o.camerasPerArea + o.doorsPerArea + o.alarmInputsPerArea +
                           o.elevatorsPerArea * (1.0 + o.floorsPerElevator) + o.radarsPerArea + o.othersPerArea +
                           o.thirdPartyPerArea + o.emapsPerArea;
    if (areasPerRoot * perArea * (centralRoots + o.rootAreas * o.remoteSites) > details::kMaxGeneratedRecords) {
        if (error) {
            *error = "the sizes would generate more than " + std::to_string(static_cast<long>(details::kMaxGeneratedRecords)) +
                     " records";
        }
        return false;
    }
    return true;
}

bool GenerateFixture(const GeneratorOptionsStruct& options, rapidjson::Document& fixture, std::string* error) {
    if (!ValidateGeneratorOptions(options, error)) {
        return false;
    }
    std::mt19937 rng(options.seed);
    details::CFixtureBuilder builder(fixture);

    std::vector<AreaSpecStruct::CustomFieldStruct> fieldDefs;
    for (int i = 1; i <= options.areaCustomFields; ++i) {
        AreaSpecStruct::CustomFieldStruct field;
        field.id = builder.NextId(ResourceTypes::kAreaCustomField);
        field.name = "Field " + std::to_string(i);
        field.type = i % 2;
        builder.Add(ResourceTypes::kAreaCustomField, MakeAreaCustomFieldRecord(field.id, field.name, field.type));
        fieldDefs.push_back(field);
    }
    std::uint32_t centralCameras = 0;
    for (int s = 0; s <= options.remoteSites; ++s) {
        const auto siteId = static_cast<std::uint32_t>(s);
        SiteSpecStruct site;
        site.id = siteId;
        site.name = s == 0 ? "Central Site" : "Remote Site " + std::to_string(s);
        site.guid = details::NextGuid(rng);
        builder.Add(ResourceTypes::kSite, MakeSiteRecord(site));
        const auto areas = details::GenerateAreas(builder, rng, options, siteId, fieldDefs);
        details::GenerateElements(builder, rng, options, siteId, areas);
        if (s == 0) {
            centralCameras = builder.LastId(ResourceTypes::kCamera);
        }
    }
    for (int i = 0; i < options.recordServers; ++i) {
        const std::uint32_t id = builder.NextId(ResourceTypes::kRecordServer);
        builder.Add(ResourceTypes::kRecordServer,
                    MakeRecordServerRecord(id, "Record Server " + std::to_string(id), "10.255.1." + std::to_string(id % 256)));
    }
    for (int i = 0; i < options.icons; ++i) {
        const std::uint32_t id = builder.NextId(ResourceTypes::kIcon);
        builder.Add(ResourceTypes::kIcon,
                    MakeIconRecord(id, "icon-type-" + std::to_string(id), "icons/" + std::to_string(id) + ".png"));
    }
    // The central site's cameras were numbered first, from 1. A camera has
    // one record setting, so there are at most as many as cameras; a group
    // may share its camera with another. Without cameras there are neither:
    // they would point at cameras nobody made.
    const std::uint32_t recordSettings = std::min<std::uint32_t>(options.recordSettings, centralCameras);
    for (std::uint32_t i = 0; i < recordSettings; ++i) {
        const std::uint32_t id = builder.NextId(ResourceTypes::kRecordSetting);
        builder.Add(ResourceTypes::kRecordSetting, MakeRecordSettingRecord(id, i + 1, 0));
    }
    for (int i = 0; centralCameras > 0 && i < options.deployControlGroups; ++i) {
        const std::uint32_t id = builder.NextId(ResourceTypes::kDeployControlGroup);
        builder.Add(ResourceTypes::kDeployControlGroup,
                    MakeDeployControlGroupRecord(id, "Deploy Group " + std::to_string(id),
                                                 static_cast<std::uint32_t>(i) % centralCameras + 1));
    }
    details::GeneratePersons(builder, options);
    for (int i = 0; i < options.streamMediaServers; ++i) {
        const std::uint32_t id = builder.NextId(ResourceTypes::kStreamMediaServer);
        builder.Add(ResourceTypes::kStreamMediaServer,
                    MakeStreamMediaServerRecord(id, "Stream Server " + std::to_string(id), "10.255.2." + std::to_string(id % 256)));
    }
    return true;
}

rapidjson::Document MakeAreaRecord(const AreaSpecStruct& spec) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    SetFields(doc, {
        {"ID", spec.id},
        {"SiteID", spec.siteId},
        {"ParentAreaID", spec.parentId},
        {"AreaType", spec.areaType},
        {"Name", spec.name},
        {"GUID", spec.guid},
    }, a);
    SetObjectList(
        doc, "CustomField", spec.customFields,
        [&a](rapidjson::Value& item, const auto& field) {
            SetInt(item, "ID", field.id, a);
            SetString(item, "Name", field.name, a);
            SetInt(item, "Type", field.type, a);
            SetString(item, "Value", field.value, a);
        },
        a);
    return doc;
}

rapidjson::Document MakeElementRecord(const ElementSpecStruct& spec) {
    if (spec.type == ResourceTypes::kThirdParty) {
        return details::ThirdPartyRecord(spec);
    }
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    SetFields(doc, {
        {"ID", spec.id},
        {"GUID", spec.guid},
        {"Name", spec.name},
        {"Online", spec.online ? 1 : 0},
        {"Type", spec.type},
        {"SiteID", spec.siteId},
        {"AreaID", spec.areaId},
        {"AreaName", spec.areaName},
        {"WakeupState", 0},
        {"Permission", "1,2,3"},
        {"Disabled", 0},
        {"PictureStorageCfg/SettingID", 0},
        {"AbilitySet", ""},
    }, a);
    SetValue(doc, "RelatedElementList/RelatedElement", rapidjson::Value(rapidjson::kArrayType), a);
    SetObjectRows(
        doc, "Area", 1,
        [&](rapidjson::Value& area, std::size_t) {
            SetInt(area, "ID", spec.areaId, a);
            SetString(area, "Name", spec.areaName, a);
            SetInt(area, "AreaType", 0, a);
        },
        a);

    const details::LayoutStruct layout = details::LayoutFor(spec.siteId);
    if (spec.deviceId != 0) {
        details::DeviceAndChannel(doc, spec, layout);
    }
    const auto extras = details::KindExtras().find(spec.type);
    if (extras != details::KindExtras().end()) {
        extras->second(doc, spec, layout);
    }
    return doc;
}

rapidjson::Document MakeEncodeDeviceRecord(const DeviceSpecStruct& spec) {
    const std::string b = "BaseInfo/";
    return MakeRecord({
        {b + "ID", spec.id},
        {b + "GUID", spec.guid},
        {b + "Alias", spec.name},
        {b + "SerialNumber", "SN" + std::to_string(100000 + spec.id)},
        {b + "ManufacturerName", "Simulated"},
        {b + "Manufacturer", 0},
        {b + "AddByOvlink/OvlinkProtocolVersion", ""},
        {b + "StreamSecretKey", ""},
        {b + "SecureEncryptType", 1},
        {b + "IsSupportWakeup", 0},
        {b + "CapabilitySet", ""},
        {b + "DeviceCategory", ResourceTypes::kEncodeDevice},
        {b + "DeviceClass", 0},
        {b + "DeviceSubCategory", 0},
        {b + "DeviceConnetMethod", 0},
        {b + "ProtocolTypeCategory", 0},
        {b + "LoginMode", 0},
        {b + "LoginAddress", spec.address},
        {b + "IPAddress", spec.address},
        {b + "Port", 8000},
        {b + "UserName", "operator"},
        {b + "Password", ""},
        {b + "EnableTLS", 0},
        {b + "ChannelNum", spec.channels},
        {"SiteID", spec.siteId},
        {"Status/Network", spec.online ? 1 : 0},
        {"Status/WakeupStatus", 0},
        {"Permission", "1,2,3"},
        {"TimeZoneInfo/ID", 1},
        {"TimeZoneInfo/Bias", 0},
        {"TimeZoneInfo/TimeType", 0},
        {"TimeZoneInfo/DST/Enable", 0},
        {"TimeZoneInfo/DST/DaylightBias", 0},
        {"TimeZoneInfo/DST/DaylightDate", "0:0:0:0:0"},
        {"TimeZoneInfo/DST/StandardDate", "0:0:0:0:0"},
    });
}

rapidjson::Document MakeSiteRecord(const SiteSpecStruct& spec) {
    return MakeRecord({
        {"ID", spec.id},
        {"GUID", spec.guid},
        {"Name", spec.name},
        {"LoginMode", 0},
        {"Address", spec.address},
        {"Port", spec.port},
        {"UserName", ""},
        {"Permission", "1,2,3"},
        {"TimeZones", ""},
        {"SoftVersion", "V1.0.0"},
        {"Status/Network", spec.online ? 1 : 0},
        {"SiteID", spec.id},
    });
}

rapidjson::Document MakeIconRecord(std::uint32_t id, const std::string& typeName, const std::string& filePath) {
    return MakeRecord({
        {"ID", id},
        {"TypeName", typeName},
        {"CustomIcon", 1},
        {"FilePath", filePath},
    });
}

rapidjson::Document MakeRecordSettingRecord(std::uint32_t id, std::uint32_t cameraId, std::uint32_t siteId) {
    return MakeRecord({
        {"ID", id},
        {"CameraElementID", cameraId},
        {"SiteID", siteId},
        {"EnableMainStorage", 1},
        {"MainStorage/EnableRecordPassback", 0},
        {"MainStorage/RecordSettingParam/StorageLocationType", 1},
        {"MainStorage/RecordSettingParam/RecordServerID", 1},
        {"MainStorage/RecordSettingParam/RecordServerName", "Record Server 1"},
    });
}

rapidjson::Document MakeDeployControlGroupRecord(std::uint32_t id, const std::string& name, std::uint32_t cameraId) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    SetInt(doc, "ID", id, a);
    SetString(doc, "Name", name, a);
    SetInt(doc, "GroupType", 2, a);
    SetInt(doc, "Status", 1, a);
    SetObjectRows(
        doc, "CameraElementList/Element", 1,
        [&](rapidjson::Value& element, std::size_t) { element.AddMember("ElementID", cameraId, a); }, a);
    return doc;
}

rapidjson::Document MakeRecordServerRecord(std::uint32_t id, const std::string& name, const std::string& address) {
    const std::string b = "NVRStorageInfo/";
    return MakeRecord({
        {"ID", id},
        {"Name", name},
        {"Type", 6},  // the NVR storage block below
        {"ClientNetworkLocation", 0},
        {"SecureEncryptType", 1},
        {b + "LANConfig/LANLoginAddress", address},
        {b + "LANConfig/LANControlPort", 8000},
        {b + "WANConfig/WANLoginAddress", ""},
        {b + "WANConfig/WANControlPort", 0},
        {b + "IsEnableWANAccess", 0},
        {b + "UserName", "operator"},
        {b + "Password", ""},
    });
}

rapidjson::Document MakeStreamMediaServerRecord(std::uint32_t id, const std::string& name, const std::string& address) {
    return MakeRecord({
        {"ID", id},
        {"Name", name},
        {"NetworkLocation", 0},
        {"LANAddress", address},
        {"LANPort", 554},
    });
}

rapidjson::Document MakeEmapRecord(std::uint32_t id, std::uint32_t siteId, const std::string& name,
                                   const std::string& areaIds) {
    return MakeRecord({
        {"ID", id},
        {"SiteID", siteId},
        {"Name", name},
        {"FilePath", "/emaps/" + std::to_string(id) + ".png"},
        {"AreaIDs", areaIds},
    });
}

rapidjson::Document MakeAreaCustomFieldRecord(std::uint32_t id, const std::string& name, int type) {
    return MakeRecord({
        {"ID", id},
        {"Name", name},
        {"Type", type},
    });
}

}  // namespace CentralSim
