/*
 * Collects the resource type codes that published JSON files declare for this plug-in and answers
 * queries about them. Init runs in three stages: it finds the file paths, reads every file into a
 * local DeclaredTypes, then merges that into the member sets under the exclusive lock. The queries
 * that look at those sets take the same lock shared, so they wait only for the merge and not for
 * the reading.
 */
#include "IndustryConnect/IndustryConnectManager.h"

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/FileSystem.h"
#include "WrenBase/Log.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {

namespace {

namespace FileSystem = Wren::Base::FileSystem;

// The declarations gathered by one Init, before they join the manager's sets.
struct DeclaredTypes {
    CIndustryConnectManager::TypeSet supportRemote;
    CIndustryConnectManager::TypeSet cacheRawData;
    CIndustryConnectManager::TypeSet elementNumCalculate;
};

// Elements are addressed from 1: a count of 2 reads "[1]" and "[2]". An entry without a path still
// adds an empty string, so the result is empty only when the list itself has no entries.
std::vector<std::string> PublishedFilePaths(const std::string& description) {
    static const std::string kList = "/PublishAPIDescription/PublishAPIList";
    std::vector<std::string> paths;
    Wirelink::CRapidJsonProto document;
    document.parse(description);
    const int count = document.get_count(kList);
    for (int i = 1; i <= count; ++i) {
        paths.push_back(document.get_string(kList + "[" + std::to_string(i) + "]/PublishAPIPath", ""));
    }
    return paths;
}

// This plug-in's own file; none when the executable's path is unknown (a
// path derived from nothing would point at the file system's root).
std::vector<std::string> OwnFilePaths() {
    char exePath[FileSystem::kPathBufferSize] = {};
    if (!FileSystem::GetCurExePath(exePath, sizeof(exePath))) {
        INVENTORY_LOG_ERROR("GetCurExePath failed, no PublishAPI file to read.");
        return {};
    }
    return {OwnPublishAPIPath(exePath)};
}

// Codes are cast without a check against the enum's named values, so an unknown code is kept as it
// is. Repeated codes collapse in the set: "1001,1001" adds one element.
void InsertTypes(const std::string& list, CIndustryConnectManager::TypeSet& types) {
    std::vector<std::int32_t> codes;
    Wren::Base::StringUtil::String2Array(list, ',', codes);
    for (std::int32_t code : codes) {
        types.insert(static_cast<comm_method::ResourceType>(code));
    }
}

void ReadDeclarations(const std::string& path, DeclaredTypes& declared) {
    static const std::string kEntries = "/PublishAPI/ToPlugin";
    std::string content;
    ReadModeFile(content, path);
    // ReadModeFile reports failure only by leaving its output alone, so `content` has to start
    // empty for this test to work.
    if (content.empty()) {
        return;  // unreadable (already logged) or empty: declares nothing
    }
    Wirelink::CRapidJsonProto document;
    if (!document.parse(content)) {
        INVENTORY_LOG_ERROR("PublishAPI file is not JSON. file path:%s", path.c_str());
        return;
    }
    const int count = document.get_count(kEntries);
    for (int j = 1; j <= count; ++j) {
        const std::string prefix = kEntries + "[" + std::to_string(j) + "]/";
        // Compares the text of the ids, not pointers. The loop goes on after a match, so several
        // entries addressed to this plug-in add up.
        if (document.get_string(prefix + "PluginID", "") != kplugin_id) {
            continue;
        }
        const std::string types = prefix + "Description/ResourceUserDefined/ExtendSourceType/";
        InsertTypes(document.get_string(types + "SupportRemote", ""), declared.supportRemote);
        InsertTypes(document.get_string(types + "CacheRawData", ""), declared.cacheRawData);
        InsertTypes(document.get_string(types + "ElementNumCalculate", ""), declared.elementNumCalculate);
    }
}

// Cuts from the last slash on, slash included: "/A/B" becomes "/A". A path without a slash becomes
// empty, and an empty path stays empty.
void RemoveLastComponent(std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash);
}

}  // namespace

// Takes the path by value and edits its own copy. The backslash cut comes first, so that whatever
// follows the backslash cannot be counted as one of the two components removed next. The appended
// constant starts with a slash, so none is added here.
std::string OwnPublishAPIPath(std::string exePath) {
    const std::string::size_type backslash = exePath.rfind('\\');
    if (backslash != std::string::npos) {
        exePath.erase(backslash);
    }
    RemoveLastComponent(exePath);
    RemoveLastComponent(exePath);
    return exePath + kOwnPublishAPIFile;
}

void ReadModeFile(std::string& content, const std::string& path) {
    FileSystem::ScopedFile file(FileSystem::OpenFile(path, FileSystem::kAccessRead, FileSystem::kOpenExisting));
    if (!file) {
        INVENTORY_LOG_ERROR("OpenFile filed. file path:%s", path.c_str());
        return;
    }
    const std::int64_t size = FileSystem::FileStat(file.get());
    if (size == -1) {
        INVENTORY_LOG_ERROR("FileStat filed. file path:%s", path.c_str());
        return;
    }
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const std::int64_t read = FileSystem::ReadFile(file.get(), buffer.data(), buffer.size());
    if (read == -1) {
        INVENTORY_LOG_ERROR("ReadFile filed. file path:%s", path.c_str());
        return;
    }
    // The read may return fewer bytes than the size reported before it. With a size of 100 and 80
    // bytes read, the cut to 80 keeps 20 padding zeros out of the JSON text.
    buffer.resize(static_cast<std::size_t>(read));
    // Assigned only after each step has succeeded; this is what keeps the caller's text intact on
    // failure.
    content = std::move(buffer);
}

}  // namespace details

void CIndustryConnectManager::Init() {
    std::string description;
    WrenHostDeck::CFrameworkManagerInterface::Instance().GetPublishAPIByPluginId(details::kplugin_id, description);
    std::vector<std::string> paths = details::PublishedFilePaths(description);
    // The fallback depends on the list of paths, not on its files: when paths are published but
    // none can be read, the own file is not tried.
    if (paths.empty()) {
        paths = details::OwnFilePaths();
    }

    // Files are read without the lock, so that queries never wait for disk.
    details::DeclaredTypes declared;
    for (const std::string& path : paths) {
        details::ReadDeclarations(path, declared);
    }

    // One lock spans all three inserts, so no query sees a half-merged set. Types already present
    // are ignored by the insert, which lets Init run again over the same files.
    std::unique_lock<CElementIndexLock> lock(m_mutex);
    m_supportRemote.insert(declared.supportRemote.begin(), declared.supportRemote.end());
    m_cacheRawData.insert(declared.cacheRawData.begin(), declared.cacheRawData.end());
    m_elementNumCalculate.insert(declared.elementNumCalculate.begin(), declared.elementNumCalculate.end());
}

void CIndustryConnectManager::Unit() {}

bool CIndustryConnectManager::CheckSupportRemoteRes(comm_method::ResourceType type) const {
    std::shared_lock<CElementIndexLock> lock(m_mutex);
    return m_supportRemote.count(type) != 0;
}

void CIndustryConnectManager::GetSupportRemoteRes(TypeSet& out) const {
    std::shared_lock<CElementIndexLock> lock(m_mutex);
    out = m_supportRemote;
}

// Takes no lock because it reads none of the guarded sets.
void CIndustryConnectManager::GetSupportRemoteEmapRes(TypeSet& out) const {
    out.insert(comm_method::RESOURCE_CAMERA);
}

bool CIndustryConnectManager::CheckCacheRawDataRes(comm_method::ResourceType type) const {
    std::shared_lock<CElementIndexLock> lock(m_mutex);
    return m_cacheRawData.count(type) != 0;
}

void CIndustryConnectManager::GetStatisticsResourceType(std::string& /*out*/) const {}

// Returns a copy that is made while the lock is still held, so the caller can walk it while a
// later Init merges.
CIndustryConnectManager::TypeSet CIndustryConnectManager::GetElementNumCalculateRes() const {
    std::shared_lock<CElementIndexLock> lock(m_mutex);
    return m_elementNumCalculate;
}

}  // namespace Inventory
