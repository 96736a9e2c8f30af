// The persons of the person-credential service: the person search (paged by
// "TotalNum"), one person by id, the person codes proposed for a new person,
// and the custom person field definitions (paged, no total).
//
// Records of the model (see Model.h and PersonRecords.cpp):
//   persons (31001): "ID", "BaseInfo", "CustomFieldList", "Additionalinfos",
//     "CardList", "FingerPrintList", and what the uploads add
//     ("FacialMatchGroupIDs", "PersonPhotoData");
//   face-match groups (31003): "ID" and "Name";
//   person groups (31002): "ID" and "BaseInfo/ParentID";
//   custom person field definitions (31004).
//
// The search keeps a person when every given criterion holds: the ids of
// "PersonIDList"; "PersonName" held in the stored full name (the stored
// cipher form holds the plain name); "PersonCode" held in the code; the
// groups of "PersonGroupIDs" (with their sub-groups for "IncludeSubNodes"
// 1); the types of "PersonTypes"; each custom field filter (the person's
// field of that id has that value; an empty value matches any); and the
// additional information filters, each holding its value in the person's
// information of its type, all of them for "LogicalOperator" 0, any for 1.
//
// An answered person carries only the blocks "Field" asks for ("CardList",
// "FingerPrintList", "CustomFieldList", and "FullPath" for the group path)
// and only the additional information types of "AdditionalInfoField" (the
// person by id reads "AddtiondalInfoField"); its face-match links become
// entries of type 10 with the group's name and a similarity of 80, and each
// custom field carries the preset values of its definition.

#include <algorithm>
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

constexpr const char* kNoSuchPersonText = "no such person";
// The similarity every face-match link is answered with.
constexpr int kLinkSimilarity = 80;
constexpr int kFaceMatchInfoType = 10;

const ListShapeStruct kPersonShape{"PersonListRequest", "PersonList", "Person"};
const ListShapeStruct kCustomFieldShape{"CustomFieldsRequest", "CustomFieldList", "CustomField", false};

std::vector<std::string> SplitText(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) {
            pieces.push_back(text.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return pieces;
}

std::set<std::int64_t> SplitNumbers(const std::string& text) {
    std::set<std::int64_t> numbers;
    for (const std::string& piece : SplitText(text)) {
        if (piece.size() < 11 && piece.find_first_not_of("0123456789") == std::string::npos) {
            numbers.insert(std::stoll(piece));
        }
    }
    return numbers;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The array at `path`, or null.
const rapidjson::Value* ArrayAt(const rapidjson::Value& root, const std::string& path) {
    const rapidjson::Value* items = FindPath(root, path);
    return items != nullptr && items->IsArray() ? items : nullptr;
}

// --- What a search asks for --------------------------------------------------

struct SearchCriteriaStruct {
    std::set<std::int64_t> ids;
    std::string name;
    std::string code;
    std::set<std::int64_t> groups;  // with their sub-groups when asked
    std::set<std::int64_t> types;
    struct FieldFilter {
        std::int64_t id;
        std::string value;
    };
    std::vector<FieldFilter> fields;
    struct InfoFilter {
        std::int64_t type;
        std::string value;
    };
    std::vector<InfoFilter> infos;
    bool anyInfo = false;
};

void AddSubGroups(CInventoryModel& model, std::set<std::int64_t>& groups) {
    const std::vector<RecordEntryStruct> all = model.List(ResourceTypes::kPersonGroup);
    for (bool grew = true; grew;) {
        grew = false;
        for (const RecordEntryStruct& group : all) {
            if (groups.count(GetInt(*group.record, "BaseInfo/ParentID", -1)) != 0) {
                grew = groups.insert(group.id).second || grew;
            }
        }
    }
}

SearchCriteriaStruct ReadCriteria(CCall& call) {
    const rapidjson::Value& body = call.Body();
    const std::string c = "/PersonListRequest/SearchCriteria/";
    SearchCriteriaStruct criteria;
    criteria.ids = SplitNumbers(GetString(body, c + "PersonIDList"));
    criteria.name = GetString(body, c + "PersonName");
    criteria.code = GetString(body, c + "PersonCode");
    criteria.groups = SplitNumbers(GetString(body, c + "PersonGroupIDs"));
    if (GetInt(body, c + "IncludeSubNodes", 0) == 1) {
        AddSubGroups(call.Model(), criteria.groups);
    }
    criteria.types = SplitNumbers(GetString(body, c + "PersonTypes"));
    if (const auto* fields = ArrayAt(body, "/PersonListRequest/SearchCriteria/CustomFieldList/CustomField")) {
        for (const rapidjson::Value& field : fields->GetArray()) {
            criteria.fields.push_back({GetInt(field, "ID", -1), GetString(field, "CustomFieldValue")});
        }
    }
    if (const auto* infos =
            ArrayAt(body, "/PersonListRequest/SearchCriteria/AdditionalInfoList/AdditionalInfo")) {
        for (const rapidjson::Value& info : infos->GetArray()) {
            criteria.infos.push_back({GetInt(info, "Type", -1), GetString(info, "Value")});
        }
    }
    criteria.anyInfo = GetInt(body, c + "AdditionalInfoList/LogicalOperator", 0) == 1;
    return criteria;
}

bool HasField(const rapidjson::Value& person, const SearchCriteriaStruct::FieldFilter& filter) {
    if (const auto* fields = ArrayAt(person, "CustomFieldList/CustomField")) {
        for (const rapidjson::Value& field : fields->GetArray()) {
            if (GetInt(field, "ID", -1) == filter.id &&
                (filter.value.empty() || GetString(field, "CustomFieldValue") == filter.value)) {
                return true;
            }
        }
    }
    return false;
}

bool HasInfo(const rapidjson::Value& person, const SearchCriteriaStruct::InfoFilter& filter) {
    if (const auto* infos = ArrayAt(person, "Additionalinfos/Additionalinfo")) {
        for (const rapidjson::Value& info : infos->GetArray()) {
            if (GetInt(info, "Type", -1) == filter.type && Holds(GetString(info, "Value"), filter.value)) {
                return true;
            }
        }
    }
    return false;
}

bool Matches(const rapidjson::Value& person, std::uint32_t id, const SearchCriteriaStruct& criteria) {
    if (!criteria.ids.empty() && criteria.ids.count(id) == 0) {
        return false;
    }
    if (!Holds(GetString(person, "BaseInfo/FullName"), criteria.name) ||
        !Holds(GetString(person, "BaseInfo/PersonCode"), criteria.code)) {
        return false;
    }
    if (!criteria.groups.empty() && criteria.groups.count(GetInt(person, "BaseInfo/PersonGroupID", -1)) == 0) {
        return false;
    }
    if (!criteria.types.empty() && criteria.types.count(GetInt(person, "BaseInfo/Type", -1)) == 0) {
        return false;
    }
    for (const auto& field : criteria.fields) {
        if (!HasField(person, field)) {
            return false;
        }
    }
    if (criteria.infos.empty()) {
        return true;
    }
    const auto holds = [&person](const SearchCriteriaStruct::InfoFilter& info) { return HasInfo(person, info); };
    return criteria.anyInfo ? std::any_of(criteria.infos.begin(), criteria.infos.end(), holds)
                            : std::all_of(criteria.infos.begin(), criteria.infos.end(), holds);
}

// --- What an answered person carries -----------------------------------------

struct AnswerShapeStruct {
    std::set<std::string> blocks;     // "CardList", "FingerPrintList", "CustomFieldList", "FullPath"
    std::set<std::int64_t> infoTypes;
};

AnswerShapeStruct ReadAnswerShape(const rapidjson::Value& body, const char* infoFieldKey) {
    AnswerShapeStruct shape;
    for (const std::string& block : SplitText(GetString(body, "/PersonListRequest/Field"))) {
        shape.blocks.insert(block);
    }
    shape.infoTypes = SplitNumbers(GetString(body, std::string("/PersonListRequest/") + infoFieldKey));
    return shape;
}

void ShapePerson(rapidjson::Value& item, CInventoryModel& model, const AnswerShapeStruct& shape,
                 JsonAllocator& alloc) {
    RemovePath(item, "Method");
    RemovePath(item, "PersonPhotoData");
    for (const char* block : {"CardList", "FingerPrintList", "CustomFieldList"}) {
        if (shape.blocks.count(block) == 0) {
            RemovePath(item, block);
        }
    }
    if (shape.blocks.count("FullPath") == 0) {
        RemovePath(item, "BaseInfo/FullPath");
    }
    if (rapidjson::Value* fields = const_cast<rapidjson::Value*>(FindPath(item, "CustomFieldList/CustomField"));
        fields != nullptr && fields->IsArray()) {
        for (rapidjson::Value& field : fields->GetArray()) {
            const std::int64_t id = GetInt(field, "ID", -1);
            const RecordPtr definition =
                id < 0 ? nullptr : model.Find(ResourceTypes::kPersonCustomField, static_cast<std::uint32_t>(id));
            if (const rapidjson::Value* presets = definition ? FindPath(*definition, "PresetValueList") : nullptr) {
                SetValue(field, "PresetValueList", rapidjson::Value(*presets, alloc), alloc);
            }
        }
    }
    rapidjson::Value infos(rapidjson::kArrayType);
    if (rapidjson::Value* held = const_cast<rapidjson::Value*>(FindPath(item, "Additionalinfos/Additionalinfo"));
        held != nullptr && held->IsArray()) {
        for (rapidjson::Value& info : held->GetArray()) {
            if (shape.infoTypes.count(GetInt(info, "Type", -1)) != 0) {
                infos.PushBack(rapidjson::Value(info, alloc), alloc);
            }
        }
    }
    if (const rapidjson::Value* links = FindPath(item, "FacialMatchGroupIDs");
        links != nullptr && links->IsArray() && shape.infoTypes.count(kFaceMatchInfoType) != 0) {
        for (const rapidjson::Value& link : links->GetArray()) {
            if (!link.IsUint()) {
                continue;
            }
            const RecordPtr group = model.Find(ResourceTypes::kFaceMatchGroup, link.GetUint());
            rapidjson::Value info(rapidjson::kObjectType);
            SetInt(info, "Type", kFaceMatchInfoType, alloc);
            SetInt(info, "ID", link.GetUint(), alloc);
            SetString(info, "BaseInfo/Name", group ? GetString(*group, "Name") : std::string(), alloc);
            SetInt(info, "ExtendInfo/Similarity", kLinkSimilarity, alloc);
            infos.PushBack(std::move(info), alloc);
        }
    }
    RemovePath(item, "FacialMatchGroupIDs");
    RemovePath(item, "Additionalinfos");
    if (!infos.Empty()) {
        SetValue(item, "Additionalinfos/Additionalinfo", std::move(infos), alloc);
    }
}

// --- Handlers ----------------------------------------------------------------

void SearchPersons(CCall& call) {
    const SearchCriteriaStruct criteria = ReadCriteria(call);
    std::vector<RecordEntryStruct> kept;
    for (RecordEntryStruct& entry : call.Model().List(ResourceTypes::kPerson)) {
        if (Matches(*entry.record, entry.id, criteria)) {
            kept.push_back(std::move(entry));
        }
    }
    const AnswerShapeStruct shape = ReadAnswerShape(call.Body(), "AdditionalInfoField");
    CInventoryModel& model = call.Model();
    WriteListPage(call, kPersonShape, kept,
                  [&shape, &model](rapidjson::Value& item, const RecordEntryStruct&, JsonAllocator& alloc) {
                      ShapePerson(item, model, shape, alloc);
                  });
}

void PersonById(CCall& call) {
    std::uint32_t id = 0;
    if (!call.PathParamId("personId", id)) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "the person id is not a number");
        return;
    }
    const RecordPtr person = call.Model().Find(ResourceTypes::kPerson, id);
    if (!person) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, kNoSuchPersonText);
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value item(*person, alloc);
    // The by-id path spells its information key so.
    ShapePerson(item, call.Model(), ReadAnswerShape(call.Body(), "AddtiondalInfoField"), alloc);
    SetValue(call.Reply().Data(), "Person", std::move(item), alloc);
}

// A code no person holds yet: `prefix` and the lowest free number from the
// highest person id on.
void ProposePersonCode(CCall& call, const std::string& prefix) {
    std::set<std::string> used;
    std::uint32_t next = 1;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kPerson)) {
        used.insert(GetString(*entry.record, "BaseInfo/PersonCode"));
        next = std::max(next, entry.id + 1);
    }
    std::string code = prefix + std::to_string(next);
    while (used.count(code) != 0) {
        code = prefix + std::to_string(++next);
    }
    SetString(call.Reply().Data(), "PersonCode", code, call.Reply().Allocator());
}

void CustomFields(CCall& call) {
    WriteListPage(call, kCustomFieldShape, call.Model().List(ResourceTypes::kPersonCustomField),
                  [](rapidjson::Value& item, const RecordEntryStruct&, JsonAllocator&) { RemovePath(item, "Method"); });
}

}  // namespace
}  // namespace details

void RegisterPersonEndpoints(CRouter& router) {
    router.Add("GET", Paths::kPersons, &details::SearchPersons);
    router.Add("GET", Paths::kPersonById, &details::PersonById);
    router.Add("GET", Paths::kPersonCode, [](CCall& call) { details::ProposePersonCode(call, "P"); });
    router.Add("GET", Paths::kFaceMatchPersonCode, [](CCall& call) { details::ProposePersonCode(call, "F"); });
    router.Add("GET", Paths::kPersonCustomFields, &details::CustomFields);
}

}  // namespace CentralSim
