/*
 * Pairs a plain notice record with a wrapper class whose accessors reach it through Data(). The
 * record takes its state type from the wrapper, and the wrapper is a template instance over the
 * record, so the order of definitions matters: forward declaration, wrapper, record, then the
 * accessor bodies. A search object fills a record, wraps it and passes the wrapper to observers by
 * shared pointer.
 */
#pragma once
// The notice a search object sends when one of its asynchronous searches
// has ended, and the observer interface that receives it.

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// Breaks the cycle between the two types: the wrapper needs only the name here.
struct SearchElementByParamObserverParam;

class CSearchElementByParamObserverParam : public CWrapperRecord<SearchElementByParamObserverParam> {
public:
    // What ended.
    enum StateType : std::int32_t {
        // The values skip 2; observers compare against these numbers, so keep them fixed.
        SEARCH_ELEMENT_SUCCEEDED = 0,  // total_num and total_page are set
        SEARCH_ELEMENT_FAILED = 1,     // error_code_ is set
        SEARCH_AREA_SUCCEEDED = 3,
        SEARCH_AREA_FAILED = 4,        // error_code_ is set
    };

    using CWrapperRecord::CWrapperRecord;
    ~CSearchElementByParamObserverParam() override = default;

    StateType GetVal_enumStateType() const;
    // The & on the setters keeps them from being called on a temporary, where the change would be
    // lost.
    void SetVal_enumStateType(StateType state) &;
    Wren::Base::Error::ErrorCode GetVal_error_code_() const;
    void SetVal_error_code_(const Wren::Base::Error::ErrorCode& error) &;
    std::int32_t GetVal_total_num() const;
    void SetVal_total_num(std::int32_t total) &;
    std::int32_t GetVal_total_page() const;
    void SetVal_total_page(std::int32_t pages) &;
};

struct SearchElementByParamObserverParam {
    SearchElementByParamObserverParam() = default;
    // The two numbers stay 0.
    SearchElementByParamObserverParam(CSearchElementByParamObserverParam::StateType state,
                                      const Wren::Base::Error::ErrorCode& error)
        : enumStateType(state), error_code_(error) {}

    // A default-made record reads as a succeeded element search with no hits, so set the state
    // explicitly.
    CSearchElementByParamObserverParam::StateType enumStateType = CSearchElementByParamObserverParam::StateType(0);
    Wren::Base::Error::ErrorCode error_code_;
    std::int32_t total_num = 0;
    std::int32_t total_page = 0;
};

// The accessor bodies stand below the record because they need its complete type; inline lets
// several sources include them.
inline CSearchElementByParamObserverParam::StateType CSearchElementByParamObserverParam::GetVal_enumStateType() const {
    return Data().enumStateType;
}
inline void CSearchElementByParamObserverParam::SetVal_enumStateType(StateType state) & { Data().enumStateType = state; }
inline Wren::Base::Error::ErrorCode CSearchElementByParamObserverParam::GetVal_error_code_() const {
    return Data().error_code_;
}
inline void CSearchElementByParamObserverParam::SetVal_error_code_(const Wren::Base::Error::ErrorCode& error) & {
    Data().error_code_ = error;
}
inline std::int32_t CSearchElementByParamObserverParam::GetVal_total_num() const { return Data().total_num; }
inline void CSearchElementByParamObserverParam::SetVal_total_num(std::int32_t total) & { Data().total_num = total; }
inline std::int32_t CSearchElementByParamObserverParam::GetVal_total_page() const { return Data().total_page; }
inline void CSearchElementByParamObserverParam::SetVal_total_page(std::int32_t pages) & { Data().total_page = pages; }

class CSearchElementByParamObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CSearchElementByParamObserverParam>;

    // Runs on the notification loop.
    virtual void UpdateSearchElementByParamState(const Param& param) = 0;
    virtual ~CSearchElementByParamObserver() = default;
};

}  // namespace Inventory
