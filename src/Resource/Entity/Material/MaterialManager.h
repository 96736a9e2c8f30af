#pragma once
// CMaterialManager: the icons of the resource types, one per type name.
//
// The download engine creates and modifies icons (CIconFactory) and never
// removes one; other plug-ins and the external-platform elements find icons
// and register as observers. Creations (state 1) and changes (state 2) are
// announced on the notification loop in the order they happened.
// UninitManager, at stop, hands every icon to a delayed destroy task and
// empties the store; an icon still referenced elsewhere stays valid.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Material/Icon.h"
#include "Resource/Entity/Material/MaterialManagerObserver.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CMaterialManager : public Wren::Base::CSingleton<CMaterialManager>,
                         public Wren::Base::CObserverableWrap<CMaterialManager, CMaterialManagerObserver>,
                         private Wren::Base::CNonThreadSafe {
public:
    using IconRef = Wren::Base::CScopedRefptr<CIcon>;

    // Last error of a find that found nothing: (2, 20, 2116).
    static constexpr int kIconNotFoundSubError = 2116;

    // A new icon for a type name not held yet, announced to the observers;
    // empty when the type name is held (the held icon is left as it was) or
    // the icon cannot be made. `announce` is accepted for the download
    // engine's sake and changes nothing.
    IconRef CreateIcon(const IconStruct& description, bool announce);
    // The icon of the type name; empty, with the thread's last error set to
    // (2, 20, 2116), when none is held.
    IconRef FindIconByTypeName(const std::string& typeName) const;
    // Appends every icon in ascending type-name order. Always true.
    bool GetAllIcons(std::vector<IconRef>& icons) const;
    // Replaces the description of the icon of that type name and announces
    // it; false when none is held.
    bool ModifyIcon(const IconStruct& description);

    void UninitManager();

    void NotifyObserversEIT(const CMaterialManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CMaterialManager>;
    struct MaterialManagerData;

    CMaterialManager();
    virtual ~CMaterialManager();

    void QueueNotice(MaterialManagerObserverStates::State state, const std::string& typeName,
                     const std::string& filePath);

    std::shared_ptr<MaterialManagerData> m_data;
};

}  // namespace Inventory
