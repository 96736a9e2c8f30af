#pragma once
// The interface through which the other plug-ins receive the resource status
// manager's notices (on the notification loop): live states of zones, alarm
// sub-systems, alarm host devices and radars.

#include <memory>
#include <utility>

#include "WebSocket/ResourceStatusRecords.h"
#include "WrenBase/Observer.h"

namespace Inventory {

class CResourceStatusManagerObserver : public Wren::Base::IBaseObserver {
public:
    // Carries the notice and nothing else.
    class Param {
    public:
        Param() : m_notice(std::make_shared<CResourceStatusManagerObserverParam>()) {}
        explicit Param(std::shared_ptr<CResourceStatusManagerObserverParam> notice)
            : m_notice(notice ? std::move(notice) : std::make_shared<CResourceStatusManagerObserverParam>()) {}

        const std::shared_ptr<CResourceStatusManagerObserverParam>& GetNotice() const { return m_notice; }
        const std::shared_ptr<CResourceStatusManagerObserverParam>& operator->() const { return m_notice; }

    private:
        std::shared_ptr<CResourceStatusManagerObserverParam> m_notice;
    };

    virtual void UpdateResourceStatusManagerState(const Param& param) = 0;

protected:
    ~CResourceStatusManagerObserver() = default;
};

}  // namespace Inventory
