#include "central_sim/Model.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace CentralSim {
namespace details {
namespace {

using KeyType = std::pair<int, std::uint32_t>;

std::string Describe(int type, std::uint32_t id) {
    return "type " + std::to_string(type) + " id " + std::to_string(id);
}

void Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

std::shared_ptr<rapidjson::Document> Merged(const rapidjson::Document& base, const rapidjson::Value& patch) {
    auto merged = std::make_shared<rapidjson::Document>();
    merged->CopyFrom(base, merged->GetAllocator());
    auto& alloc = merged->GetAllocator();
    for (auto it = patch.MemberBegin(); it != patch.MemberEnd(); ++it) {
        rapidjson::Value copy(it->value, alloc);
        const auto existing = merged->FindMember(it->name);
        if (existing != merged->MemberEnd()) {
            existing->value = std::move(copy);
        } else {
            merged->AddMember(rapidjson::Value(it->name, alloc), std::move(copy), alloc);
        }
    }
    return merged;
}

}  // namespace
}  // namespace details

bool RecordId(const rapidjson::Value& record, std::uint32_t& id) {
    const rapidjson::Value* value = FindPath(record, "ID");
    if (!value) {
        value = FindPath(record, "BaseInfo/ID");
    }
    if (!value || !value->IsInt64() || value->GetInt64() < 0 || value->GetInt64() > 0xFFFFFFFFLL) {
        return false;
    }
    id = static_cast<std::uint32_t>(value->GetInt64());
    return true;
}

CInventoryModel::CInventoryModel(std::uint32_t localSiteId) : localSiteId_(localSiteId) {}

int CInventoryModel::Version() const {
    std::shared_lock lock(mutex_);
    return version_;
}

bool CInventoryModel::Apply(const std::vector<EditStruct>& edits, std::string* error) {
    std::unique_lock lock(mutex_);
    // Stage the outcome of the batch per key first (null: absent), so that a
    // failing edit leaves the model untouched.
    std::map<details::KeyType, RecordPtr> staged;
    auto current = [&](const details::KeyType& key) -> RecordPtr {
        const auto s = staged.find(key);
        if (s != staged.end()) {
            return s->second;
        }
        const auto table = tables_.find(key.first);
        if (table == tables_.end()) {
            return nullptr;
        }
        const auto entry = table->second.find(key.second);
        return entry == table->second.end() || entry->second.deleted ? nullptr : entry->second.record;
    };
    for (const EditStruct& edit : edits) {
        const details::KeyType key(edit.type, edit.id);
        const RecordPtr before = current(key);
        const bool needsRecord = edit.op != EditStruct::Op::kRemove;
        if (needsRecord && (!edit.record || !edit.record->IsObject())) {
            details::Fail(error, details::Describe(edit.type, edit.id) + ": the record must be a JSON object");
            return false;
        }
        switch (edit.op) {
        case EditStruct::Op::kAdd:
            if (before) {
                details::Fail(error, details::Describe(edit.type, edit.id) + " exists already");
                return false;
            }
            staged[key] = edit.record;
            break;
        case EditStruct::Op::kReplace:
        case EditStruct::Op::kModify:
            if (!before) {
                details::Fail(error, details::Describe(edit.type, edit.id) + " does not exist");
                return false;
            }
            staged[key] = edit.op == EditStruct::Op::kReplace ? RecordPtr(edit.record) : details::Merged(*before, *edit.record);
            break;
        case EditStruct::Op::kRemove:
            if (!before) {
                details::Fail(error, details::Describe(edit.type, edit.id) + " does not exist");
                return false;
            }
            staged[key] = nullptr;
            break;
        }
    }
    if (staged.empty()) {
        return true;
    }
    const int version = ++version_;
    for (auto& [key, record] : staged) {
        TableType& table = tables_[key.first];
        const auto existing = table.find(key.second);
        const bool wasLive = existing != table.end() && !existing->second.deleted;
        if (record) {
            EntryStruct& entry = table[key.second];
            if (!wasLive) {
                entry.created = version;
            }
            entry.record = record;
            entry.changed = version;
            entry.deleted = false;
        } else if (wasLive) {
            existing->second.deleted = true;
            existing->second.changed = version;
        }
    }
    return true;
}

bool CInventoryModel::Add(int type, std::uint32_t id, rapidjson::Document record, std::string* error) {
    auto doc = std::make_shared<rapidjson::Document>(std::move(record));
    return Apply({EditStruct{EditStruct::Op::kAdd, type, id, std::move(doc)}}, error);
}

bool CInventoryModel::Replace(int type, std::uint32_t id, rapidjson::Document record, std::string* error) {
    auto doc = std::make_shared<rapidjson::Document>(std::move(record));
    return Apply({EditStruct{EditStruct::Op::kReplace, type, id, std::move(doc)}}, error);
}

bool CInventoryModel::Modify(int type, std::uint32_t id, const rapidjson::Value& patch, std::string* error) {
    auto doc = std::make_shared<rapidjson::Document>();
    doc->CopyFrom(patch, doc->GetAllocator());
    return Apply({EditStruct{EditStruct::Op::kModify, type, id, std::move(doc)}}, error);
}

bool CInventoryModel::Remove(int type, std::uint32_t id, std::string* error) {
    return Apply({EditStruct{EditStruct::Op::kRemove, type, id, nullptr}}, error);
}

RecordPtr CInventoryModel::Find(int type, std::uint32_t id) const {
    std::shared_lock lock(mutex_);
    const auto table = tables_.find(type);
    if (table == tables_.end()) {
        return nullptr;
    }
    const auto entry = table->second.find(id);
    return entry == table->second.end() || entry->second.deleted ? nullptr : entry->second.record;
}

std::size_t CInventoryModel::Count(int type) const {
    std::shared_lock lock(mutex_);
    const auto table = tables_.find(type);
    std::size_t count = 0;
    if (table != tables_.end()) {
        for (const auto& [id, entry] : table->second) {
            count += entry.deleted ? 0 : 1;
        }
    }
    return count;
}

std::vector<RecordEntryStruct> CInventoryModel::List(int type) const {
    return Changes(type, -1);
}

std::vector<RecordEntryStruct> CInventoryModel::Changes(int type, int sinceVersion) const {
    std::shared_lock lock(mutex_);
    std::vector<RecordEntryStruct> result;
    const auto table = tables_.find(type);
    if (table == tables_.end()) {
        return result;
    }
    const bool full = sinceVersion < 0;
    for (const auto& [id, entry] : table->second) {
        std::optional<ChangeMethod> method;
        if (full) {
            if (!entry.deleted) {
                method = ChangeMethod::kAdded;
            }
        } else if (entry.changed > sinceVersion) {
            const bool existedThen = entry.created <= sinceVersion;
            if (entry.deleted) {
                if (existedThen) {
                    method = ChangeMethod::kDeleted;
                }
            } else {
                method = existedThen ? ChangeMethod::kModified : ChangeMethod::kAdded;
            }
        }
        if (method) {
            result.push_back(RecordEntryStruct{id, entry.record, *method, entry.changed});
        }
    }
    return result;
}

std::vector<int> CInventoryModel::ChangedTypes(int sinceVersion) const {
    std::shared_lock lock(mutex_);
    std::vector<int> types;
    for (const auto& [type, table] : tables_) {
        for (const auto& [id, entry] : table) {
            if (sinceVersion < 0 || entry.changed > sinceVersion) {
                types.push_back(type);
                break;
            }
        }
    }
    return types;
}

bool CInventoryModel::Load(const rapidjson::Value& fixture, std::int64_t onlySite, std::string* error) {
    const rapidjson::Value* records = FindPath(fixture, "Records");
    if (!records || !records->IsObject()) {
        details::Fail(error, "the fixture has no \"Records\" object");
        return false;
    }
    std::vector<EditStruct> edits;
    for (auto typeIt = records->MemberBegin(); typeIt != records->MemberEnd(); ++typeIt) {
        const std::string name(typeIt->name.GetString(), typeIt->name.GetStringLength());
        char* end = nullptr;
        const long type = std::strtol(name.c_str(), &end, 10);
        if (name.empty() || *end != '\0' || type <= 0 || type > 0x7FFFFFFF || !typeIt->value.IsArray()) {
            details::Fail(error, "fixture records \"" + name + "\": expected a type code with an array of records");
            return false;
        }
        for (const rapidjson::Value& record : typeIt->value.GetArray()) {
            std::uint32_t id = 0;
            if (!record.IsObject() || !RecordId(record, id)) {
                details::Fail(error, "fixture records \"" + name + "\": a record without a valid ID");
                return false;
            }
            if (onlySite >= 0 && GetInt(record, "SiteID", -1) != onlySite) {
                continue;
            }
            auto doc = std::make_shared<rapidjson::Document>();
            doc->CopyFrom(record, doc->GetAllocator());
            edits.push_back(EditStruct{EditStruct::Op::kAdd, static_cast<int>(type), id, std::move(doc)});
        }
    }
    return Apply(edits, error);
}

}  // namespace CentralSim
