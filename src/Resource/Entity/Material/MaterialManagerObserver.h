#pragma once
// The notices of the material manager and the interface through which the
// other plug-ins receive them (on the notification loop).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct MaterialManagerObserverStates {
    enum State : std::int32_t {
        MATERIAL_NONE = 0,
        ICON_CREATED = 1,
        ICON_MODIFIED = 2,
    };
};

struct MaterialManagerObserverParam : MaterialManagerObserverStates {
    State enumState = MATERIAL_NONE;
    std::string str_type_name;
    std::string str_url;  // the icon's file path
    Wren::Base::Error::ErrorCode error_code_;

    MaterialManagerObserverParam() = default;
    MaterialManagerObserverParam(State state, std::string typeName, std::string url)
        : enumState(state), str_type_name(std::move(typeName)), str_url(std::move(url)) {}
};

class CMaterialManagerObserverParam : public CWrapperRecord<MaterialManagerObserverParam>,
                                      public MaterialManagerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(str_type_name)
    INVENTORY_RECORD_FIELD(str_url)
    INVENTORY_RECORD_FIELD(error_code_)
};

// Implemented by the other plug-ins; called on the notification loop, in
// the order of the changes.
class CMaterialManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CMaterialManagerObserverParam>;
    virtual void UpdateMaterialManagerState(const Param& param) = 0;

protected:
    ~CMaterialManagerObserver() = default;
};

}  // namespace Inventory
