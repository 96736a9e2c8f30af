#include "WrenBase/TimeUtil.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace Wren {
namespace Base {
namespace TimeUtil {
namespace {

constexpr time_t kBadTime = -1;

struct DateTimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool hasOffset = false;
    int offsetSeconds = 0;  // east of UTC
};

// Reads exactly count digits at the front of text.
bool TakeDigits(std::string_view& text, size_t count, int& value) {
    if (text.size() < count) {
        return false;
    }
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    text.remove_prefix(count);
    return true;
}

bool TakeChar(std::string_view& text, char expected) {
    if (text.empty() || text.front() != expected) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TakeOffset(std::string_view& text, DateTimeFields& fields) {
    if (text.empty()) {
        return true;  // local time
    }
    if (text == "Z" || text == "z") {
        fields.hasOffset = true;
        text.remove_prefix(1);
        return true;
    }
    const char sign = text.front();
    if (sign != '+' && sign != '-') {
        return false;
    }
    text.remove_prefix(1);
    int hours = 0;
    int minutes = 0;
    if (!TakeDigits(text, 2, hours)) {
        return false;
    }
    if (!text.empty()) {
        TakeChar(text, ':');
        if (!TakeDigits(text, 2, minutes)) {
            return false;
        }
    }
    if (hours > 23 || minutes > 59) {
        return false;
    }
    fields.hasOffset = true;
    fields.offsetSeconds = (sign == '+' ? 1 : -1) * (hours * 3600 + minutes * 60);
    return true;
}

bool Parse(std::string_view text, DateTimeFields& fields) {
    if (!(TakeDigits(text, 4, fields.year) && TakeChar(text, '-') && TakeDigits(text, 2, fields.month) &&
          TakeChar(text, '-') && TakeDigits(text, 2, fields.day))) {
        return false;
    }
    if (!(TakeChar(text, 'T') || TakeChar(text, 't') || TakeChar(text, ' '))) {
        return false;
    }
    if (!(TakeDigits(text, 2, fields.hour) && TakeChar(text, ':') && TakeDigits(text, 2, fields.minute) &&
          TakeChar(text, ':') && TakeDigits(text, 2, fields.second))) {
        return false;
    }
    if (TakeChar(text, '.') || TakeChar(text, ',')) {
        int digit = 0;
        if (!TakeDigits(text, 1, digit)) {
            return false;
        }
        while (TakeDigits(text, 1, digit)) {
        }
    }
    if (!TakeOffset(text, fields) || !text.empty()) {
        return false;
    }
    return fields.year >= 1 && fields.month >= 1 && fields.month <= 12 && fields.day >= 1 &&
           fields.day <= DaysInMonth(fields.year, fields.month) && fields.hour <= 23 &&
           fields.minute <= 59 && fields.second <= 59;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const int marchBasedMonth = static_cast<int>(month) + (month > 2 ? -3 : 9);
    const unsigned dayOfYear = static_cast<unsigned>((153 * marchBasedMonth + 2) / 5) + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

std::string FormatFields(const std::tm& fields, const char* zone) {
    const int year = fields.tm_year + 1900;
    if (year < 0 || year > 9999) {
        return std::string();
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", year, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, zone);
    return text;
}

}  // namespace

time_t ISODatetime2TimeT(const std::string& text) {
    DateTimeFields fields;
    if (!Parse(text, fields)) {
        return kBadTime;
    }
    if (fields.hasOffset) {
        const int64_t days = DaysFromCivil(fields.year, static_cast<unsigned>(fields.month),
                                           static_cast<unsigned>(fields.day));
        return static_cast<time_t>(days * 86400 + fields.hour * 3600 + fields.minute * 60 +
                                   fields.second - fields.offsetSeconds);
    }
    std::tm local{};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    local.tm_isdst = -1;  // let the time zone rules decide
    return std::mktime(&local);
}

std::string TimeT2StrDatetime(time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return std::string();
    }
    const long offset = local.tm_gmtoff;
    const long magnitude = offset < 0 ? -offset : offset;
    char zone[8];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', (magnitude / 3600) % 100,
                  (magnitude % 3600) / 60);
    return FormatFields(local, zone);
}

std::string TimeT2StrUTCDatetime(time_t t) {
    std::tm utc{};
    if (gmtime_r(&t, &utc) == nullptr) {
        return std::string();
    }
    return FormatFields(utc, "Z");
}

}  // namespace TimeUtil
}  // namespace Base
}  // namespace Wren
