#include "Resource/Entity/Logical/AreaUpdateMessage.h"

#include <utility>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/AreaManagerData.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

namespace {

template <typename Numbers>
std::string JoinDecimal(const Numbers& numbers) {
    std::string text;
    for (const auto number : numbers) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(number);
    }
    return text;
}

void WriteMessage(Wirelink::CRapidJsonProto& document, const AreaSendMsgTable& table,
                  const std::vector<int>& sourceTypes) {
    int siteIndex = 0;
    for (const auto& site : table) {
        const std::string sitePrefix = "/AreaUpdateFinish/Sites[" + std::to_string(++siteIndex) + "]/";
        document.set_v(sitePrefix + "ID", site.first);
        int areaIndex = 0;
        for (const auto& depth : site.second) {
            for (const auto& entry : depth.second) {
                const std::string areaPrefix = sitePrefix + "Areas[" + std::to_string(++areaIndex) + "]/";
                document.set_v(areaPrefix + "ID", entry.second.id);
                document.set_v(areaPrefix + "AreaLink", JoinDecimal(entry.second.ancestors));
            }
        }
    }
    document.set_v("/AreaUpdateFinish/SourceType", JoinDecimal(sourceTypes));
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
        Wirelink::CRapidJsonProto document;
        WriteMessage(document, table, sourceTypes);
        out = document.get_str(Wirelink::CRapidJsonProto::kCompact);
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
