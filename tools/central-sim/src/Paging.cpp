#include "central_sim/Paging.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace CentralSim {
namespace details {
namespace {

std::string Under(const std::string& root, const char* key) {
    return root.empty() ? std::string("/") + key : "/" + root + "/" + key;
}

int Clamp(std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(value, INT_MIN), INT_MAX));
}

// The ids an endless page renumbers, at any depth of a record.
bool IsIdKey(const rapidjson::Value& name) {
    const std::string_view key(name.GetString(), name.GetStringLength());
    return key == "ID" || key == "ElementID" || key == "CameraElementID";
}

void Renumber(rapidjson::Value& value, std::int64_t id) {
    if (value.IsArray()) {
        for (rapidjson::Value& item : value.GetArray()) {
            Renumber(item, id);
        }
        return;
    }
    if (!value.IsObject()) {
        return;
    }
    for (auto& member : value.GetObject()) {
        if (IsIdKey(member.name) && member.value.IsNumber()) {
            member.value.SetInt64(id);
        } else {
            Renumber(member.value, id);
        }
    }
}

// The first id of the endless pages: past every id the generator hands out.
constexpr std::int64_t kEndlessFirstId = 100000000;

// A page full of records whose ids no earlier page carried.
rapidjson::Value EndlessItems(CCall& call, const PageStruct& page, const std::vector<RecordEntryStruct>& records,
                              const DecorateFn& decorate) {
    const PageFaultsStruct& faults = call.PageFaults();
    const std::int64_t count = faults.endlessPageRecords > 0 ? faults.endlessPageRecords
                               : page.size > 0               ? page.size
                                                             : 1;
    const std::int64_t first = static_cast<std::int64_t>(page.index - 1) * count;
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value items(rapidjson::kArrayType);
    for (std::int64_t i = 0; i < count; ++i) {
        rapidjson::Value item(rapidjson::kObjectType);
        if (!records.empty()) {
            const RecordEntryStruct& entry = records[static_cast<std::size_t>((first + i) % static_cast<std::int64_t>(records.size()))];
            item.CopyFrom(*entry.record, alloc);
            if (decorate) {
                decorate(item, entry, alloc);
            }
        } else {
            // A bare record: only ids, under each key the lists file them by.
            for (const char* key : {"ID", "ElementID", "BaseInfo/ID", "BasicInfo/ID"}) {
                SetInt(item, key, 0, alloc);
            }
        }
        SetInt(item, "Method", static_cast<int>(ChangeMethod::kAdded), alloc);
        Renumber(item, kEndlessFirstId + first + i);
        items.PushBack(std::move(item), alloc);
    }
    return items;
}

}  // namespace
}  // namespace details

PageStruct ReadPage(const rapidjson::Value& body, const std::string& requestRoot) {
    PageStruct page;
    const std::int64_t index = GetInt(body, details::Under(requestRoot, "PageIndex"), 1);
    const std::int64_t size = GetInt(body, details::Under(requestRoot, "PageSize"), 0);
    page.index = index < 1 ? 1 : details::Clamp(index);
    page.size = size < 1 ? 0 : details::Clamp(size);
    return page;
}

int ReadClientVersion(const rapidjson::Value& body, const std::string& requestRoot) {
    return details::Clamp(GetInt(body, details::Under(requestRoot, "ClientResourceVersion"), -1));
}

int DetectPageIndex(const rapidjson::Value& body) {
    if (!body.IsObject()) {
        return 1;
    }
    std::int64_t index = GetInt(body, "PageIndex", 0);
    for (auto it = body.MemberBegin(); index == 0 && it != body.MemberEnd(); ++it) {
        if (it->value.IsObject()) {
            index = GetInt(it->value, "PageIndex", 0);
        }
    }
    return index < 1 ? 1 : details::Clamp(index);
}

void WriteListPage(CCall& call, const ListShapeStruct& shape, const std::vector<RecordEntryStruct>& records,
                   const DecorateFn& decorate) {
    const PageFaultsStruct& faults = call.PageFaults();
    PageStruct page = shape.paged ? ReadPage(call.Body(), shape.requestRoot) : PageStruct{};
    if (faults.ignorePageIndex) {
        page.index = 1;
    }
    std::size_t begin = 0;
    std::size_t end = records.size();
    if (page.size > 0) {
        const std::uint64_t first = static_cast<std::uint64_t>(page.index - 1) * static_cast<std::uint64_t>(page.size);
        begin = static_cast<std::size_t>(std::min<std::uint64_t>(first, records.size()));
        end = std::min(records.size(), begin + static_cast<std::size_t>(page.size));
    }
    if (faults.shortBy > 0) {
        end -= std::min(static_cast<std::size_t>(faults.shortBy), end - begin);
    }

    JsonAllocator& alloc = call.Reply().Allocator();
    if (faults.endless) {
        rapidjson::Value& list = EnsurePath(call.Reply().Data(), shape.listKey, alloc);
        if (shape.withTotal && !faults.missingTotalNum) {
            SetInt(list, "TotalNum", INT32_MAX, alloc);
        }
        SetValue(list, shape.itemKey, details::EndlessItems(call, page, records, decorate), alloc);
        return;
    }
    rapidjson::Value items(rapidjson::kArrayType);
    for (std::size_t i = begin; i < end; ++i) {
        const RecordEntryStruct& entry = records[i];
        rapidjson::Value item(*entry.record, alloc);
        SetInt(item, "Method", static_cast<int>(entry.method), alloc);
        if (decorate) {
            decorate(item, entry, alloc);
        }
        items.PushBack(std::move(item), alloc);
    }
    if (faults.duplicateIds && !items.Empty()) {
        rapidjson::Value copy(items[0], alloc);
        if (items.Size() >= 2) {
            items[items.Size() - 1] = std::move(copy);
        } else {
            items.PushBack(std::move(copy), alloc);
        }
    }

    rapidjson::Value& list = EnsurePath(call.Reply().Data(), shape.listKey, alloc);
    if (shape.withTotal && !faults.missingTotalNum) {
        SetInt(list, "TotalNum", static_cast<std::int64_t>(records.size()), alloc);
    }
    SetValue(list, shape.itemKey, std::move(items), alloc);
}

std::vector<RecordEntryStruct> VersionedRecords(CCall& call, const ListShapeStruct& shape, const std::vector<int>& types) {
    const int version = ReadClientVersion(call.Body(), shape.requestRoot);
    std::vector<int> ordered(types);
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    std::vector<RecordEntryStruct> records;
    for (int type : ordered) {
        auto changes = call.Model().Changes(type, version);
        records.insert(records.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
    }
    return records;
}

void ServeVersionedList(CCall& call, const ListShapeStruct& shape, const std::vector<int>& types, const KeepFn& keep,
                        const DecorateFn& decorate) {
    std::vector<RecordEntryStruct> records = VersionedRecords(call, shape, types);
    if (keep) {
        records.erase(std::remove_if(records.begin(), records.end(), [&](const RecordEntryStruct& e) { return !keep(e); }),
                      records.end());
    }
    WriteListPage(call, shape, records, decorate);
}

}  // namespace CentralSim
