#include "HostDeckBackend/FrameworkManagerInterface.h"

#include <algorithm>

#include "Wirelink/RapidJsonProto.h"

namespace WrenHostDeck {

namespace {

std::string DescribeFiles(const std::vector<std::string>& paths) {
    Wirelink::CRapidJsonProto document;
    document.parse(R"({"PublishAPIDescription":{"PublishAPIList":[]}})");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        document.set_v("/PublishAPIDescription/PublishAPIList[" + std::to_string(i + 1) + "]/PublishAPIPath",
                       paths[i]);
    }
    return document.get_str(Wirelink::CRapidJsonProto::kCompact);
}

}  // namespace

bool CFrameworkManagerInterface::GetPublishAPIByPluginId(const std::string& pluginId, std::string& description) {
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto set = m_descriptions.find(pluginId);
        if (set != m_descriptions.end()) {
            description = set->second;
            return true;
        }
        auto files = m_publishedFiles.find(pluginId);
        if (files != m_publishedFiles.end()) {
            paths = files->second;
        }
    }
    description = DescribeFiles(paths);
    return !paths.empty();
}

bool CFrameworkManagerInterface::GetResourceCount(std::list<int> types,
                                                  std::map<int, std::shared_ptr<CResourceCountParam>>& counts) {
    std::map<int, std::shared_ptr<CResourceCountParam>> answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int type : types) {
            auto found = m_resourceCounts.find(type);
            if (found != m_resourceCounts.end()) {
                answer[type] = std::make_shared<CResourceCountParam>(found->second);
            }
        }
    }
    counts.swap(answer);
    return !counts.empty();
}

void CFrameworkManagerInterface::RegisterPublishAPIFile(const std::string& pluginId, const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string>& paths = m_publishedFiles[pluginId];
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        paths.push_back(path);
    }
}

void CFrameworkManagerInterface::UnregisterPublishAPIFiles(const std::string& pluginId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_publishedFiles.erase(pluginId);
}

void CFrameworkManagerInterface::SetPublishAPIDescription(const std::string& pluginId,
                                                          const std::string& description) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_descriptions[pluginId] = description;
}

void CFrameworkManagerInterface::ClearPublishAPIDescription(const std::string& pluginId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_descriptions.erase(pluginId);
}

void CFrameworkManagerInterface::SetResourceCount(int type, int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceCounts[type] = count;
}

void CFrameworkManagerInterface::ClearResourceCounts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceCounts.clear();
}

void CFrameworkManagerInterface::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_publishedFiles.clear();
    m_descriptions.clear();
    m_resourceCounts.clear();
}

}  // namespace WrenHostDeck
