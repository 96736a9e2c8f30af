#pragma once
// The playback default of one camera: which storage and which stream
// playback uses unless the user picks another. Kept in the local playback
// database, keyed by the camera element's GUID (PlaybackDefaultSession).

#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/VideoResource/RecordSetting/RecordSettingStruct.h"

namespace Inventory {

struct PlaybackDefaultMediaSetting {
    std::string camera_element_guid;                                    // CameraElementGuid, the key
    ID id_camera_element = INVALID_ID;                                  // CameraElementID
    ID storage_id = INVALID_ID;                                         // StorageID
    StorageMediaType storage_type = static_cast<StorageMediaType>(-1);  // StorageType
    ID workstation_id = INVALID_ID;                                     // WorkStationID
    Stream::StreamType stream_type = Stream::STREAM_TYPE_MAIN;          // StreamType
};

class CPlaybackDefaultMediaSetting : public CWrapperRecord<PlaybackDefaultMediaSetting> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(camera_element_guid)
    INVENTORY_RECORD_FIELD(id_camera_element)
    INVENTORY_RECORD_FIELD(storage_id)
    INVENTORY_RECORD_FIELD(storage_type)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(stream_type)
};

}  // namespace Inventory
