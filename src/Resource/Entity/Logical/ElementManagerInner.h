#pragma once
// CElementManagerInner: the element store, one index per element kind.
//
// Start-up and every update call InitManager; the stop sequence, the
// work-station manager's and the download manager's stops call UninitManager
// (so it may run several times in one stop). Between the two the store reads
// initialised and not stopping; the stopping flag also ends a serial-number
// fetch between its pages. The store object itself stays: InitManager makes
// it usable again.

#include <atomic>

#include "WrenBase/Singleton.h"

namespace Inventory {

class CElementManagerInner : public Wren::Base::CSingleton<CElementManagerInner> {
public:
    // Marks the store initialised and not stopping; the indexes are untouched.
    void InitManager();
    // Marks the store stopped and not initialised.
    void UninitManager();

    bool IsInitialised() const { return m_initialised.load(); }
    bool IsStopping() const { return m_stopping.load(); }
    // The flag handed to long requests so that they stop between pages.
    const std::atomic_bool& GetStoppingFlag() const { return m_stopping; }

private:
    friend class Wren::Base::CSingleton<CElementManagerInner>;
    CElementManagerInner() = default;
    ~CElementManagerInner() = default;

    std::atomic_bool m_initialised{false};
    std::atomic_bool m_stopping{false};
};

}  // namespace Inventory
