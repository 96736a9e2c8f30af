// Person groups, the uploads that write a person, and the visitor service.
//
// Records of the model:
//   person groups (31002): "ID", "PermissionStatus" and "BaseInfo" with
//     "Name", "Type", "Description", "ParentID" (-1 or absent for a top
//     group) and "IsHaveChildGroup";
//   persons (31001): "ID" and "BaseInfo" as uploaded, plus what the later
//     uploads add ("Additionalinfos", "PersonPhotoData", "CustomFieldList",
//     "FacialMatchGroupIDs");
//   face-match groups (31003): "ID" and "Name";
//   visitor groups (31011): "ID" and "BaseInfo/Name";
//   visitors (31012): "ID", "BaseInfo" (with "VisitorGroupID" and
//     "PersonGroupID") and "CustomFieldList".
//
// Group lists come whole: the children of "ParentPersonGroupID" (every
// descendant with "DepthTraversal" 1), or without a parent the top groups
// (every group with depth or a name), kept when their name holds
// "PersonGroupName". A person upload creates the person under the next free
// id and refuses a person code already in use; the later uploads refuse a
// person that does not exist. The face-match link refuses each pair whose
// person or group does not exist, listing it as an error entry. Visitors are
// paged by "PageIndex"/"PageSize" (-1 for the whole list) and filtered by
// group and by a name held in "BaseInfo/FullName"; "VisitorIDList" asks for
// visitors by id instead.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kPersonGroupsPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/PersonGroups";
constexpr const char* kPersonsPath = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons";
constexpr const char* kPersonPartPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/{personId}/";
constexpr const char* kFaceGroupPersonsPath = "/OPCAL/Hornbeam/AI/V0/Face/FacialMatchGroups/Persons";
constexpr const char* kVisitorGroupsPath = "/OPCAL/Hornbeam/VisitorPlugin/V1/VisitorGroups";
constexpr const char* kVisitorsPath = "/OPCAL/Hornbeam/VisitorPlugin/V1/Visitors";

// Refusals of the person service.
constexpr int kPersonCodeInUse = 4101;
constexpr int kNoSuchPerson = 4102;
constexpr int kLinkRefused = 4103;
constexpr int kFieldRefused = 4104;
// Error entry of a face-match pair whose person or group does not exist.
constexpr int kPairUnknown = 1;
// Error entry of a custom field without an id.
constexpr int kFieldWithoutId = 2;

constexpr std::uint32_t kFirstPersonId = 1000;
constexpr std::int64_t kNoId = -1;

const ListShapeStruct kGroupShape{"PersonGroupRequest", "PersonGroupList", "PersonGroup", true, false};
const ListShapeStruct kVisitorGroupShape{"PersonGroupRequest", "VisitorGroupList", "VisitorGroup", false, false};
const ListShapeStruct kVisitorShape{"VisitorListRequest", "VisitorList", "Visitor"};
const ListShapeStruct kVisitorByIdShape{"VisitorListRequest", "VisitorList", "Visitor", true, false};

bool Holds(const std::string& text, const std::string& part) {
    return part.empty() || text.find(part) != std::string::npos;
}

std::set<std::int64_t> SplitIds(const std::string& text) {
    std::set<std::int64_t> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        const std::string piece = text.substr(start, comma - start);
        if (!piece.empty() && piece.find_first_not_of("0123456789") == std::string::npos && piece.size() < 11) {
            ids.insert(std::stoll(piece));
        }
        start = comma + 1;
    }
    return ids;
}

// --- Person groups ------------------------------------------------------------

std::int64_t ParentOf(const RecordEntryStruct& entry) { return GetInt(*entry.record, "BaseInfo/ParentID", kNoId); }

void PersonGroups(CCall& call) {
    const rapidjson::Value& body = call.Body();
    const std::int64_t parent = GetInt(body, "/PersonGroupRequest/SearchCriteria/ParentPersonGroupID", kNoId);
    const std::string name = GetString(body, "/PersonGroupRequest/SearchCriteria/PersonGroupName");
    const bool deep = GetInt(body, "/PersonGroupRequest/SearchCriteria/DepthTraversal", 0) == 1;
    const std::vector<RecordEntryStruct> all = call.Model().List(ResourceTypes::kPersonGroup);

    std::set<std::int64_t> wanted;  // the parents whose children are listed
    if (parent != kNoId) {
        wanted.insert(parent);
    }
    // With depth, the descendants: grow the set of parents until it stops.
    for (bool grew = deep && parent != kNoId; grew;) {
        grew = false;
        for (const RecordEntryStruct& entry : all) {
            if (wanted.count(ParentOf(entry)) != 0 && wanted.insert(entry.id).second) {
                grew = true;
            }
        }
    }
    const bool everyGroup = parent == kNoId && (deep || !name.empty());
    std::vector<RecordEntryStruct> kept;
    for (const RecordEntryStruct& entry : all) {
        const bool placed =
            everyGroup || (parent == kNoId ? ParentOf(entry) == kNoId : wanted.count(ParentOf(entry)) != 0);
        if (placed && Holds(GetString(*entry.record, "BaseInfo/Name"), name)) {
            kept.push_back(entry);
        }
    }
    WriteListPage(call, kGroupShape, kept);
}

// --- Person uploads -----------------------------------------------------------

bool FindPerson(CCall& call, std::uint32_t& id, RecordPtr& record) {
    if (!call.PathParamId("personId", id)) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "the id is not a number");
        return false;
    }
    record = call.Model().Find(ResourceTypes::kPerson, id);
    if (!record) {
        call.Fail(200, ErrorValues::kModule, kNoSuchPerson, "no such person");
        return false;
    }
    return true;
}

// Replaces one top-level member of a person with a copy of `value`.
void PatchPerson(CCall& call, std::uint32_t id, const char* member, const rapidjson::Value& value) {
    rapidjson::Document patch(rapidjson::kObjectType);
    rapidjson::Value copy(value, patch.GetAllocator());
    patch.AddMember(rapidjson::Value(member, patch.GetAllocator()), std::move(copy), patch.GetAllocator());
    std::string error;
    if (!call.Model().Modify(ResourceTypes::kPerson, id, patch, &error)) {
        call.Fail(500, ErrorValues::kModule, ErrorValues::kInternal, error);
    }
}

void CreatePerson(CCall& call) {
    const rapidjson::Value* base = FindPath(call.Body(), "/PersonList/Person[1]/BaseInfo");
    if (base == nullptr || !base->IsObject()) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "no PersonList/Person[1]/BaseInfo");
        return;
    }
    const std::string code = GetString(*base, "PersonCode");
    std::uint32_t next = kFirstPersonId;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kPerson)) {
        if (!code.empty() && GetString(*entry.record, "BaseInfo/PersonCode") == code) {
            call.Fail(200, ErrorValues::kModule, kPersonCodeInUse, "the person code is in use");
            return;
        }
        next = std::max(next, entry.id + 1);
    }
    rapidjson::Document person(rapidjson::kObjectType);
    JsonAllocator& a = person.GetAllocator();
    SetInt(person, "ID", next, a);
    SetValue(person, "BaseInfo", rapidjson::Value(*base, a), a);
    std::string error;
    if (!call.Model().Add(ResourceTypes::kPerson, next, std::move(person), &error)) {
        call.Fail(500, ErrorValues::kModule, ErrorValues::kInternal, error);
        return;
    }
    rapidjson::Value created(rapidjson::kObjectType);
    SetInt(created, "ID", next, call.Reply().Allocator());
    rapidjson::Value list(rapidjson::kArrayType);
    list.PushBack(std::move(created), call.Reply().Allocator());
    SetValue(EnsurePath(call.Reply().Data(), "PersonList", call.Reply().Allocator()), "Person", std::move(list),
             call.Reply().Allocator());
}

void PersonAdditionalInfos(CCall& call) {
    std::uint32_t id = 0;
    RecordPtr record;
    const rapidjson::Value* infos = FindPath(call.Body(), "/Additionalinfos");
    if (infos == nullptr) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "no Additionalinfos");
        return;
    }
    if (FindPerson(call, id, record)) {
        PatchPerson(call, id, "Additionalinfos", *infos);
    }
}

void PersonPhoto(CCall& call) {
    std::uint32_t id = 0;
    RecordPtr record;
    const rapidjson::Value* data = FindPath(call.Body(), "/PersonPhotoRequest/PersonPhotoData");
    if (data == nullptr || !data->IsString()) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "no PersonPhotoRequest/PersonPhotoData");
        return;
    }
    if (FindPerson(call, id, record)) {
        PatchPerson(call, id, "PersonPhotoData", *data);
    }
}

void PersonCustomFields(CCall& call) {
    std::uint32_t id = 0;
    RecordPtr record;
    if (!FindPerson(call, id, record)) {
        return;
    }
    JsonAllocator& a = call.Reply().Allocator();
    rapidjson::Value errors(rapidjson::kArrayType);
    const rapidjson::Value* fields = FindPath(call.Body(), "/CustomFieldList/CustomField");
    if (fields != nullptr && fields->IsArray()) {
        for (const rapidjson::Value& field : fields->GetArray()) {
            if (GetInt(field, "ID", kNoId) < 0) {
                rapidjson::Value entry(rapidjson::kObjectType);
                SetInt(entry, "ID", GetInt(field, "ID", kNoId), a);
                SetString(entry, "CustomFieldName", GetString(field, "CustomFieldName"), a);
                SetInt(entry, "ErrorCode", kFieldWithoutId, a);
                errors.PushBack(std::move(entry), a);
            }
        }
    }
    if (!errors.Empty()) {
        call.Reply().SetStatus(ErrorValues::kModule, kFieldRefused, "custom fields refused");
        SetValue(EnsurePath(call.Reply().Data(), "CustomFieldErrorDataList", a), "CustomFieldErrorData",
                 std::move(errors), a);
        return;
    }
    if (const rapidjson::Value* list = FindPath(call.Body(), "/CustomFieldList")) {
        PatchPerson(call, id, "CustomFieldList", *list);
    }
}

void LinkFaceGroups(CCall& call) {
    const std::set<std::int64_t> persons = SplitIds(GetString(call.Body(), "/FacialMatchGroupsPersonsReq/PersonIDs"));
    const std::set<std::int64_t> groups = SplitIds(GetString(call.Body(), "/FacialMatchGroupsPersonsReq/GroupIDs"));
    JsonAllocator& a = call.Reply().Allocator();
    rapidjson::Value errors(rapidjson::kArrayType);
    for (const std::int64_t person : persons) {
        const RecordPtr personRecord = call.Model().Find(ResourceTypes::kPerson, static_cast<std::uint32_t>(person));
        for (const std::int64_t group : groups) {
            const RecordPtr groupRecord =
                call.Model().Find(ResourceTypes::kFaceMatchGroup, static_cast<std::uint32_t>(group));
            if (personRecord && groupRecord) {
                continue;
            }
            rapidjson::Value entry(rapidjson::kObjectType);
            SetInt(entry, "Person/ID", person, a);
            SetString(entry, "Person/BaseInfo/FullName",
                      personRecord ? GetString(*personRecord, "BaseInfo/FullName") : std::string(), a);
            SetInt(entry, "Group/ID", group, a);
            SetString(entry, "Group/Name", groupRecord ? GetString(*groupRecord, "Name") : std::string(), a);
            SetInt(entry, "Error", kPairUnknown, a);
            errors.PushBack(std::move(entry), a);
        }
    }
    if (!errors.Empty()) {
        call.Reply().SetStatus(ErrorValues::kModule, kLinkRefused, "persons not linked");
        SetValue(EnsurePath(call.Reply().Data(), "FacialMatchPersonErrorList", a), "FacialMatchPersonError",
                 std::move(errors), a);
        return;
    }
    for (const std::int64_t person : persons) {
        rapidjson::Document ids(rapidjson::kArrayType);
        for (const std::int64_t group : groups) {
            ids.PushBack(group, ids.GetAllocator());
        }
        PatchPerson(call, static_cast<std::uint32_t>(person), "FacialMatchGroupIDs", ids);
    }
}

// --- Visitors -----------------------------------------------------------------

void VisitorGroups(CCall& call) {
    const std::string name = GetString(call.Body(), "/PersonGroupRequest/SearchCriteria/VisitorGroupName");
    std::vector<RecordEntryStruct> kept;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kVisitorGroup)) {
        if (Holds(GetString(*entry.record, "BaseInfo/Name"), name)) {
            kept.push_back(entry);
        }
    }
    WriteListPage(call, kVisitorGroupShape, kept);
}

void Visitors(CCall& call) {
    const rapidjson::Value& body = call.Body();
    const std::vector<RecordEntryStruct> all = call.Model().List(ResourceTypes::kVisitor);
    std::vector<RecordEntryStruct> kept;
    if (FindPath(body, "/VisitorListRequest/SearchCriteria/VisitorIDList") != nullptr) {
        const std::set<std::int64_t> ids =
            SplitIds(GetString(body, "/VisitorListRequest/SearchCriteria/VisitorIDList"));
        for (const RecordEntryStruct& entry : all) {
            if (ids.count(entry.id) != 0) {
                kept.push_back(entry);
            }
        }
        WriteListPage(call, kVisitorByIdShape, kept);
        return;
    }
    const std::int64_t group = GetInt(body, "/VisitorListRequest/SearchCriteria/VisitorGroupID", kNoId);
    const std::string name = GetString(body, "/VisitorListRequest/SearchCriteria/PersonName");
    for (const RecordEntryStruct& entry : all) {
        const bool inGroup = group == kNoId || GetInt(*entry.record, "BaseInfo/VisitorGroupID", kNoId) == group;
        if (inGroup && Holds(GetString(*entry.record, "BaseInfo/FullName"), name)) {
            kept.push_back(entry);
        }
    }
    WriteListPage(call, kVisitorShape, kept);
}

}  // namespace
}  // namespace details

void RegisterPersonGroupEndpoints(CRouter& router) {
    const std::string part = details::kPersonPartPath;
    router.Add("GET", details::kPersonGroupsPath, &details::PersonGroups);
    router.Add("POST", details::kPersonsPath, &details::CreatePerson);
    router.Add("PUT", part + "Additionalinfos", &details::PersonAdditionalInfos);
    router.Add("PUT", part + "Photo", &details::PersonPhoto);
    router.Add("PUT", part + "CustomFields", &details::PersonCustomFields);
    router.Add("POST", details::kFaceGroupPersonsPath, &details::LinkFaceGroups);
    router.Add("GET", details::kVisitorGroupsPath, &details::VisitorGroups);
    router.Add("GET", details::kVisitorsPath, &details::Visitors);
}

}  // namespace CentralSim
