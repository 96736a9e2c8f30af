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
#include <cstdint>
#include <map>
#include <string>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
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

    // What the areas ask of the store about their elements, as numbers.
    // The number of elements of the type whose host is the area itself.
    std::uint32_t CountElementsByAreaID(ID area, comm_method::ResourceType type) const;
    // The elements the request matches (its area and, with its depth flag,
    // the areas below): how many, and how many of them are online.
    ElementCount CountElementsInArea(const ReqElementsInArea& request) const;
    // The e-maps listed under the area (with `deep`, also under each area
    // below it), an e-map counted once per area it stands under.
    std::uint32_t CountEmapElementsByAreaIDs(ID area, bool deep) const;

    // Names of the areas that elements name but the area manager does not
    // hold. GetAreaNameByID copies the name and returns true when the id is
    // held, else returns false and leaves `name` as it was.
    void AddAreaInfor(ID area, const std::string& name);
    bool GetAreaNameByID(ID area, std::string& name) const;
    void DeleteAreaInfor(ID area);

private:
    friend class Wren::Base::CSingleton<CElementManagerInner>;
    CElementManagerInner() = default;
    ~CElementManagerInner() = default;

    std::atomic_bool m_initialised{false};
    std::atomic_bool m_stopping{false};

    mutable boost::shared_mutex m_areaNameMutex;
    std::map<ID, std::string> m_areaNames;
};

}  // namespace Inventory
