#pragma once
// Camera serial numbers: the number by which operators pick a camera, fetched
// for the cameras of every site from the central server, site by site and
// page by page (600 a page); and the fisheye placement of one camera, asked
// of the camera's site.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {

// The serial number a record carries when the answer gives none (deletions
// usually carry only the element id).
inline constexpr std::uint32_t kNoSerialNumber = 0xFFFFFFFFu;

struct CameraSerialInfor {
    ID element_id = INVALID_ID;                 // "ElementID"
    std::uint32_t serial_number = kNoSerialNumber;  // "SerialNumber"
    ID workstation_id = INVALID_ID;             // the site the page was asked for
    std::int32_t method = 0;                    // 0 new, 1 changed, 2 deleted
};

class CmsCameraSerialList {
public:
    static constexpr const char* kSerialNumberPath = "/OPCAL/Hornbeam/Platform/V0/LogicalResource/Elements/SerialNumber";
    static constexpr int kPageSize = 600;
    static constexpr unsigned int kTimeoutMs = 60000;

    // The serial numbers of the cameras of every site the site list names,
    // in list order (-1: all of them; otherwise the changes since that
    // version). `stop` is read before every page: once it is raised no
    // further page is asked for and the result so far is returned. False
    // after a failed send or an error answer, with error_code set and the
    // records received before kept.
    static bool GetCameraSerialList(CmsCameraSerialList& list, int clientVersion, const std::atomic<bool>& stop);

    Wren::Base::Error::ErrorCode error_code;
    // Keyed by camera element id: the serial number is not unique across
    // sites, and deletion records carry none, so neither may be the key. A
    // later record of the same camera replaces an earlier one.
    std::map<ID, CameraSerialInfor> camera_serials;
};

class CmsGetFisheyePlaceType {
public:
    // Asks `site` (0 the central server) for the fisheye placement of
    // `camera`. True with place_type set (-1 when the answer carries none);
    // false with error_code set when the send failed or the server answered
    // with an error, or untouched when the answer was empty.
    static bool GetCmsGetFisheyePlaceType(CmsGetFisheyePlaceType& result, ID site, ID camera);

    Wren::Base::Error::ErrorCode error_code;
    std::int32_t place_type = -1;
};

namespace details {

// Parses one page into `list`: reads the envelope into error_code (false on
// an error answer), `total` from "TotalNum" (-1 when missing) and `received`
// the number of records the page listed.
bool ParseCameraSerialListRawData(CmsCameraSerialList& list, int& total, int& received, unsigned int site,
                                  const std::string& raw);

}  // namespace details
}  // namespace Inventory
