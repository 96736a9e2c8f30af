#include "DeviceRecord.h"

#include "FixedText.h"

namespace DevLinkSim {
namespace details {

DLK_DEV_DeviceInfoStruct MakeDeviceRecord(const DeviceInfoStruct& info) {
    DLK_DEV_DeviceInfoStruct record{};
    WriteFixedText(record.serialNumber, info.serialNumber);
    record.alarmInputCount = info.alarmInputCount;
    record.alarmOutputCount = info.alarmOutputCount;
    record.analogChannelCount = info.analogChannelCount;
    record.firstAnalogChannel = info.firstAnalogChannel;
    record.audioChannelCount = info.audioChannelCount;
    record.digitalChannelCountLow = static_cast<uint8_t>(info.digitalChannelCount & 0xFFu);
    record.digitalChannelCountHigh = static_cast<uint8_t>(info.digitalChannelCount >> 8);
    record.capability1 = info.capabilities[0];
    record.capability2 = info.capabilities[1];
    record.capability3 = info.capabilities[2];
    record.capability4 = info.capabilities[3];
    record.deviceType = info.deviceType;
    record.firstTalkChannel = info.firstTalkChannel;
    record.charEncodeType = info.charEncodeType;
    return record;
}

}  // namespace details
}  // namespace DevLinkSim
