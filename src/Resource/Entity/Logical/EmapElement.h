#pragma once
// CEmapElement: an electronic map of a site, a picture shown for one or more
// areas.
//
// Not an element: no encoding device, no online state, no resource-update
// records, no class pool. An entity (id: the e-map id) with its record and
// its observers; every modify is noticed.
//
// Threads: the record is held copy-on-write, so reads from any thread are
// safe while a modify replaces it.

#include <memory>
#include <string>
#include <vector>

#include "Keystone/Entity.h"
#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/EmapElementStruct.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CEmapElement : public Keystone::CEntity,
                     public Wren::Base::CObserverableWrap<CEmapElement, CEmapElementObserver> {
public:
    using Ref = Wren::Base::CScopedRefptr<CEmapElement>;

    explicit CEmapElement(const Emap& record);
    ~CEmapElement() override;

    // Replaces the record by a copy of `record` and notices MODIFIED, also
    // when nothing changed. Always true.
    bool ModifyBasicInfor(const Emap& record);

    std::string GetName() const;
    std::string GetFilePath() const;
    ID GetWorkstationID() const;
    // Replaces the argument's contents by the related areas.
    void GetRelatedAreas(std::vector<ID>& out) const;

    // Runs on the notification loop: calls every registered observer.
    void NotifyObserversEIT(const CEmapElementObserver::Param& param);

private:
    details::CGuardedRecord<Emap> m_record;
};

}  // namespace Inventory
