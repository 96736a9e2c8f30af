#pragma once
// The map service's GIS settings, from the central server: whether GIS is
// enabled and whether a GIS map is configured.
//
// Like every other answer, these are read through their envelope: a refusal
// (or an empty answer, which carries no codes) is a failure with the
// server's error, not a switched-off setting. The flag is written only on
// success.

#include "WrenBase/Error.h"

namespace Inventory {

class IsGisEnable {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/GISAPI";
    static constexpr const char* kModule = "map.s";

    static bool GetGisConfig(IsGisEnable& result);

    bool b_gis_enable = false;
    Wren::Base::Error::ErrorCode error_code;
};

class CmsPMXMapConfigStatus {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/EmapPlugin/V0/GISMapConfig";
    static constexpr const char* kModule = "map.s";

    static bool GetCmsPMXMapConfigStatus(CmsPMXMapConfigStatus& result);

    bool b_map_configed = false;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
