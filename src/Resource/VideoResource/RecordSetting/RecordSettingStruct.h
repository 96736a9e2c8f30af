#pragma once
// Record settings: where and how a camera's main, auxiliary and central
// recordings are stored, as the platform reports them, and the query that
// asks for them.
//
// CRecordSetting is shared between the record-setting manager and every
// plug-in that found it, and the manager writes into it (the name of the
// recording device, see CRecordSettingManage::FindRecordSettingByCameraID)
// while others read it. Its accessors therefore take a reader-writer lock
// that every copy of the wrapper shares; GetDataPtr() hands out the record
// itself, unguarded, for callers that own it alone.

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

namespace Stream {

// Stream type of a recording or of playback, as the server sends it.
enum StreamType : std::int32_t {
    STREAM_TYPE_MAIN = 0,
};

}  // namespace Stream

// The storage medium of a device's own storage (a camera's encoding device),
// whose recordings are named after that device.
inline constexpr StorageMediaType kDeviceStorageMedia = static_cast<StorageMediaType>(2);

struct RecordSettingQueryParam {
    ID camera_id = INVALID_ID;       // INVALID_ID: every camera
    ID workstation_id = INVALID_ID;  // 0: the central site; other values a remote site
    int i_version = -1;              // client resource version; 0 or less asks for everything
};

// The fields of one storage block, which a record setting has twice: for
// the main stream (prefix main: is_enable_main, is_main_passback,
// main_storage_media_type, ... is_main_enable_ANR) and for the auxiliary
// one (prefix aux). X(type, name, role, initial value) is expanded for each
// field in this order; `role` names the field apart from its prefix.
#define INVENTORY_RECORD_STORAGE_FIELDS(X, p)                                              \
    X(bool, is_enable_##p, enabled, false)                                                 \
    X(bool, is_##p##_passback, passback, false)                                            \
    X(StorageMediaType, p##_storage_media_type, media, kDeviceStorageMedia)                \
    X(ID, p##_record_server_id, serverId, INVALID_ID)                                      \
    X(std::string, p##_record_server_name, serverName, {})                                 \
    X(ID, p##_record_schedule_template_ID, templateId, INVALID_ID)                         \
    X(std::string, p##_record_schedule_template_name, templateName, {})                    \
    X(Stream::StreamType, p##_record_stream_type, streamType, Stream::STREAM_TYPE_MAIN)    \
    X(bool, p##_pre_record_enable, preRecord, false)                                       \
    X(int, p##_delay_record_time, delay, 0)                                                \
    X(std::string, p##_stream_server_name, streamServer, {})                               \
    X(bool, is_##p##_enable_ANR, anr, false)

#define INVENTORY_RECORD_STORAGE_DECLARE(type, name, role, initial) type name = initial;

struct RecordSettingStruct {
    ID id_camera_element = INVALID_ID;
    ID id_workstation = 0;
    ID id_record_set = INVALID_ID;

    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_RECORD_STORAGE_DECLARE, main)

    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_RECORD_STORAGE_DECLARE, aux)

    bool is_enable_central = false;
    bool is_central_passback = false;
    StorageMediaType central_storage_media_type = static_cast<StorageMediaType>(-1);
    ID central_record_server_id = INVALID_ID;
    std::string central_record_server_name;
    Stream::StreamType central_record_stream_type = Stream::STREAM_TYPE_MAIN;

    int method = 0;  // 0 created, 1 changed, 2 deleted since the client's version
};

namespace details {

// The lock shared by the copies of one record-setting wrapper.
class CSharedRecordLock {
public:
    CSharedRecordLock() : m_mutex(std::make_shared<std::shared_mutex>()) {}
    std::shared_lock<std::shared_mutex> Read() const { return std::shared_lock<std::shared_mutex>(*m_mutex); }
    std::unique_lock<std::shared_mutex> Write() const { return std::unique_lock<std::shared_mutex>(*m_mutex); }

private:
    std::shared_ptr<std::shared_mutex> m_mutex;
};

}  // namespace details

}  // namespace Inventory

// GetVal_<field> / SetVal_<field> under the wrapper's shared lock.
#define INVENTORY_LOCKED_RECORD_FIELD(field)                         \
    decltype(RecordType::field) GetVal_##field() const {             \
        const auto lock = m_lock.Read();                             \
        return this->Data().field;                                   \
    }                                                                \
    void SetVal_##field(const decltype(RecordType::field)& value)& { \
        const auto lock = m_lock.Write();                            \
        this->Data().field = value;                                  \
    }

#define INVENTORY_LOCKED_STORAGE_FIELD(type, name, role, initial) INVENTORY_LOCKED_RECORD_FIELD(name)

namespace Inventory {

class CRecordSetting : public CWrapperRecord<RecordSettingStruct> {
public:
    using CWrapperRecord::CWrapperRecord;

    // A copy of the whole record, read under the lock.
    RecordSettingStruct Snapshot() const {
        const auto lock = m_lock.Read();
        return Data();
    }

    INVENTORY_LOCKED_RECORD_FIELD(id_camera_element)
    INVENTORY_LOCKED_RECORD_FIELD(id_workstation)
    INVENTORY_LOCKED_RECORD_FIELD(id_record_set)
    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_LOCKED_STORAGE_FIELD, main)
    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_LOCKED_STORAGE_FIELD, aux)
    INVENTORY_LOCKED_RECORD_FIELD(is_enable_central)
    INVENTORY_LOCKED_RECORD_FIELD(is_central_passback)
    INVENTORY_LOCKED_RECORD_FIELD(central_storage_media_type)
    INVENTORY_LOCKED_RECORD_FIELD(central_record_server_id)
    INVENTORY_LOCKED_RECORD_FIELD(central_record_server_name)
    INVENTORY_LOCKED_RECORD_FIELD(central_record_stream_type)

private:
    details::CSharedRecordLock m_lock;
};

class CRecordSettingQueryParam : public CWrapperRecord<RecordSettingQueryParam> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(camera_id)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(i_version)
};

}  // namespace Inventory
