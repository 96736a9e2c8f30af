#pragma once
// The e-map's records: the downloaded e-map record, and the e-map's notices
// with the interface through which other plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// One electronic map as the server describes it.
struct Emap {
    ID workstation_id = kHostWorkstationID;  // the site of the e-map
    ID id = INVALID_ID;                      // "ID"
    std::vector<ID> area_ids;                // "AreaIDs": the areas it is shown for
    std::string name;
    std::string file_path;  // the map picture
    std::int32_t method = 0;  // "Method": 0 new, 1 changed, 2 deleted
};

// What an e-map notice reports.
struct EmapElementObserverStates {
    enum State : std::int32_t {
        NONE = 0,
        MODIFIED = 1,  // the e-map's record was replaced
    };
};

struct EmapElementObserverParam : EmapElementObserverStates {
    State enumState = NONE;
    ID element_id = INVALID_ID;  // the e-map
    Wren::Base::Error::ErrorCode error_code_;
};

class CEmapElementObserverParam : public CWrapperRecord<EmapElementObserverParam>, public EmapElementObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(element_id)
    INVENTORY_RECORD_FIELD(error_code_)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CEmapElementObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CEmapElementObserverParam>;

    virtual void UpdateEmapElementState(const Param& param) = 0;

protected:
    ~CEmapElementObserver() = default;
};

}  // namespace Inventory
