/*
 * Base64 is checked against known pairs, then by round trips over binary data of growing length,
 * and last with malformed text that must be refused. The decoder reports success by its return
 * value and writes to an output string, which several tests fill beforehand to show that old
 * content does not survive.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WrenBase/Encrypt.h"

namespace {

namespace Encrypt = Wren::Base::Encrypt;

struct VectorCase {
    std::string plain, encoded;
};

// Printed through the C string, so gtest escapes it on one line (a std::string
// may get a second "As Text" line).
void PrintTo(const VectorCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.plain.c_str()); }

class Base64Vectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(Base64Vectors, EncodesAndDecodesTheStandardVectors) {
    EXPECT_EQ(Encrypt::Base64Encode(GetParam().plain), GetParam().encoded);
    std::string decoded = "stale";
    ASSERT_TRUE(Encrypt::Base64Decode(GetParam().encoded, decoded));
    EXPECT_EQ(decoded, GetParam().plain);
}

// The last two cases bring in the characters / and +, which plain ASCII samples seldom produce.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(VectorCase{"", ""}, VectorCase{"f", "Zg=="}, VectorCase{"fo", "Zm8="},
                                           VectorCase{"foo", "Zm9v"}, VectorCase{"foob", "Zm9vYg=="},
                                           VectorCase{"fooba", "Zm9vYmE="}, VectorCase{"foobar", "Zm9vYmFy"},
                                           VectorCase{"\xff\xfe\xfd", "//79"}, VectorCase{"\xfb\xef", "++8="}));

TEST(Base64, BinaryRoundTripsAtEveryLength) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 300; ++i) {
        const std::string encoded = Encrypt::Base64Encode(bytes);
        // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        EXPECT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
        std::string decoded;
        ASSERT_TRUE(Encrypt::Base64Decode(encoded, decoded)) << i;
        EXPECT_EQ(decoded, std::string(bytes.begin(), bytes.end())) << i;
        // 37 is odd, so the low byte runs through all 256 values before it repeats, and 300 rounds
        // cover them.
        bytes.push_back(static_cast<unsigned char>((i * 37 + 11) & 0xFF));
    }
    EXPECT_EQ(Encrypt::Base64Encode(nullptr, 5), "");
}

TEST(Base64, DecodeRejectsMalformedText) {
    // "Zh==" and "Zm9=" have the right shape but leave nonzero bits after the last whole byte, so
    // they are refused too.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v!A==", "Zg==Zg==", "Z=g=", "Zh==", "Zm9=", "Zm 9v"}) {
        std::string out = "stale";
        EXPECT_FALSE(Encrypt::Base64Decode(bad, out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

}  // namespace
