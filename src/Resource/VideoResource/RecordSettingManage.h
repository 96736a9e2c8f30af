#pragma once
// CRecordSettingManage: the record setting of each camera (where and how its
// recordings are stored). InitManager does nothing; UninitManager, at stop,
// empties the settings.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CRecordSettingManage : public Wren::Base::CSingleton<CRecordSettingManage> {
public:
    void InitManager();
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CRecordSettingManage>;
    CRecordSettingManage() = default;
    virtual ~CRecordSettingManage() = default;
};

}  // namespace Inventory
