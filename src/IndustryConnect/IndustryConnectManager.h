#pragma once
// CIndustryConnectManager: the resource types that other plug-ins declare for
// this one in their published interface files.
//
// Init() asks the framework which files are published for "inventory.c" (or,
// when it lists none, reads this plug-in's own file under the application
// bundle) and adds the declarations addressed to "inventory.c" to three sets:
//   remote set    "SupportRemote": types that may be fetched from remote sites
//   raw-data set  "CacheRawData": types whose records keep the server's text
//   counted set   "ElementNumCalculate": types counted per area
// Each list is a comma-separated text of decimal type codes. Nothing is ever
// removed: every Init adds to what earlier runs left. A file that cannot be
// read or is not JSON is logged and skipped; the other files still count.
//
// Threads: Init runs on the framework's thread at start-up and after every
// login or switch, while the download threads and the response parsers query
// the sets; the sets are guarded by one reader-writer lock.

#include <set>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

namespace details {

// The id under which this plug-in is named by the framework and in the
// published files.
inline constexpr const char* kplugin_id = "inventory.c";

// Where this plug-in's own published file lies, relative to the bundle's
// Contents folder.
inline constexpr const char* kOwnPublishAPIFile = "/Resources/plugins/inventory.c/META_INFO/PublishAPI.json";

// The fallback file for an executable at `exePath`: the path cut at its last
// backslash (when it has one), its last two "/" components removed, and
// kOwnPublishAPIFile appended. For ".../X.app/Contents/MacOS/Client" this is
// ".../X.app/Contents/Resources/plugins/inventory.c/META_INFO/PublishAPI.json".
std::string OwnPublishAPIPath(std::string exePath);

// Reads the whole file into `content`; on failure logs why (with the path)
// and leaves `content` as it was.
void ReadModeFile(std::string& content, const std::string& path);

}  // namespace details

class CIndustryConnectManager : public Wren::Base::CSingleton<CIndustryConnectManager> {
public:
    using TypeSet = std::set<comm_method::ResourceType>;

    // Reads the declarations and adds them to the three sets.
    void Init();
    // Does nothing.
    void Unit();

    // True when the type may be fetched from remote sites.
    bool CheckSupportRemoteRes(comm_method::ResourceType type) const;
    // Replaces `out` with a copy of the remote set.
    void GetSupportRemoteRes(TypeSet& out) const;
    // Adds the camera type (1001) to `out`, the one type whose remote
    // elements may be linked on an e-map; what `out` held stays.
    void GetSupportRemoteEmapRes(TypeSet& out) const;
    // True when records of the type keep their raw server text.
    bool CheckCacheRawDataRes(comm_method::ResourceType type) const;
    // Leaves `out` unchanged: no statistics types are declared.
    void GetStatisticsResourceType(std::string& out) const;

    // The counted set (for tests and diagnostics; nothing else reads it).
    TypeSet GetElementNumCalculateRes() const;

private:
    friend class Wren::Base::CSingleton<CIndustryConnectManager>;
    CIndustryConnectManager() = default;
    ~CIndustryConnectManager() = default;

    // Guards the three sets. Every element parsed asks whether its raw text
    // is kept: readers must not share one counter.
    mutable CElementIndexLock m_mutex;
    TypeSet m_supportRemote;
    TypeSet m_cacheRawData;
    TypeSet m_elementNumCalculate;
};

}  // namespace Inventory
