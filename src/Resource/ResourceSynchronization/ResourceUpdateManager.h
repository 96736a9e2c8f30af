#pragma once
// CResourceUpdateManager: the registry through which other plug-ins hear of
// changes to particular resources.
//
// A plug-in registers an observer for one resource type and one id; every
// setter that changes something worth telling hands a record to
// UpdateResourceInfo, which calls the observers registered for that type and
// id at once, on the setter's thread, in registration order. Nothing is
// queued. Types share tables as follows: 11000, 11001 and 11002 are one table
// (the work stations), and 16002 is the view-group table under the id
// INVALID_ID; types without a table (1003 alarm inputs, among others) are
// ignored.
//
// Registrations are JSON texts:
//   {"ResourceType": 1001, "ID": "5", "IsRegister": true}
// "ID" is decimal text; "-1" stands for INVALID_ID (the work-station
// manager's own records are filed there under type 11000).
//
// Observers are held as raw pointers. An unregistration made while another
// thread is calling that observer waits until the call has returned, so the
// owner may destroy the observer once it has unregistered it; the observer is
// not called after that. An unregistration from inside the observer's own
// callback does not wait. The owner must therefore not unregister while
// holding a lock that the observer's callback takes.
//
// UninitManager, at unload, forgets every registration; afterwards the
// registry works as a fresh one.

#include <map>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/ResourceSynchronization/ResourceObserver.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CResourceUpdateManagerData;

class CResourceUpdateManager : public Wren::Base::CSingleton<CResourceUpdateManager> {
public:
    // Registers or unregisters `observer` for the "ResourceType" and "ID" of
    // `request`, as its "IsRegister" says. A registration adds an entry even
    // when the observer is already registered for that id; an unregistration
    // removes all its entries for the id. A null observer is ignored.
    void RegisterResourceUpdate(ResourceData::IResourceObserver* observer, std::string request);

    // The same for several ids of one type: each entry pairs a decimal id with
    // its observer; `request` carries "ResourceType" and "IsRegister" only.
    void RegisterMultResourceUpdate(const std::map<std::string, ResourceData::IResourceObserver*>& observers,
                                    std::string request);

    // Hands `record` to the observers registered under `type` and the id
    // written in record.id, synchronously and in registration order.
    void UpdateResourceInfo(const ResourceData::IResourceObserver::Param& record, ResourceData::ResourceType type);

    // True when no observer is registered for the area (the camera) `id`.
    bool NotHasAreaObserver(ID id);
    bool NotHasCameraObserver(ID id);

    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CResourceUpdateManager>;
    CResourceUpdateManager();
    virtual ~CResourceUpdateManager();

    std::shared_ptr<CResourceUpdateManagerData> m_data;
};

}  // namespace Inventory
