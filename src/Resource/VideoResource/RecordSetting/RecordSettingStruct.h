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

struct RecordSettingStruct {
    ID id_camera_element = INVALID_ID;
    ID id_workstation = 0;
    ID id_record_set = INVALID_ID;

    bool is_enable_main = false;
    bool is_main_passback = false;
    StorageMediaType main_storage_media_type = kDeviceStorageMedia;
    ID main_record_server_id = INVALID_ID;
    std::string main_record_server_name;
    ID main_record_schedule_template_ID = INVALID_ID;
    std::string main_record_schedule_template_name;
    Stream::StreamType main_record_stream_type = Stream::STREAM_TYPE_MAIN;
    bool main_pre_record_enable = false;
    int main_delay_record_time = 0;
    std::string main_stream_server_name;
    bool is_main_enable_ANR = false;

    bool is_enable_aux = false;
    bool is_aux_passback = false;
    StorageMediaType aux_storage_media_type = kDeviceStorageMedia;
    ID aux_record_server_id = INVALID_ID;
    std::string aux_record_server_name;
    ID aux_record_schedule_template_ID = INVALID_ID;
    std::string aux_record_schedule_template_name;
    Stream::StreamType aux_record_stream_type = Stream::STREAM_TYPE_MAIN;
    bool aux_pre_record_enable = false;
    int aux_delay_record_time = 0;
    std::string aux_stream_server_name;
    bool is_aux_enable_ANR = false;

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
    INVENTORY_LOCKED_RECORD_FIELD(is_enable_main)
    INVENTORY_LOCKED_RECORD_FIELD(is_main_passback)
    INVENTORY_LOCKED_RECORD_FIELD(main_storage_media_type)
    INVENTORY_LOCKED_RECORD_FIELD(main_record_server_id)
    INVENTORY_LOCKED_RECORD_FIELD(main_record_server_name)
    INVENTORY_LOCKED_RECORD_FIELD(main_record_schedule_template_ID)
    INVENTORY_LOCKED_RECORD_FIELD(main_record_schedule_template_name)
    INVENTORY_LOCKED_RECORD_FIELD(main_record_stream_type)
    INVENTORY_LOCKED_RECORD_FIELD(main_pre_record_enable)
    INVENTORY_LOCKED_RECORD_FIELD(main_delay_record_time)
    INVENTORY_LOCKED_RECORD_FIELD(main_stream_server_name)
    INVENTORY_LOCKED_RECORD_FIELD(is_main_enable_ANR)
    INVENTORY_LOCKED_RECORD_FIELD(is_enable_aux)
    INVENTORY_LOCKED_RECORD_FIELD(is_aux_passback)
    INVENTORY_LOCKED_RECORD_FIELD(aux_storage_media_type)
    INVENTORY_LOCKED_RECORD_FIELD(aux_record_server_id)
    INVENTORY_LOCKED_RECORD_FIELD(aux_record_server_name)
    INVENTORY_LOCKED_RECORD_FIELD(aux_record_schedule_template_ID)
    INVENTORY_LOCKED_RECORD_FIELD(aux_record_schedule_template_name)
    INVENTORY_LOCKED_RECORD_FIELD(aux_record_stream_type)
    INVENTORY_LOCKED_RECORD_FIELD(aux_pre_record_enable)
    INVENTORY_LOCKED_RECORD_FIELD(aux_delay_record_time)
    INVENTORY_LOCKED_RECORD_FIELD(aux_stream_server_name)
    INVENTORY_LOCKED_RECORD_FIELD(is_aux_enable_ANR)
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
