#pragma once
// CAreaDirectory: the areas of the index by site and name, so that name
// lookups and per-site totals need no walk over the index.
//
// A plain table: the area manager guards it with its directory lock and
// keeps it in step with the index (CAreaManager::RefreshDirectory).

#include <cstdint>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

class CAreaDirectory {
public:
    // Files `id` under the site and name, replacing what it was filed under.
    void Set(ID id, ID site, const std::string& name);
    void Erase(ID id);
    void Clear();

    // The ids of the site's areas with exactly that name, ascending (empty
    // when there is none), and the lowest of them (INVALID_ID when none).
    std::set<ID> FindByName(ID site, const std::string& name) const;
    ID FirstByName(ID site, const std::string& name) const;
    std::uint32_t CountOfSite(ID site) const;

private:
    struct Entry {
        ID site;
        std::string name;
    };
    using NameKey = std::pair<ID, std::string>;
    struct NameKeyHash {
        std::size_t operator()(const NameKey& key) const {
            return std::hash<std::string>()(key.second) * 31u + key.first;
        }
    };

    void Unfile(ID id, const Entry& entry);

    std::unordered_map<ID, Entry> m_entries;
    std::unordered_map<NameKey, std::set<ID>, NameKeyHash> m_byName;
    std::unordered_map<ID, std::uint32_t> m_countBySite;
};

}  // namespace Inventory
