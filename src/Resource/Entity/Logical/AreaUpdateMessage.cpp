#include "Resource/Entity/Logical/AreaUpdateMessage.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/AreaManagerData.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

namespace {

template <typename Number>
void AppendDecimal(std::string& text, Number number) {
    char digits[24];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), number);
    text.append(digits, written.ptr);
}

template <typename Numbers>
void AppendDecimalList(std::string& text, const Numbers& numbers) {
    bool first = true;
    for (const auto number : numbers) {
        if (!first) {
            text += ',';
        }
        first = false;
        AppendDecimal(text, number);
    }
}

// The message as the document writer writes it compactly: the members in the
// order written, no white space. Written straight out, as a document's slash
// paths cost some thousand instructions an area; every value is a number or
// a list of numbers, which need no escapes.
std::string MessageText(const AreaSendMsgTable& table, const std::vector<int>& sourceTypes) {
    std::string text = R"({"AreaUpdateFinish":{"Sites":[)";
    bool firstSite = true;
    for (const auto& site : table) {
        text += firstSite ? R"({"ID":)" : R"(,{"ID":)";
        firstSite = false;
        AppendDecimal(text, site.first);
        bool firstArea = true;
        for (const auto& depth : site.second) {
            for (const auto& entry : depth.second) {
                text += firstArea ? R"(,"Areas":[{"ID":)" : R"(,{"ID":)";
                firstArea = false;
                AppendDecimal(text, entry.second.id);
                text += R"(,"AreaLink":")";
                AppendDecimalList(text, entry.second.ancestors);
                text += "\"}";
            }
        }
        text += firstArea ? "}" : "]}";
    }
    text += R"(],"SourceType":")";
    AppendDecimalList(text, sourceTypes);
    text += "\"}}";
    return text;
}

}  // namespace

void AddtoAreaSendMsg(const CArea::Ref& area, bool withAncestors, AreaSendMsgTable& table) {
    if (!area) {
        return;
    }
    // The path, root first, ends with the area; each entry's ancestors are
    // the entries in front of it.
    std::vector<CArea::Ref> path;
    area->GetParentAreaPath(path);
    path.push_back(area);
    const std::size_t first = withAncestors ? 0 : path.size() - 1;
    AreaSendMsg message;
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
        const CArea::Ref& entry = path[depth];
        if (depth >= first) {
            message.id = entry->GetID();
            table[entry->GetWorkStationID()][static_cast<std::int32_t>(depth)][message.id] = message;
        }
        message.ancestors.push_back(entry->GetID());
    }
}

void GetAreaSendMsg(std::string& out, const std::vector<int>& sourceTypes, const std::set<ID>& ids) {
    if (ids.empty()) {
        return;
    }
    const CAreaManager& manager = CAreaManager::Instance();
    AreaSendMsgTable table;
    for (ID id : ids) {
        AddtoAreaSendMsg(manager.FindAreaByID(id), true, table);
    }
    if (!table.empty()) {
        out = MessageText(table, sourceTypes);
    }
    INVENTORY_LOG_INFO("update areas : %s", out.c_str());
}

}  // namespace details

void CAreaManager::AddtoAreaSendMsg(ID id) {
    details::WriteLock lock(m_data->pending_mutex);
    m_data->pending_updates.insert(id);
}

void CAreaManager::GetAreaSendMsg(std::string& out, const std::vector<int>& sourceTypes) {
    // Held for the whole build: changes queued meanwhile wait for the next
    // message instead of being lost by the clear.
    details::WriteLock lock(m_data->pending_mutex);
    details::GetAreaSendMsg(out, sourceTypes, m_data->pending_updates);
    m_data->pending_updates.clear();
}

void CAreaManager::GetAreaSendMsg(std::string& out, const std::vector<int>& sourceTypes,
                                  const std::set<ID>& ids) const {
    details::GetAreaSendMsg(out, sourceTypes, ids);
}

}  // namespace Inventory
