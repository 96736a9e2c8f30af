#pragma once
// CAboutToDeleteManager: keeps the elements the element store deleted alive
// until they are destroyed on purpose, and tells the registered callbacks.
//
// UninitManager, at stop, releases everything pending; the callbacks stay
// registered until ClearRegisterResourceDelete (at unload).

#include <cstddef>
#include <map>
#include <string>

#include <boost/thread/shared_mutex.hpp>

#include "WrenBase/Singleton.h"

namespace Inventory {

class CAboutToDeleteManager : public Wren::Base::CSingleton<CAboutToDeleteManager> {
public:
    // Receives the notice text of a deletion and the registrant's pointer.
    using DeleteCallback = void (*)(const std::string& text, void* user);

    void UninitManager();

    // Registers or replaces the callback of `user`; a null callback removes
    // it, a null `user` changes nothing.
    void RegisterResourceDelete(DeleteCallback callback, void* user);
    // Forgets every callback.
    void ClearRegisterResourceDelete();
    std::size_t RegisteredCallbackCount() const;

private:
    friend class Wren::Base::CSingleton<CAboutToDeleteManager>;
    CAboutToDeleteManager() = default;
    virtual ~CAboutToDeleteManager() = default;

    mutable boost::shared_mutex m_callbackMutex;
    std::map<void*, DeleteCallback> m_callbacks;
};

}  // namespace Inventory
