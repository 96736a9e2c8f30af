#pragma once
// CAboutToDeleteManager: keeps the elements the element store deleted alive
// until they are destroyed on purpose, and tells the registered callbacks.
//
// UninitManager, at stop, releases everything pending; the callbacks stay
// registered until ClearRegisterResourceDelete (at unload).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CAlarmInputElement;
class CCameraElement;
class CDoorElement;
class CElevatorElement;
class COtherElement;
class CRadarElement;
class CThirdPartyElement;

class CAboutToDeleteManager : public Wren::Base::CSingleton<CAboutToDeleteManager> {
public:
    // Receives the notice text of a deletion and the registrant's pointer.
    using DeleteCallback = void (*)(const std::string& text, void* user);

    template <typename Kind>
    using ElementList = std::vector<Wren::Base::CScopedRefptr<Kind>>;

    void UninitManager();

    // The elements the element store has just deleted, per kind: the list
    // replaces the one pending for that kind. Elements that drop out of the
    // pending list are released late, by destroy tasks on the notification
    // loop, never on the calling thread.
    void AddAboutToDeleteCameraElements(const ElementList<CCameraElement>& elements);
    void AddAboutToDeleteAlarmInputElements(const ElementList<CAlarmInputElement>& elements);
    void AddAboutToDeleteDoorElements(const ElementList<CDoorElement>& elements);
    void AddAboutToDeleteRadarElements(const ElementList<CRadarElement>& elements);
    void AddAboutToDeleteElevatorElements(const ElementList<CElevatorElement>& elements);
    void AddAboutToDeleteThirdPartyElements(const ElementList<CThirdPartyElement>& elements);
    // Filed under `type`.
    void AddAboutToDeleteOtherElements(comm_method::ResourceType type, const ElementList<COtherElement>& elements);
    // The number of elements pending under the kind's type code (other
    // elements: under the code they were filed with).
    std::size_t PendingCount(comm_method::ResourceType type) const;

    // Registers or replaces the callback of `user`; a null callback removes
    // it, a null `user` changes nothing.
    void RegisterResourceDelete(DeleteCallback callback, void* user);
    // Forgets every callback.
    void ClearRegisterResourceDelete();
    std::size_t RegisteredCallbackCount() const;

private:
    friend class Wren::Base::CSingleton<CAboutToDeleteManager>;
    CAboutToDeleteManager() = default;
    virtual ~CAboutToDeleteManager() = default;

    using EntityList = std::vector<Wren::Base::CScopedRefptr<Keystone::CEntity>>;
    // Replaces the list pending under `type`; what drops out is released late.
    void ReplacePending(std::int32_t type, EntityList elements);
    template <typename Kind>
    void ReplacePendingOf(std::int32_t type, const ElementList<Kind>& elements);

    mutable boost::shared_mutex m_pendingMutex;
    std::map<std::int32_t, EntityList> m_pending;  // type code -> pending elements

    mutable boost::shared_mutex m_callbackMutex;
    std::map<void*, DeleteCallback> m_callbacks;
};

}  // namespace Inventory
