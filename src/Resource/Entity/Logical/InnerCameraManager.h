#pragma once
// CInnerCameraManager: the per-camera cache of in-camera data (person-queue
// areas, thermometry presets and points, VCA rules). UninitManager, at stop,
// empties the caches.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CInnerCameraManager : public Wren::Base::CSingleton<CInnerCameraManager> {
public:
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CInnerCameraManager>;
    CInnerCameraManager() = default;
    virtual ~CInnerCameraManager() = default;
};

}  // namespace Inventory
