// The physical resources: encoding devices of every category, and the
// record, intelligent, audit and stream-media servers.
//
// Every list is versioned by "ClientResourceVersion"; the device, audit and
// stream-media lists are paged by the body's PageIndex and PageSize. Devices
// are kept under one type code whatever their category; a device list asks
// for one category ("DeviceType", compared with "BaseInfo/DeviceCategory")
// and may narrow it by ids, name, class, protocol and sub-category. A device
// carries its "Method" under "BaseInfo/", every server at its top level.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"
#include "central_sim/TextLists.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kDevicesPath = "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices";
constexpr const char* kDeviceByIdPath = "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices/{deviceId}";
constexpr const char* kRecordServersPath = "/OPCAL/Hornbeam/DeviceResource/V0/Servers/RecordServers";
constexpr const char* kIntelligentServersPath = "/OPCAL/Hornbeam/DeviceResource/V0/IntelligentServers";
constexpr const char* kAuditSystemsPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/AuditSystems";
constexpr const char* kSMSsPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs";
constexpr const char* kSMSByIdPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs/{smsId}";

const ListShapeStruct kDeviceShape{"DevicesRequest", "DeviceList", "Device"};
const ListShapeStruct kRecordServerShape{"RecordServerRequest", "RecordServerList", "RecordServer", false, false};
const ListShapeStruct kIntelligentServerShape{"IntelligentServerReq", "IntelligentServerList", "IntelligentServer",
                                              false, false};
const ListShapeStruct kAuditSystemShape{"AuditSystemRequest", "AuditSystemList", "AuditSystem"};
const ListShapeStruct kSMSShape{"SMSRequest", "SMSList", "SMS"};

// A decimal text criterion ("DeviceClass" and its like travel as strings);
// `none` when absent or not a number.
std::int64_t TextCriterion(const rapidjson::Value& body, const std::string& path, std::int64_t none) {
    const std::string text = GetString(body, path);
    if (text.empty() || text.size() > 11) {
        return none;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' ? value : none;
}

// What a device list asks for.
struct DeviceQueryStruct {
    std::int64_t category = -1;  // -1: every category
    std::set<std::int64_t> ids;  // empty: every id
    std::string name;
    std::int64_t deviceClass = -1;
    std::int64_t protocol = 0;
    std::int64_t subCategory = 0;
};

DeviceQueryStruct ReadDeviceQuery(const rapidjson::Value& body) {
    const std::string r = "/DevicesRequest/";
    DeviceQueryStruct q;
    q.category = GetInt(body, r + "DeviceType", -1);
    q.ids = ParseNumberSet(GetString(body, r + "SearchCriteria/DeviceIDs"));
    q.name = GetString(body, r + "SearchCriteria/DeviceName");
    q.deviceClass = TextCriterion(body, r + "SearchCriteria/DeviceClass", -1);
    q.protocol = TextCriterion(body, r + "SearchCriteria/DeviceProtocolType", 0);
    q.subCategory = TextCriterion(body, r + "SearchCriteria/DeviceSubCategorys", 0);
    return q;
}

// Records of another site than the listener's are not its to list.
bool OfThisSite(const CCall& call, const rapidjson::Value& record) {
    return GetInt(record, "SiteID", call.SiteId()) == call.SiteId();
}

bool KeepDevice(const CCall& call, const DeviceQueryStruct& q, const RecordEntryStruct& entry) {
    const rapidjson::Value& device = *entry.record;
    if (!OfThisSite(call, device)) {
        return false;
    }
    if (q.category >= 0 && GetInt(device, "BaseInfo/DeviceCategory", ResourceTypes::kEncodeDevice) != q.category) {
        return false;
    }
    if (!q.ids.empty() && q.ids.count(entry.id) == 0) {
        return false;
    }
    if (entry.method == ChangeMethod::kDeleted) {
        return true;  // a deletion is reported whatever the search says
    }
    if (!q.name.empty() && !ContainsNoCase(GetString(device, "BaseInfo/Alias"), q.name)) {
        return false;
    }
    if (q.deviceClass != -1 && GetInt(device, "BaseInfo/DeviceClass", -1) != q.deviceClass) {
        return false;
    }
    if (q.protocol != 0 && GetInt(device, "BaseInfo/ProtocolTypeCategory", -1) != q.protocol) {
        return false;
    }
    if (q.subCategory != 0 && GetInt(device, "BaseInfo/DeviceSubCategory", -1) != q.subCategory) {
        return false;
    }
    return true;
}

// A device's "Method" lies under "BaseInfo/".
void MoveMethodIntoBaseInfo(rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
    RemovePath(item, "Method");
    SetInt(item, "BaseInfo/Method", static_cast<int>(entry.method), alloc);
}

void Devices(CCall& call) {
    const DeviceQueryStruct q = ReadDeviceQuery(call.Body());
    ServeVersionedList(
        call, kDeviceShape, {ResourceTypes::kEncodeDevice},
        [&](const RecordEntryStruct& entry) { return KeepDevice(call, q, entry); }, &MoveMethodIntoBaseInfo);
}

// One record by the id in the path, answered under `key` with Method 0.
void RecordById(CCall& call, int type, const char* param, const char* key, const char* methodPath) {
    std::uint32_t id = 0;
    if (!call.PathParamId(param, id)) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "the id is not a number");
        return;
    }
    const RecordPtr record = call.Model().Find(type, id);
    if (!record || !OfThisSite(call, *record)) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, "no such record");
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value item(*record, alloc);
    SetInt(item, methodPath, static_cast<int>(ChangeMethod::kAdded), alloc);
    SetValue(call.Reply().Data(), key, std::move(item), alloc);
}

void DeviceById(CCall& call) {
    RecordById(call, ResourceTypes::kEncodeDevice, "deviceId", "Device", "BaseInfo/Method");
}

void SMSById(CCall& call) { RecordById(call, ResourceTypes::kStreamMediaServer, "smsId", "SMS", "Method"); }

// A server list of this listener's site.
void ServerList(CCall& call, const ListShapeStruct& shape, int type) {
    ServeVersionedList(call, shape, {type}, [&](const RecordEntryStruct& entry) {
        return OfThisSite(call, *entry.record);
    });
}

void RecordServers(CCall& call) { ServerList(call, kRecordServerShape, ResourceTypes::kRecordServer); }
void IntelligentServers(CCall& call) {
    ServerList(call, kIntelligentServerShape, ResourceTypes::kIntelligentServer);
}
void AuditSystems(CCall& call) { ServerList(call, kAuditSystemShape, ResourceTypes::kAuditSystemServer); }
void SMSs(CCall& call) { ServerList(call, kSMSShape, ResourceTypes::kStreamMediaServer); }

}  // namespace
}  // namespace details

void RegisterPhysicalEndpoints(CRouter& router) {
    // The full download posts its page; the search and the download by ids
    // ask the same list with GET.
    router.Add("POST", details::kDevicesPath, &details::Devices);
    router.Add("GET", details::kDevicesPath, &details::Devices);
    router.Add("GET", details::kDeviceByIdPath, &details::DeviceById);
    router.Add("POST", details::kRecordServersPath, &details::RecordServers);
    router.Add("GET", details::kIntelligentServersPath, &details::IntelligentServers);
    router.Add("POST", details::kAuditSystemsPath, &details::AuditSystems);
    router.Add("POST", details::kSMSsPath, &details::SMSs);
    router.Add("GET", details::kSMSByIdPath, &details::SMSById);
}

}  // namespace CentralSim
