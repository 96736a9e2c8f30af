#pragma once
// CRecordSettingManage: the record setting of each camera (where and how its
// recordings are stored), and the playback defaults the other plug-ins keep
// per camera.
//
// The download engine fills it through CRecordSettingFactory (create, modify,
// delete by each record's change operation); other plug-ins find a camera's
// setting, fetch settings for a query of their own from the server, and read
// and write playback defaults. It announces nothing.
//
// A found setting is the stored object itself, shared with every holder: the
// manager names a camera's main and auxiliary storage on the camera's own
// device after the device (see FindRecordSettingByCameraID), and every holder
// sees that. CRecordSetting's accessors are locked, so holders may read while
// it happens.
//
// It observes the element store from its creation on, so that a camera the
// store deletes loses its setting. UninitManager (at stop) purges old
// playback defaults and empties the settings.

#include <memory>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementManagerObserver.h"
#include "Resource/VideoResource/RecordSetting/PlaybackDefaultMediaSetting.h"
#include "Resource/VideoResource/RecordSetting/RecordSettingStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CRecordSettingManage : public Wren::Base::CSingleton<CRecordSettingManage>,
                             public CElementManagerObserver,
                             private Wren::Base::CNonThreadSafe {
public:
    using SettingPtr = std::shared_ptr<CRecordSetting>;

    // Element-store notices: a deleted camera (state 3) loses its setting.
    void UpdateElementManagerState(const CElementManagerObserver::Param& param) override;

    void InitManager();
    // Purges the playback defaults unused for 90 days, then forgets every
    // setting.
    void UninitManager();

    // Stores a setting for record.id_camera_element. A camera that has one
    // already gets it replaced (as ModifyRecordSettingInfo does) and the
    // previous wrapper, with its old values, is returned; otherwise the new
    // one is.
    SettingPtr CreateRecordSetting(const RecordSettingStruct& record);
    // Stores a new setting holding a copy of `record` under its camera,
    // inserting or replacing. Always true.
    bool ModifyRecordSettingInfo(const RecordSettingStruct& record);
    // The camera's setting, or an empty pointer. See the header comment for
    // the device naming done on the way.
    SettingPtr FindRecordSettingByCameraID(ID cameraId) const;
    // Stores `setting` under `cameraId`, inserting or replacing; false, with
    // nothing stored, for INVALID_ID or an empty pointer.
    bool AddRecordSettingByCameraID(const SettingPtr& setting, ID cameraId);
    // Removes the first setting, in camera order, with this record-setting id
    // on this site. Always true.
    bool DeleteRecordSetting(ID recordSettingId, ID site);
    // False for INVALID_ID; otherwise removes the camera's setting if any.
    bool DeleteRecordSettingByCameraID(ID cameraId);
    // Removes the settings of every site but the central one.
    void DeleteRemoteRecordSettings();

    // Fetches the settings of `query` from the server, appends a copy of each
    // to `list` and stores each (CreateRecordSetting). False for an empty
    // query, and, with the request's error in `error` and nothing stored, when
    // the request fails.
    bool GetPlayBackRecordSetting(std::vector<SettingPtr>& list, Wren::Base::Error::ErrorCode& error,
                                  const std::shared_ptr<CRecordSettingQueryParam>& query);

    // Writes the playback default of setting's GUID: replaces the row when
    // there is one, adds it otherwise. An empty pointer changes nothing.
    void InsertPlaybackDefaultMediaSettingToDB(const std::shared_ptr<CPlaybackDefaultMediaSetting>& setting);
    // Fills `setting` from the row of `guid`; false, `setting` untouched, when
    // there is none (or the pointer is empty).
    bool FindPlaybackDefaultMediaSettingByGuid(std::shared_ptr<CPlaybackDefaultMediaSetting>& setting,
                                               const std::string& guid);

    // Settings held (for tests and diagnostics).
    std::size_t Count() const;

private:
    friend class Wren::Base::CSingleton<CRecordSettingManage>;
    struct RecordSettingManageData;

    CRecordSettingManage();
    virtual ~CRecordSettingManage();

    // Names the storages on the camera's own device after that device.
    void NameDeviceStorages(const SettingPtr& setting, ID cameraId) const;

    std::shared_ptr<RecordSettingManageData> m_data;
};

}  // namespace Inventory
