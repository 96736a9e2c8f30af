#pragma once
// The notices of the simple element manager and the observer interface that
// receives them.

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct SimpleElementManagerObserverParam;

class CSimpleElementManagerObserverParam : public CWrapperRecord<SimpleElementManagerObserverParam> {
public:
    enum State : std::int32_t {
        SIMPLE_ELEMENT_SEARCH_FINISHED = 1,  // every type asked was handled
        SIMPLE_ELEMENT_SEARCH_FAILED = 2,    // the request for element_type failed: error_code_
        SIMPLE_ELEMENT_UPDATED = 3,          // elements of element_type changed; search again
    };

    using CWrapperRecord::CWrapperRecord;
    ~CSimpleElementManagerObserverParam() override = default;

    Wren::Base::Error::ErrorCode GetVal_error_code_() const;
    void SetVal_error_code_(const Wren::Base::Error::ErrorCode& error) &;
    State GetVal_state() const;
    void SetVal_state(State state) &;
    comm_method::ResourceType GetVal_element_type() const;
    void SetVal_element_type(comm_method::ResourceType type) &;
};

struct SimpleElementManagerObserverParam {
    SimpleElementManagerObserverParam() = default;
    SimpleElementManagerObserverParam(CSimpleElementManagerObserverParam::State s, comm_method::ResourceType type,
                                      const Wren::Base::Error::ErrorCode& error)
        : error_code_(error), state(s), element_type(type) {}

    Wren::Base::Error::ErrorCode error_code_;
    CSimpleElementManagerObserverParam::State state = CSimpleElementManagerObserverParam::State(0);
    comm_method::ResourceType element_type = comm_method::RESOURCE_DOOR;
};

inline Wren::Base::Error::ErrorCode CSimpleElementManagerObserverParam::GetVal_error_code_() const {
    return Data().error_code_;
}
inline void CSimpleElementManagerObserverParam::SetVal_error_code_(const Wren::Base::Error::ErrorCode& error) & {
    Data().error_code_ = error;
}
inline CSimpleElementManagerObserverParam::State CSimpleElementManagerObserverParam::GetVal_state() const {
    return Data().state;
}
inline void CSimpleElementManagerObserverParam::SetVal_state(State state) & { Data().state = state; }
inline comm_method::ResourceType CSimpleElementManagerObserverParam::GetVal_element_type() const {
    return Data().element_type;
}
inline void CSimpleElementManagerObserverParam::SetVal_element_type(comm_method::ResourceType type) & {
    Data().element_type = type;
}

class CSimpleElementManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CSimpleElementManagerObserverParam>;

    // Runs on the notification loop.
    virtual void UpdateSimpleElementManagerState(const Param& param) = 0;
    virtual ~CSimpleElementManagerObserver() = default;
};

}  // namespace Inventory
