#pragma once
// The external-platform element's records: the downloaded record (type
// 15000) with its operations and their parameters, and the element's
// notices with the interface through which other plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// One parameter of an operation.
struct ThirdPartyOperationParam {
    std::string name;
    std::string value;
    std::string unit;
    std::string description;
};

class CThirdPartyOperationParam : public CWrapperRecord<ThirdPartyOperationParam> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(value)
    INVENTORY_RECORD_FIELD(unit)
    INVENTORY_RECORD_FIELD(description)
};

using ThirdPartyOperationParamList = std::vector<std::shared_ptr<CThirdPartyOperationParam>>;

// One operation the external platform offers on the element.
struct ThirdPartyOperation {
    std::string str_guid;
    std::string name;
    bool operation_return_result = false;
    std::vector<ThirdPartyOperationParam> vs_params;
};

class CThirdPartyOperation : public CWrapperRecord<ThirdPartyOperation> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(str_guid)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(operation_return_result)

    // Replaces the argument's contents by new wrappers, each around a copy of
    // a parameter. Always true.
    bool GetVal_vs_params(ThirdPartyOperationParamList& out) const {
        out.clear();
        details::AppendWrappedCopies(Data().vs_params, out);
        return true;
    }
    // Replaces the parameters by copies of the wrappers' records (empty
    // pointers are skipped).
    void SetVal_vs_params(const ThirdPartyOperationParamList& params) & {
        std::vector<ThirdPartyOperationParam> copies;
        details::AppendRecordCopies(params, copies);
        Data().vs_params.swap(copies);
    }
};

using ThirdPartyOperationList = std::vector<std::shared_ptr<CThirdPartyOperation>>;

// The external-platform part of a downloaded record.
struct ThirdPartyAttributeStruct {
    std::string type_name;  // also the type name of the element's icon
    std::string platform_name;
    std::vector<ThirdPartyOperation> operations;
};

// One external-platform element as the server describes it. The device part
// is parsed but not used: these elements have no encoding device.
struct ThirdPartyElementStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    ThirdPartyAttributeStruct third_party_attribute;
};

// What a notice of an external-platform element reports.
struct ThirdPartyElementObserverStates {
    enum State : std::int32_t {
        ONLINE = 0,
        OFFLINE = 1,
        NAME_CHANGED = 2,  // strName: the new name
    };
};

struct ThirdPartyElementObserverParam : ThirdPartyElementObserverStates {
    ID id = INVALID_ID;
    State enumState = ONLINE;
    std::string strName;
};

class CThirdPartyElementObserverParam : public CWrapperRecord<ThirdPartyElementObserverParam>,
                                        public ThirdPartyElementObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CThirdPartyElementObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CThirdPartyElementObserverParam>;

    virtual void UpdateThirdPartyElementState(const Param& param) = 0;

protected:
    ~CThirdPartyElementObserver() = default;
};

}  // namespace Inventory
