#pragma once
// CViewGroupManager: the views and view groups of the user, held as the
// server's JSON texts for the plug-ins that use them, and the report of
// resources whose views changed, carried from a plug-in to the next
// resource-in-view request.
//
// A full download stores its text (AddViewsData, AddViewGroupsData); an
// incremental one is not stored but handed to the callback that the using
// plug-in registered (UpdateViewsData, UpdateViewGroupsData). The callbacks
// stay registered across UninitManager; the plug-in's unload drops them by
// setting empty functions.
//
// Threads: the download worker writes, other plug-ins read. Each text has its
// own reader-writer lock; the downloaded flag is atomic and set before the
// text is stored. One mutex guards the callbacks and the changed-views map;
// an update copies its callback under it and calls the copy after releasing
// it, on the delivering download's thread, so a callback may register
// callbacks.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

// Resources whose views changed: type -> ids.
using ChangedViewsMap = std::map<comm_method::ResourceType, std::vector<unsigned int>>;

struct ViewGroupManagerData {
    using UpdateCallback = std::function<void(const std::string&)>;

    std::string views;
    mutable boost::shared_mutex views_mutex;
    std::string view_groups;
    mutable boost::shared_mutex view_groups_mutex;
    ChangedViewsMap changed_views;
    std::atomic_bool views_downloaded{false};
    UpdateCallback views_callback;
    UpdateCallback view_groups_callback;
    std::mutex callback_mutex;  // the two callbacks and the changed-views map
};

class CViewGroupManager : public Wren::Base::CSingleton<CViewGroupManager>, public Wren::Base::CNonThreadSafe {
public:
    using UpdateCallback = ViewGroupManagerData::UpdateCallback;

    // Full downloads: store the text. Only the views mark the download done
    // (also for an empty text).
    void AddViewsData(const std::string& text);
    void AddViewGroupsData(const std::string& text);

    // Incremental downloads: hand the text to the registered callback, if
    // any; nothing is stored.
    void UpdateViewsData(const std::string& text);
    void UpdateViewGroupsData(const std::string& text);

    void GetViewsData(std::string& out) const;
    void GetViewGroupsData(std::string& out) const;
    bool IsViewDownloadSuccess() const;

    // An empty function clears the callback.
    void SetViewsUpdateCallback(UpdateCallback callback);
    void SetViewGroupsUpdateCallback(UpdateCallback callback);

    // Replaces the report; GetResourceChangedViews hands it over (copies it
    // into `out` and empties it, as one step).
    void SetResourceChangedViews(const ChangedViewsMap& changed);
    void GetResourceChangedViews(ChangedViewsMap& out);
    // Puts ids back into the report (merged with what arrived meanwhile, each
    // id once), so that a download that failed for them asks again next time.
    void AddResourceChangedViews(const ChangedViewsMap& changed);

    // Forgets the texts, the flag and the report; the callbacks stay.
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CViewGroupManager>;
    CViewGroupManager();
    virtual ~CViewGroupManager();

    void CallUpdateCallback(UpdateCallback ViewGroupManagerData::*slot, const std::string& text);

    std::shared_ptr<ViewGroupManagerData> m_data;
};

}  // namespace Inventory
