#pragma once
// CAboutToDeleteManager: keeps the elements the element store deleted alive
// in one pending list per kind (other elements: per type code) until they are
// destroyed on purpose, and announces each deletion to its observers and to
// the callbacks other plug-ins registered.
//
// A deletion of a kind replaces that kind's pending list; it queues a notice
// for the observers (notification loop) and, for cameras, doors, radars,
// elevators and third-party elements, calls every callback with the text
//   {"Elements":{"Type":1001,"IDs":"12,15,40"}}
// Callbacks run on a deleting thread with no lock of the library held, in
// the order the deletions happened, so a callback may call back into the
// manager.
//
// Elements leave a pending list late, through destroy tasks on the
// notification loop: when a later deletion of the kind replaces them, on
// ExhaustiveDeleteResource for their kind, and on UninitManager (at stop).
// The callbacks stay registered until ClearRegisterResourceDelete (at unload).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/ResourceSynchronization/AboutToDeleteObserver.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CAboutToDeleteManagerData;
class CAlarmInputElement;
class CCameraElement;
class CDoorElement;
class CElevatorElement;
class COtherElement;
class CRadarElement;
class CThirdPartyElement;

class CAboutToDeleteManager : public Wren::Base::CSingleton<CAboutToDeleteManager>,
                              public Wren::Base::CObserverableWrap<CAboutToDeleteManager, CAboutToDeleteObserver>,
                              public Wren::Base::CNonThreadSafe {
public:
    // Receives the text of a deletion and the registrant's pointer.
    using DeleteCallback = void (*)(const std::string& text, void* user);

    template <typename Kind>
    using ElementList = std::vector<Wren::Base::CScopedRefptr<Kind>>;
    // (site id, element id) of each pending element.
    using ResourceKeyList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    // Destroys everything pending, kind by kind.
    void UninitManager();

    // The elements the element store has just deleted: the list replaces the
    // one pending for that kind. An empty list announces nothing.
    void AddAboutToDeleteCameraElements(const ElementList<CCameraElement>& elements);
    void AddAboutToDeleteAlarmInputElements(const ElementList<CAlarmInputElement>& elements);
    void AddAboutToDeleteDoorElements(const ElementList<CDoorElement>& elements);
    void AddAboutToDeleteRadarElements(const ElementList<CRadarElement>& elements);
    void AddAboutToDeleteElevatorElements(const ElementList<CElevatorElement>& elements);
    void AddAboutToDeleteThirdPartyElements(const ElementList<CThirdPartyElement>& elements);
    // Filed under `type`, the elements' own type code.
    void AddAboutToDeleteOtherElements(comm_method::ResourceType type, const ElementList<COtherElement>& elements);

    // Destroys the elements pending under the type code: 1001 cameras, 1002
    // doors, 1003 alarm inputs, 1005 elevators, 1006 radars, 15000
    // third-party elements, any other code the other elements filed under it.
    void ExhaustiveDeleteResource(comm_method::ResourceType type);
    // Appends (site, id) of each pending camera, door or alarm input, (0, id)
    // of each pending elevator, radar or third-party element. True for those
    // codes and for 2004 (nothing to list); false for any other code: other
    // elements are never listed.
    bool GetDeleteResourceByType(comm_method::ResourceType type, ResourceKeyList& out) const;
    // The number of elements pending under the type code, as above.
    std::size_t PendingCount(comm_method::ResourceType type) const;

    // Registers or replaces the callback of `user`; a null callback removes
    // it, a null `user` changes nothing.
    void RegisterResourceDelete(DeleteCallback callback, void* user);
    // Forgets every callback.
    void ClearRegisterResourceDelete();
    std::size_t RegisteredCallbackCount() const;

    // Runs on the notification loop.
    void NotifyObserversEIT(const CAboutToDeleteObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CAboutToDeleteManager>;
    CAboutToDeleteManager();
    virtual ~CAboutToDeleteManager();

    template <typename Kind>
    void AddPending(std::size_t kind, const ElementList<Kind>& elements);
    // Calls the callbacks with each text queued, in order, unless another
    // thread is at it already (it then delivers this thread's texts too).
    void DeliverQueuedTexts();

    const std::shared_ptr<CAboutToDeleteManagerData> m_data;
};

}  // namespace Inventory
