#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "WrenBase/TimeUtil.h"

namespace {

namespace TimeUtil = Wren::Base::TimeUtil;

// Runs a test under a chosen time zone and puts the old one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

struct ParseCase {
    std::string text;
    time_t expected;
};

// Keeps ctest's test names readable instead of a byte dump of the case.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ISODatetime2TimeT : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ISODatetime2TimeT, ReadsZonedTextsAndRejectsBadOnes) {
    EXPECT_EQ(TimeUtil::ISODatetime2TimeT(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, ISODatetime2TimeT,
    ::testing::Values(ParseCase{"1970-01-01T00:00:00Z", 0}, ParseCase{"1970-01-01T00:00:01Z", 1},
                      ParseCase{"2024-02-29T12:00:00Z", 1709208000},
                      ParseCase{"2024-05-01T14:03:09+02:00", 1714564989},
                      ParseCase{"2024-05-01T14:03:09+0200", 1714564989},
                      ParseCase{"2024-05-01T14:03:09+02", 1714564989},
                      ParseCase{"2024-05-01T06:33:09-05:30", 1714564989},
                      ParseCase{"2024-05-01 12:03:09Z", 1714564989},
                      ParseCase{"2024-05-01T12:03:09.123Z", 1714564989},
                      ParseCase{"1969-12-31T23:59:58Z", -2},
                      // Bad texts give -1.
                      ParseCase{"", -1}, ParseCase{"abc", -1}, ParseCase{"2024-05-01", -1},
                      ParseCase{"2023-02-29T00:00:00Z", -1}, ParseCase{"2024-13-01T00:00:00Z", -1},
                      ParseCase{"2024-04-31T00:00:00Z", -1}, ParseCase{"2024-05-01T24:00:00Z", -1},
                      ParseCase{"2024-05-01T12:60:00Z", -1}, ParseCase{"2024-05-01T12:00:00+", -1},
                      ParseCase{"2024-05-01T12:00:00+25:00", -1}, ParseCase{"2024-05-01T12:00:00Zjunk", -1},
                      ParseCase{"2024-05-01T12:00:00.Z", -1}, ParseCase{"2024-5-01T12:00:00Z", -1},
                      ParseCase{" 2024-05-01T12:00:00Z", -1}));

TEST(TimeT2StrUTCDatetime, FixedWidthTextThatSortsInTimeOrder) {
    EXPECT_EQ(TimeUtil::TimeT2StrUTCDatetime(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(TimeUtil::TimeT2StrUTCDatetime(1714564989), "2024-05-01T12:03:09Z");

    const time_t times[] = {0, 9, 10, 59, 3600, 86399, 951782400, 1700000000, 1714564989, 4102444800};
    for (size_t i = 0; i + 1 < sizeof times / sizeof times[0]; ++i) {
        const std::string earlier = TimeUtil::TimeT2StrUTCDatetime(times[i]);
        const std::string later = TimeUtil::TimeT2StrUTCDatetime(times[i + 1]);
        EXPECT_EQ(earlier.size(), 20u);
        EXPECT_LT(earlier, later);
        EXPECT_EQ(TimeUtil::ISODatetime2TimeT(earlier), times[i]);
    }
}

TEST(TimeT2StrDatetime, LocalTextCarriesItsOffsetAndRoundTrips) {
    struct ZoneCase {
        const char* zone;
        const char* epochText;
    };
    const ZoneCase zones[] = {{"UTC0", "1970-01-01T00:00:00+00:00"},
                              {"IST-5:30", "1970-01-01T05:30:00+05:30"},
                              {"EST5EDT,M3.2.0,M11.1.0", "1969-12-31T19:00:00-05:00"}};
    const time_t times[] = {0, 1, 1709208000, 1710054000, 1710057600, 1730613600, 1730617200, 4102444800};
    for (const ZoneCase& zone : zones) {
        TimeZoneScope scope(zone.zone);
        EXPECT_EQ(TimeUtil::TimeT2StrDatetime(0), zone.epochText) << zone.zone;
        for (time_t t : times) {
            const std::string text = TimeUtil::TimeT2StrDatetime(t);
            EXPECT_EQ(text.size(), 25u) << text;
            EXPECT_EQ(TimeUtil::ISODatetime2TimeT(text), t) << zone.zone << " " << text;
        }
    }
}

TEST(ISODatetime2TimeTLocal, TextWithoutZoneIsLocalTime) {
    TimeZoneScope scope("IST-5:30");
    EXPECT_EQ(TimeUtil::ISODatetime2TimeT("1970-01-01T05:30:10"), 10);
}

}  // namespace
