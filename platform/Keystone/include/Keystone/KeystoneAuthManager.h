#pragma once
// CKeystoneAuthManager: the control-permission items of the logged-in user.
// CLoginManager fills them from the login answer ("PermissionItems", decimal
// item codes); tests may set them. No items before a login. Thread safe.

#include <mutex>
#include <set>

#include "Keystone/AuthData.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CKeystoneAuthManager : public Wren::Base::CSingleton<CKeystoneAuthManager> {
public:
    // True when the logged-in user holds the item.
    bool EnableControlPermissionItem(AuthData::ControlPermission::ControlPermissionType item) const;

    // Replaces every item held.
    void SetControlPermissionItems(const std::set<int>& items);
    std::set<int> GetControlPermissionItems() const;
    void Clear();

private:
    friend class Wren::Base::CSingleton<CKeystoneAuthManager>;
    CKeystoneAuthManager() = default;
    virtual ~CKeystoneAuthManager() = default;

    mutable std::mutex m_mutex;
    std::set<int> m_items;
};

}  // namespace Keystone
