#pragma once
/* Fixed-layout records exchanged with the device SDK.
 *
 * The layouts are part of the binary interface: every field the callers
 * write or read sits at a fixed byte offset, checked below. Callers zero a
 * record before filling it. Text fields are fixed-size and NUL-padded; a
 * value as long as its field carries no NUL, and the SDK reads at most the
 * field's size. */

#include <stddef.h>
#include <stdint.h>

/* Typed constants in C++ (so that they mix with the SDK's unsigned codes
 * without conversions), enumerators in C. */
#ifdef __cplusplus
#define DLK_DEV_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#define DLK_DEV_CONSTANT(name, value) constexpr uint32_t name = value;
#else
#define DLK_DEV_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#define DLK_DEV_CONSTANT(name, value) enum { name = value };
#endif

DLK_DEV_CONSTANT(DLK_DEV_ADDRESS_LEN, 129)           /* login address field */
DLK_DEV_CONSTANT(DLK_DEV_USERNAME_LEN, 64)
DLK_DEV_CONSTANT(DLK_DEV_PASSWORD_LEN, 64)
DLK_DEV_CONSTANT(DLK_DEV_SERIAL_LEN, 48)
DLK_DEV_CONSTANT(DLK_DEV_RESOLVED_ADDRESS_SIZE, 65)  /* resolver output: 64 characters and a NUL */
DLK_DEV_CONSTANT(DLK_DEV_ABILITY_OUT_SIZE, 64)
DLK_DEV_CONSTANT(DLK_DEV_CHANNELS_PER_IP_GROUP, 64)  /* digital channels per configuration group */

#pragma pack(push, 1)

/* Login request (416 bytes). */
typedef struct DLK_DEV_LoginInfoStruct {
    char deviceAddress[DLK_DEV_ADDRESS_LEN]; /* 0: address text */
    uint8_t reserved129;
    uint16_t port;                           /* 130: host byte order */
    char userName[DLK_DEV_USERNAME_LEN];     /* 132 */
    char password[DLK_DEV_PASSWORD_LEN];     /* 196 */
    uint8_t reserved260[25];
    uint8_t loginOption;                     /* 285: callers set 0, no other value is defined */
    uint8_t protocolMode;                    /* 286: 0 unless the caller asks for a mode */
    uint8_t enableTls;                       /* 287: nonzero logs in over TLS */
    uint8_t reserved288[128];
} DLK_DEV_LoginInfoStruct;

/* Device description filled by a successful login (344 bytes). */
typedef struct DLK_DEV_DeviceInfoStruct {
    char serialNumber[DLK_DEV_SERIAL_LEN]; /* 0: may fill the field without a NUL */
    uint8_t alarmInputCount;               /* 48 */
    uint8_t alarmOutputCount;              /* 49 */
    uint8_t reserved50[2];
    uint8_t analogChannelCount;            /* 52 */
    uint8_t firstAnalogChannel;            /* 53 */
    uint8_t audioChannelCount;             /* 54 */
    uint8_t digitalChannelCountLow;        /* 55: count = low + 256 * high */
    uint8_t reserved56[3];
    uint8_t capability1;                   /* 59 */
    uint8_t capability2;                   /* 60 */
    uint8_t capability3;                   /* 61 */
    uint16_t deviceType;                   /* 62 */
    uint8_t reserved64;
    uint8_t capability4;                   /* 65 */
    uint8_t reserved66;
    uint8_t firstTalkChannel;              /* 67 */
    uint8_t digitalChannelCountHigh;       /* 68 */
    uint8_t reserved69[19];
    uint8_t charEncodeType;                /* 88: 0-21 */
    uint8_t reserved89[255];
} DLK_DEV_DeviceInfoStruct;

/* Answer of the IP-channel configuration query, one group of 64 digital
 * channels (50792 bytes). */
typedef struct DLK_DEV_IpParaCfgV40Struct {
    uint8_t reserved0[16];
    int32_t firstDigitalChannel;           /* 16: number of the group's first digital channel */
    uint8_t reserved20[50772];
} DLK_DEV_IpParaCfgV40Struct;

/* Input of the remote-control command (68 bytes). */
typedef struct DLK_DEV_RemoteControlStruct {
    int32_t value;                         /* 0 */
    uint8_t reserved4[64];
} DLK_DEV_RemoteControlStruct;

#pragma pack(pop)

DLK_DEV_STATIC_ASSERT(sizeof(DLK_DEV_LoginInfoStruct) == 416, "login record is 416 bytes");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, deviceAddress) == 0, "address at 0");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, port) == 130, "port at 130");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, userName) == 132, "user name at 132");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, password) == 196, "password at 196");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, loginOption) == 285, "login option at 285");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, protocolMode) == 286, "protocol mode at 286");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_LoginInfoStruct, enableTls) == 287, "TLS flag at 287");

DLK_DEV_STATIC_ASSERT(sizeof(DLK_DEV_DeviceInfoStruct) == 344, "device record is 344 bytes");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, serialNumber) == 0, "serial at 0");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, alarmInputCount) == 48, "alarm inputs at 48");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, alarmOutputCount) == 49, "alarm outputs at 49");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, analogChannelCount) == 52, "analogue count at 52");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, firstAnalogChannel) == 53, "first analogue at 53");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, audioChannelCount) == 54, "audio count at 54");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, digitalChannelCountLow) == 55, "digital low at 55");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, capability1) == 59, "capability at 59");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, capability2) == 60, "capability at 60");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, capability3) == 61, "capability at 61");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, deviceType) == 62, "device type at 62");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, capability4) == 65, "capability at 65");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, firstTalkChannel) == 67, "first talk at 67");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, digitalChannelCountHigh) == 68, "digital high at 68");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_DeviceInfoStruct, charEncodeType) == 88, "encoding at 88");

DLK_DEV_STATIC_ASSERT(sizeof(DLK_DEV_IpParaCfgV40Struct) == 50792, "IP configuration is 50792 bytes");
DLK_DEV_STATIC_ASSERT(offsetof(DLK_DEV_IpParaCfgV40Struct, firstDigitalChannel) == 16, "start channel at 16");

DLK_DEV_STATIC_ASSERT(sizeof(DLK_DEV_RemoteControlStruct) == 68, "remote-control record is 68 bytes");
