#pragma once
// CFrameworkManagerInterface: what the client framework tells a plug-in
// about the others: the interface files they publish, and the resource
// counts it keeps.
//
// Published interfaces. The host registers, per addressed plug-in, the paths
// of the interface files that other plug-ins publish for it. The description
// of a plug-in is the JSON text
//   {"PublishAPIDescription":{"PublishAPIList":[{"PublishAPIPath":"<path>"}, ...]}}
// listing its files in registration order (an empty list when none). A
// description set with SetPublishAPIDescription replaces the generated one.
//
// Resource counts. The host sets the count of each resource type it knows;
// an answer holds the requested types that have a count, and is empty when
// none has.

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HostDeckBackend/ResourceCountParam.h"
#include "WrenBase/Singleton.h"

namespace WrenHostDeck {

class CFrameworkManagerInterface : public Wren::Base::CSingleton<CFrameworkManagerInterface> {
public:
    // Writes the description of `pluginId` into `description`; true when it
    // lists at least one file or was set explicitly.
    bool GetPublishAPIByPluginId(const std::string& pluginId, std::string& description);

    // Replaces `counts` by one entry per type of `types` that has a count;
    // true when the answer is not empty.
    bool GetResourceCount(std::list<int> types, std::map<int, std::shared_ptr<CResourceCountParam>>& counts);

    // ---- Host and test controls -------------------------------------------
    // Adds an interface file published for `pluginId`; a path registered
    // twice for the same plug-in is listed once.
    void RegisterPublishAPIFile(const std::string& pluginId, const std::string& path);
    void UnregisterPublishAPIFiles(const std::string& pluginId);
    // Sets the description text of `pluginId` as it stands (valid JSON or not).
    void SetPublishAPIDescription(const std::string& pluginId, const std::string& description);
    void ClearPublishAPIDescription(const std::string& pluginId);

    void SetResourceCount(int type, int count);
    void ClearResourceCounts();

    // Forgets every file, description and count.
    void Reset();

private:
    friend class Wren::Base::CSingleton<CFrameworkManagerInterface>;
    CFrameworkManagerInterface() = default;
    virtual ~CFrameworkManagerInterface() = default;

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_publishedFiles;
    std::map<std::string, std::string> m_descriptions;
    std::map<int, int> m_resourceCounts;
};

}  // namespace WrenHostDeck
