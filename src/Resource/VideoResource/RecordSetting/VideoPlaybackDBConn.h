#pragma once
// CVideoPlaybackDBConn: the connection to the local playback database
// "VideoPluginDB" in the client's public data folder.
//
// The folder is the one the framework configuration names when the
// connection is first used (Keystone::CFrameSystemConfigMgr); the file and
// the table are made on the first statement, and an older table that lacks
// WorkStationID and StreamType gets them then (Keystone::CBaseDBConn).

#include "Keystone/BaseDBConn.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CVideoPlaybackDBConn : public Wren::Base::CSingleton<CVideoPlaybackDBConn>, public Keystone::CBaseDBConn {
public:
    static constexpr const char* kDatabaseName = "VideoPluginDB";
    static constexpr const char* kTableName = "PlaybackDefaultMediaSetting";

    // The schema of the playback database: the table with its seven columns
    // in their fixed order, and the two columns later versions added.
    static Keystone::DBSchemaStruct Schema();

    ~CVideoPlaybackDBConn() override = default;

private:
    friend class Wren::Base::CSingleton<CVideoPlaybackDBConn>;
    CVideoPlaybackDBConn();
};

}  // namespace Inventory
