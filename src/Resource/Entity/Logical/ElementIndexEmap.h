#pragma once
// CEmapIndex: the element store's index of e-maps, area id -> e-map id ->
// e-map. An e-map stands under each of its related areas; an e-map without
// areas stands nowhere. Entries of an area stay (empty) once opened.
//
// Besides the entries it keeps, per site, the entries whose e-map belongs to
// that site, so that the finds by (site, e-map id) and the per-site lists
// are tree lookups. The site of an entry is read when the entry is set, and
// again by Reindex after the e-map's record changed.
//
// One CElementIndexLock guards the index. The batch edits report, per
// area, what the caller needs to tell the area afterwards: the index never
// calls out while it holds its lock.

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "Resource/Entity/Logical/EmapElement.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CEmapIndex {
public:
    using Ref = Wren::Base::CScopedRefptr<CEmapElement>;

    // What an edit left in one area.
    struct AreaResult {
        ID area;
        bool area_held;         // the index had an entry for the area
        std::size_t remaining;  // e-maps under the area afterwards
    };

    // Sets index[area][id] = emap for each area in order, replacing what
    // stood there.
    std::vector<AreaResult> SetUnder(const std::vector<ID>& areas, ID id, const Ref& emap) {
        std::vector<AreaResult> results;
        std::vector<Ref> replaced;  // released after the lock
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const ID site = emap->GetWorkstationID();
        for (const ID area : areas) {
            auto& entries = m_areas[area];
            auto found = entries.find(id);
            if (found != entries.end()) {
                UnfileSite(found->second.site, area, id);
                replaced.push_back(std::move(found->second.emap));
                found->second = Entry{emap, site};
            } else {
                entries.emplace(id, Entry{emap, site});
            }
            FileSite(site, area, id);
            results.push_back({area, true, entries.size()});
        }
        return results;
    }

    // Erases id from each area in order, where the index holds the area.
    std::vector<AreaResult> EraseUnder(const std::vector<ID>& areas, ID id) {
        std::vector<AreaResult> results;
        std::vector<Ref> erased;  // released after the lock
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        for (const ID area : areas) {
            const auto entries = m_areas.find(area);
            if (entries == m_areas.end()) {
                results.push_back({area, false, 0});
                continue;
            }
            const auto found = entries->second.find(id);
            if (found != entries->second.end()) {
                UnfileSite(found->second.site, area, id);
                erased.push_back(std::move(found->second.emap));
                entries->second.erase(found);
            }
            results.push_back({area, true, entries->second.size()});
        }
        return results;
    }

    // Reads the site of the e-map again in the entries of the given areas
    // that hold it.
    void Reindex(const std::vector<ID>& areas, const Ref& emap) {
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        const ID id = emap->GetID();
        const ID site = emap->GetWorkstationID();
        for (const ID area : areas) {
            const auto entries = m_areas.find(area);
            if (entries == m_areas.end()) {
                continue;
            }
            const auto found = entries->second.find(id);
            if (found == entries->second.end() || found->second.emap != emap || found->second.site == site) {
                continue;
            }
            UnfileSite(found->second.site, area, id);
            found->second.site = site;
            FileSite(site, area, id);
        }
    }

    // The e-map of the site with the id under the smallest area id.
    Ref Find(ID site, ID id) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const auto areas = m_byEmap.find({site, id});
        if (areas == m_byEmap.end()) {
            return Ref();
        }
        return m_areas.at(*areas->second.begin()).at(id).emap;
    }

    // Every entry of the site, in (area id, e-map id) order.
    void AppendSite(ID site, std::vector<Ref>& out) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        const auto entries = m_bySite.find(site);
        if (entries == m_bySite.end()) {
            return;
        }
        for (const auto& entry : entries->second) {
            out.push_back(m_areas.at(entry.first).at(entry.second).emap);
        }
    }

    // The entries of the given areas, ascending area id, then e-map id.
    void AppendAreas(const std::set<ID>& areas, std::vector<Ref>& out) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        for (const ID area : areas) {
            const auto entries = m_areas.find(area);
            if (entries == m_areas.end()) {
                continue;
            }
            for (const auto& entry : entries->second) {
                out.push_back(entry.second.emap);
            }
        }
    }

    std::size_t CountAreas(const std::set<ID>& areas) const {
        std::shared_lock<CElementIndexLock> lock(m_mutex);
        std::size_t count = 0;
        for (const ID area : areas) {
            const auto entries = m_areas.find(area);
            count += entries == m_areas.end() ? 0 : entries->second.size();
        }
        return count;
    }

    // Empties the index; every entry's e-map, an e-map once per entry.
    std::vector<Ref> TakeAll() {
        std::vector<Ref> taken;
        std::unique_lock<CElementIndexLock> lock(m_mutex);
        for (auto& area : m_areas) {
            for (auto& entry : area.second) {
                taken.push_back(std::move(entry.second.emap));
            }
        }
        m_areas.clear();
        m_byEmap.clear();
        m_bySite.clear();
        return taken;
    }

private:
    struct Entry {
        Ref emap;
        ID site;  // as last read
    };

    void FileSite(ID site, ID area, ID id) {
        m_byEmap[{site, id}].insert(area);
        m_bySite[site].insert({area, id});
    }

    void UnfileSite(ID site, ID area, ID id) {
        const auto areas = m_byEmap.find({site, id});
        if (areas != m_byEmap.end()) {
            areas->second.erase(area);
            if (areas->second.empty()) {
                m_byEmap.erase(areas);
            }
        }
        const auto entries = m_bySite.find(site);
        if (entries != m_bySite.end()) {
            entries->second.erase({area, id});
            if (entries->second.empty()) {
                m_bySite.erase(entries);
            }
        }
    }

    mutable CElementIndexLock m_mutex;
    std::map<ID, std::map<ID, Entry>> m_areas;           // area -> e-map id -> entry
    std::map<std::pair<ID, ID>, std::set<ID>> m_byEmap;  // (site, e-map id) -> areas
    std::map<ID, std::set<std::pair<ID, ID>>> m_bySite;  // site -> (area, e-map id)
};

}  // namespace Inventory
