#pragma once
// CResourceVersion: the resource version the client's model corresponds to.
//
// Signed 32 bits: -1 means "no version yet" (the next download is a full
// one); 0 or more means the changes since that server version. Version 0 is
// a real version, never a stand-in for "none".

#include <atomic>

namespace Keystone {

class CResourceVersion {
public:
    static constexpr int kNoVersion = -1;

    CResourceVersion() = default;
    virtual ~CResourceVersion() = default;

    int GetCurrentClientVersion() const { return m_version.load(std::memory_order_acquire); }
    void SetCurrentClientVersion(int version) { m_version.store(version, std::memory_order_release); }
    void Reset() { SetCurrentClientVersion(kNoVersion); }

private:
    std::atomic<int> m_version{kNoVersion};
};

}  // namespace Keystone
