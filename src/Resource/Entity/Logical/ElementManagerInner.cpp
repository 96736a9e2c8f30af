#include "Resource/Entity/Logical/ElementManagerInner.h"

#include <boost/thread/locks.hpp>

namespace Inventory {

void CElementManagerInner::InitManager() {
    m_initialised.store(true);
    m_stopping.store(false);
}

void CElementManagerInner::UninitManager() {
    m_initialised.store(false);
    m_stopping.store(true);
}

// The store holds no element kinds yet: every area answers that it has none.
std::uint32_t CElementManagerInner::CountElementsByAreaID(ID /*area*/, comm_method::ResourceType /*type*/) const {
    return 0;
}

ElementCount CElementManagerInner::CountElementsInArea(const ReqElementsInArea& /*request*/) const {
    return ElementCount{};
}

std::uint32_t CElementManagerInner::CountEmapElementsByAreaIDs(ID /*area*/, bool /*deep*/) const { return 0; }

void CElementManagerInner::AddAreaInfor(ID area, const std::string& name) {
    boost::unique_lock<boost::shared_mutex> lock(m_areaNameMutex);
    m_areaNames[area] = name;
}

bool CElementManagerInner::GetAreaNameByID(ID area, std::string& name) const {
    boost::shared_lock<boost::shared_mutex> lock(m_areaNameMutex);
    const auto found = m_areaNames.find(area);
    if (found == m_areaNames.end()) {
        return false;
    }
    name = found->second;
    return true;
}

void CElementManagerInner::DeleteAreaInfor(ID area) {
    boost::unique_lock<boost::shared_mutex> lock(m_areaNameMutex);
    m_areaNames.erase(area);
}

}  // namespace Inventory
