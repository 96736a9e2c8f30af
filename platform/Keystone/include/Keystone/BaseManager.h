#pragma once
// CBaseManager: the start/stop frame of the business library's managers.
//
// InitManager() runs the subclass's InitManagerPrivate(), UninitManager() its
// UninitManagerPrivate(); each returns what the hook returned. Both are
// recorded in the call journal as "<name>::InitManager" / "<name>::UninitManager",
// with the name given at construction.
//
// The frame adds no state and no lock: InitManager may be called again while
// the manager runs (a re-login starts every manager anew), and the hooks
// decide what that means.
//
// Virtual slots, in order: InitManagerPrivate, UninitManagerPrivate,
// destructor; subclasses append theirs after these.

#include <string>

namespace Keystone {

class CBaseManager {
public:
    bool InitManager();
    bool UninitManager();

    const std::string& GetManagerName() const { return m_name; }

protected:
    virtual bool InitManagerPrivate() = 0;
    virtual bool UninitManagerPrivate() = 0;

public:
    virtual ~CBaseManager();

    CBaseManager(const CBaseManager&) = delete;
    CBaseManager& operator=(const CBaseManager&) = delete;

protected:
    // `name` heads the journal entries, e.g. "CResourceStatusManager".
    explicit CBaseManager(std::string name = "CBaseManager");

private:
    const std::string m_name;
};

}  // namespace Keystone
