#pragma once
// CFavoritesMgr: the user's favourites, held as the server's two JSON texts
// (the user's own favourites and those shared with the user) for the
// plug-ins that use them.
//
// A full download stores both texts together (AddFavoritesData); an
// incremental one is not stored but handed to the registered callback
// (UpdateFavoritesData). UninitManager forgets the texts and the callback.
//
// Threads: the download worker writes, other plug-ins read. One
// reader-writer lock guards both texts, which are replaced together; the
// downloaded flag is atomic and set before the texts are stored. The callback
// has a mutex of its own; an update copies it under the mutex and calls the
// copy after releasing it, on the delivering download's thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <boost/thread/shared_mutex.hpp>

#include "WrenBase/Singleton.h"

namespace Inventory {

struct CFavoritesManagerData {
    using UpdateCallback = std::function<void(const std::string& mine, const std::string& shared)>;

    std::string my_favorites;
    std::string share_favorites;
    std::atomic_bool favorites_downloaded{false};
    UpdateCallback favorites_callback;
    mutable boost::shared_mutex favorites_mutex;  // the two texts
    std::mutex callback_mutex;                    // the callback
};

class CFavoritesMgr : public Wren::Base::CSingleton<CFavoritesMgr> {
public:
    using UpdateCallback = CFavoritesManagerData::UpdateCallback;

    // Full download: marks the favourites received and stores both texts.
    void AddFavoritesData(const std::string& mine, const std::string& shared);
    // Incremental download: hands both texts to the callback, if any;
    // nothing is stored.
    void UpdateFavoritesData(const std::string& mine, const std::string& shared);

    void GetMyFavoritesData(std::string& out) const;
    void GetShareFavoritesData(std::string& out) const;
    bool IsFavoriteDownloadSuccess() const;

    // An empty function clears the callback.
    void SetFavoritesUpdateCallback(UpdateCallback callback);

    // Forgets the texts, the flag and the callback.
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CFavoritesMgr>;
    CFavoritesMgr();
    virtual ~CFavoritesMgr();

    void StoreTexts(const std::string& mine, const std::string& shared);

    std::shared_ptr<CFavoritesManagerData> m_data;
};

}  // namespace Inventory
