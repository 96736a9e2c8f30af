#pragma once
/* Device SDK: logs in to encoding devices and storage servers, answers
 * queries on a logged-in SDK user, resolves device addresses through a
 * resolution server, and reports connection events through one process-wide
 * exception callback.
 *
 * Conventions:
 *   - User ids are 32-bit; -1 means "no user". 0 is a valid user id.
 *   - Functions returning int report success as nonzero, failure as 0, except
 *     DLK_DEV_Login_V40, which returns the user id or -1.
 *   - After a failure DLK_DEV_GetLastError() on the same thread gives its
 *     code. Successful calls leave the code as it was.
 *   - No function throws.
 *
 * This build is a simulation whose devices are programmed through
 * DevLinkSDK/Simulator.h. */

#include <stdint.h>

#include "DevLinkSDK/Records.h"

/* Error codes of DLK_DEV_GetLastError(). */
DLK_DEV_CONSTANT(DLK_DEV_NOERROR, 0)
DLK_DEV_CONSTANT(DLK_DEV_PASSWORD_ERROR, 1)          /* user name or password refused */
DLK_DEV_CONSTANT(DLK_DEV_INVALID_USER_ID, 3)         /* the user id names no open login */
DLK_DEV_CONSTANT(DLK_DEV_NETWORK_CONNECT_FAILED, 7)  /* nothing answered at the address and port */
DLK_DEV_CONSTANT(DLK_DEV_PARAMETER_ERROR, 17)        /* null pointer, short buffer or value out of range */
DLK_DEV_CONSTANT(DLK_DEV_NOT_SUPPORTED, 23)          /* command or ability the device does not know */
DLK_DEV_CONSTANT(DLK_DEV_INTERNAL_ERROR, 41)         /* the SDK could not complete the call */
DLK_DEV_CONSTANT(DLK_DEV_USER_REFUSED, 47)           /* the device refused the user for another reason */
DLK_DEV_CONSTANT(DLK_DEV_RESOLVE_NOT_FOUND, 91)      /* the resolution server knows no such device */
DLK_DEV_CONSTANT(DLK_DEV_USER_LOCKED, 153)
DLK_DEV_CONSTANT(OKTR_DEVICE_TYPE_ERROR, 2100)       /* the device is not of a type this SDK logs in to */

/* Commands, abilities and configuration queries. */
DLK_DEV_CONSTANT(DLK_DEV_ABILITY_REMOTE_CONTROL, 288)  /* first output byte selects the remote-control value */
DLK_DEV_CONSTANT(DLK_DEV_REMOTE_CONTROL_SET, 7000)     /* input: DLK_DEV_RemoteControlStruct */
DLK_DEV_CONSTANT(DLK_DEV_GET_IPPARACFG_V40, 1062)      /* output: DLK_DEV_IpParaCfgV40Struct */

/* Types passed to the exception callback. */
DLK_DEV_CONSTANT(DLK_DEV_EXCEPTION_CONNECTION_LOST, 0x8000)
DLK_DEV_CONSTANT(DLK_DEV_EXCEPTION_PLAYBACK_FIRST, 0x8001)  /* 0x8001 to 0x8008: playback exceptions */
DLK_DEV_CONSTANT(DLK_DEV_EXCEPTION_PLAYBACK_LAST, 0x8008)
DLK_DEV_CONSTANT(DLK_DEV_EXCEPTION_PLAYBACK_OTHER, 0x8010)  /* a further playback exception */
DLK_DEV_CONSTANT(DLK_DEV_EXCEPTION_CONNECTION_RESTORED, 0x8017)

/* Called on a thread of the SDK; handle names the playback concerned for
 * playback exceptions. */
typedef void (*DLK_DEV_ExceptionCallBack)(unsigned type, int userId, int handle, void* user);

#ifdef __cplusplus
extern "C" {
#endif

/* Logs in with a zeroed, filled login record; on success fills the device
 * record and returns the new user id, else -1. Ids are handed out from 0
 * upwards. */
int DLK_DEV_Login_V40(const DLK_DEV_LoginInfoStruct* loginInfo, DLK_DEV_DeviceInfoStruct* deviceInfo);

/* Ends a login. An id that names no open login fails with
 * DLK_DEV_INVALID_USER_ID and changes nothing. */
int DLK_DEV_Logout_V30(int userId);

/* The code of the last failed call on this thread; other threads' failures
 * are never seen. */
uint32_t DLK_DEV_GetLastError(void);

/* Asks the device for an ability: DLK_DEV_ABILITY_REMOTE_CONTROL takes no
 * input and writes outLength bytes (at least 1), the first one holding the
 * answer. */
int DLK_DEV_GetDeviceAbility(int userId, uint32_t abilityType, const void* inBuffer, uint32_t inLength,
                             void* outBuffer, uint32_t outLength);

/* Sends a command: DLK_DEV_REMOTE_CONTROL_SET takes a
 * DLK_DEV_RemoteControlStruct. */
int DLK_DEV_RemoteControl(int userId, uint32_t command, const void* inBuffer, uint32_t inLength);

/* Reads a configuration: DLK_DEV_GET_IPPARACFG_V40 with group 0, 1, ... for
 * the digital channels 1-64, 65-128, ... into a DLK_DEV_IpParaCfgV40Struct.
 * bytesReturned may be null. */
int DLK_DEV_GetDVRConfig(int userId, uint32_t command, int32_t group, void* outBuffer, uint32_t outBufferSize,
                         uint32_t* bytesReturned);

/* Asks the resolution server at (serverAddress, serverPort) for a device's
 * current address, by serial when serialLength is not 0, else by name. Name
 * and serial are read for at most their lengths. On success addressOut (a
 * buffer of DLK_DEV_RESOLVED_ADDRESS_SIZE bytes) receives at most 64
 * characters and a NUL, and portOut the device's port. */
int DLK_DEV_GetDVRIPByResolveSvr_EX(const char* serverAddress, uint16_t serverPort, const char* name,
                                    uint16_t nameLength, const char* serial, uint16_t serialLength,
                                    char* addressOut, uint32_t* portOut);

/* Installs the process-wide exception callback; a null callback removes it.
 * Pass 0 for the two reserved arguments. A call already running when the
 * callback is removed finishes on its thread. */
int DLK_DEV_SetExceptionCallBack_V30(uint32_t reserved1, void* reserved2, DLK_DEV_ExceptionCallBack callback,
                                     void* user);

#ifdef __cplusplus
}  /* extern "C" */
#endif
