#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace Inventory {

void CElementManagerInner::InitManager() {
    m_initialised.store(true);
    m_stopping.store(false);
}

void CElementManagerInner::UninitManager() {
    m_initialised.store(false);
    m_stopping.store(true);
}

}  // namespace Inventory
