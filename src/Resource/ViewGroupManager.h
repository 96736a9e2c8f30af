#pragma once
// CViewGroupManager: the views and view groups of the user, held as the
// server's JSON texts for the plug-ins that use them.
//
// An incremental download is not stored but handed to the callback that the
// using plug-in registered. The callbacks stay registered across a stop; the
// plug-in's unload drops them by setting empty functions.

#include <functional>
#include <mutex>
#include <string>

#include "WrenBase/Singleton.h"

namespace Inventory {

class CViewGroupManager : public Wren::Base::CSingleton<CViewGroupManager> {
public:
    using UpdateCallback = std::function<void(const std::string&)>;

    // Hands the text to the registered callback, if any; stores nothing.
    void UpdateViewsData(const std::string& text);
    void UpdateViewGroupsData(const std::string& text);

    // An empty function clears the callback.
    void SetViewsUpdateCallback(UpdateCallback callback);
    void SetViewGroupsUpdateCallback(UpdateCallback callback);

private:
    friend class Wren::Base::CSingleton<CViewGroupManager>;
    CViewGroupManager() = default;
    virtual ~CViewGroupManager() = default;

    // Calls the callback copied under the callback mutex, outside the lock, so
    // that it may register another callback.
    void CallUpdateCallback(const UpdateCallback& slot, const std::string& text);

    std::mutex m_callbackMutex;  // guards the two callbacks
    UpdateCallback m_viewsCallback;
    UpdateCallback m_viewGroupsCallback;
};

}  // namespace Inventory
