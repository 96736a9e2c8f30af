#pragma once
// The water mark, from the central server.

#include <string>

#include "Resource/PMXSystem/WaterMark.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsGetWaterMarkConfig {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/Platform/V1/SystemConfig/WaterMark";

    // Reads the envelope, then the water mark into result.water_mark, field
    // by field. False on a failed send (the transport's error) or an error
    // envelope (the server's); the water mark then keeps what it held.
    static bool GetCmsGetWaterMarkConfig(CmsGetWaterMarkConfig& result);

    CWaterMark water_mark;  // a new default water mark
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Reads "/ResponseStatus/Data/WaterMark/" of `text` into `waterMark`; a
// missing switch stores false, a missing text "", a missing number -1.
// False, the water mark unchanged, when `text` is not JSON.
bool ParseWaterMarkConfig(CWaterMark& waterMark, const std::string& text);

}  // namespace details
}  // namespace Inventory
