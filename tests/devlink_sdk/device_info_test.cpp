// The device record a successful login fills, byte by byte at the offsets
// the callers read.

#include <cstdint>
#include <string>

#include "SdkFixture.h"

namespace DevLinkSdkTest {
namespace {

class DeviceInfoTest : public SdkTest {
protected:
    // Logs in to a device described by `info` and returns the raw record.
    DLK_DEV_DeviceInfoStruct LoginWith(const DevLinkSim::DeviceInfoStruct& info) {
        DevLinkSim::DeviceStruct device = MakeDevice();
        device.info = info;
        Sim().SetDevice(kAddress, kPort, device);
        const LoginResultStruct result = Login();
        EXPECT_NE(result.userId, -1);
        return result.info;
    }
};

TEST_F(DeviceInfoTest, FieldsSitAtTheirOffsets) {
    DevLinkSim::DeviceInfoStruct info;
    info.serialNumber = "SN-0001-ABCD";
    info.alarmInputCount = 16;
    info.alarmOutputCount = 4;
    info.analogChannelCount = 8;
    info.firstAnalogChannel = 1;
    info.audioChannelCount = 2;
    info.digitalChannelCount = 300;  // 0x012C: low byte 0x2C, high byte 0x01
    info.capabilities = {0xA1, 0xA2, 0xA3, 0xA4};
    info.deviceType = 0x1234;
    info.firstTalkChannel = 9;
    info.charEncodeType = 6;

    const DLK_DEV_DeviceInfoStruct record = LoginWith(info);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    const struct {
        std::size_t offset;
        uint8_t value;
    } expected[] = {{48, 16}, {49, 4},    {52, 8},    {53, 1},  {54, 2},  {55, 0x2C}, {68, 0x01},
                    {59, 0xA1}, {60, 0xA2}, {61, 0xA3}, {65, 0xA4}, {67, 9}, {88, 6}};
    for (const auto& e : expected) {
        EXPECT_EQ(bytes[e.offset], e.value) << "offset " << e.offset;
    }
    uint16_t deviceType = 0;
    std::memcpy(&deviceType, bytes + 62, sizeof(deviceType));
    EXPECT_EQ(deviceType, 0x1234);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes)), "SN-0001-ABCD");
    EXPECT_EQ(bytes[48 - 1], 0);  // the serial is NUL-padded
}

TEST_F(DeviceInfoTest, DigitalChannelCountIsLowPlus256TimesHigh) {
    for (const uint16_t count : {0, 64, 255, 256, 257, 300, 512, 65535}) {
        DevLinkSim::DeviceInfoStruct info;
        info.digitalChannelCount = count;
        const DLK_DEV_DeviceInfoStruct record = LoginWith(info);
        EXPECT_EQ(record.digitalChannelCountLow + 256 * record.digitalChannelCountHigh, count) << count;
    }
}

TEST_F(DeviceInfoTest, FullLengthSerialFillsTheFieldWithoutNul) {
    DevLinkSim::DeviceInfoStruct info;
    info.serialNumber = std::string(DLK_DEV_SERIAL_LEN, 'S') + "-beyond";
    info.alarmInputCount = 3;
    const DLK_DEV_DeviceInfoStruct record = LoginWith(info);
    EXPECT_EQ(std::string(record.serialNumber, DLK_DEV_SERIAL_LEN), std::string(DLK_DEV_SERIAL_LEN, 'S'));
    EXPECT_EQ(record.alarmInputCount, 3);  // not overwritten by the long serial
}

TEST_F(DeviceInfoTest, UnprogrammedBytesAreZero) {
    DevLinkSim::DeviceInfoStruct info;
    info.digitalChannelCount = 300;
    const DLK_DEV_DeviceInfoStruct record = LoginWith(info);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof(record); ++i) {
        if (i != 55 && i != 68) {
            EXPECT_EQ(bytes[i], 0) << "offset " << i;
        }
    }
}

}  // namespace
}  // namespace DevLinkSdkTest
