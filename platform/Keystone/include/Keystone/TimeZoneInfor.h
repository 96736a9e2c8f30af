#pragma once
// A device's time zone as the server describes it: zone id, bias, time type
// and the daylight-saving rule (two dates of five integers each).

#include <array>
#include <cstdint>

namespace Keystone {

struct TimeZoneInfor {
    std::int32_t id = 0;
    std::int32_t bias = 0;
    std::int32_t time_type = 0;
    std::int32_t dst_enable = 0;
    std::int32_t daylight_bias = 0;
    std::array<std::int32_t, 5> daylight_date{};
    std::array<std::int32_t, 5> standard_date{};
};

class CTimeZoneInfor {
public:
    explicit CTimeZoneInfor(const TimeZoneInfor& info) : m_info(info) {}
    virtual ~CTimeZoneInfor() = default;

    const TimeZoneInfor& GetTimeZoneInfor() const { return m_info; }

private:
    TimeZoneInfor m_info;
};

}  // namespace Keystone
