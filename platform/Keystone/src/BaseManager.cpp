#include "Keystone/BaseManager.h"

#include <utility>

#include "WrenBase/CallJournal.h"

namespace Keystone {

CBaseManager::CBaseManager(std::string name) : m_name(std::move(name)) {}

CBaseManager::~CBaseManager() = default;

bool CBaseManager::InitManager() {
    Wren::Base::CCallJournal::Instance().Record(m_name + "::InitManager");
    return InitManagerPrivate();
}

bool CBaseManager::UninitManager() {
    Wren::Base::CCallJournal::Instance().Record(m_name + "::UninitManager");
    return UninitManagerPrivate();
}

}  // namespace Keystone
