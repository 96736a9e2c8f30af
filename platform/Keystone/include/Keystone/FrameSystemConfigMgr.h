#pragma once
// CFrameSystemConfigMgr: the client framework's system configuration as the
// business library sees it.
//
// GetClientDataPublicPath() is the folder of the client's shared local data
// (the playback database lives there). InitKeystone sets it from the
// configuration; until then it is the per-user default below, and tests point
// it at a temporary folder.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "WrenBase/Singleton.h"

namespace Keystone {

class CFrameSystemConfigMgr : public Wren::Base::CSingleton<CFrameSystemConfigMgr> {
public:
    // Re-reads the general configuration after the framework changed it.
    // Journal: "CFrameSystemConfigMgr::UpdateConfig".
    void UpdateConfig();
    // How often UpdateConfig ran (for tests).
    std::size_t GetUpdateConfigCount() const;

    std::string GetClientDataPublicPath() const;
    void SetClientDataPublicPath(const std::string& folder);

    // $XDG_DATA_HOME/Keystone/PublicData, or ~/.local/share/Keystone/PublicData,
    // or the system's temporary folder when neither variable is set.
    static std::string DefaultClientDataPublicPath();

private:
    friend class Wren::Base::CSingleton<CFrameSystemConfigMgr>;
    CFrameSystemConfigMgr();
    virtual ~CFrameSystemConfigMgr() = default;

    mutable std::mutex m_mutex;
    std::string m_clientDataPublicPath;
    std::atomic<std::size_t> m_updateConfigCount{0};
};

}  // namespace Keystone
