#include "Resource/Entity/Logical/AreaDirectory.h"

namespace Inventory {

void CAreaDirectory::Set(ID id, ID site, const std::string& name) {
    auto found = m_entries.find(id);
    if (found != m_entries.end()) {
        if (found->second.site == site && found->second.name == name) {
            return;
        }
        Unfile(id, found->second);
        found->second = Entry{site, name};
    } else {
        m_entries.emplace(id, Entry{site, name});
    }
    m_byName[NameKey(site, name)].insert(id);
    ++m_countBySite[site];
}

void CAreaDirectory::Erase(ID id) {
    auto found = m_entries.find(id);
    if (found == m_entries.end()) {
        return;
    }
    Unfile(id, found->second);
    m_entries.erase(found);
}

void CAreaDirectory::Clear() {
    m_entries.clear();
    m_byName.clear();
    m_countBySite.clear();
}

std::set<ID> CAreaDirectory::FindByName(ID site, const std::string& name) const {
    auto found = m_byName.find(NameKey(site, name));
    return found == m_byName.end() ? std::set<ID>() : found->second;
}

ID CAreaDirectory::FirstByName(ID site, const std::string& name) const {
    auto found = m_byName.find(NameKey(site, name));
    return found == m_byName.end() || found->second.empty() ? INVALID_ID : *found->second.begin();
}

std::uint32_t CAreaDirectory::CountOfSite(ID site) const {
    auto found = m_countBySite.find(site);
    return found == m_countBySite.end() ? 0 : found->second;
}

void CAreaDirectory::Unfile(ID id, const Entry& entry) {
    auto named = m_byName.find(NameKey(entry.site, entry.name));
    if (named != m_byName.end()) {
        named->second.erase(id);
        if (named->second.empty()) {
            m_byName.erase(named);
        }
    }
    auto counted = m_countBySite.find(entry.site);
    if (counted != m_countBySite.end() && --counted->second == 0) {
        m_countBySite.erase(counted);
    }
}

}  // namespace Inventory
