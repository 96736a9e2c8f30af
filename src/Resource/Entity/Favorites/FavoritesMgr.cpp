#include "Resource/Entity/Favorites/FavoritesMgr.h"

#include <utility>

#include <boost/thread/locks.hpp>

namespace Inventory {

CFavoritesMgr::CFavoritesMgr() : m_data(std::make_shared<CFavoritesManagerData>()) {}

CFavoritesMgr::~CFavoritesMgr() = default;

void CFavoritesMgr::AddFavoritesData(const std::string& mine, const std::string& shared) {
    m_data->favorites_downloaded.store(true);
    StoreTexts(mine, shared);
}

void CFavoritesMgr::UpdateFavoritesData(const std::string& mine, const std::string& shared) {
    UpdateCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_data->callback_mutex);
        callback = m_data->favorites_callback;
    }
    if (callback) {
        callback(mine, shared);
    }
}

void CFavoritesMgr::GetMyFavoritesData(std::string& out) const {
    boost::shared_lock<boost::shared_mutex> lock(m_data->favorites_mutex);
    out = m_data->my_favorites;
}

void CFavoritesMgr::GetShareFavoritesData(std::string& out) const {
    boost::shared_lock<boost::shared_mutex> lock(m_data->favorites_mutex);
    out = m_data->share_favorites;
}

bool CFavoritesMgr::IsFavoriteDownloadSuccess() const { return m_data->favorites_downloaded.load(); }

void CFavoritesMgr::SetFavoritesUpdateCallback(UpdateCallback callback) {
    std::lock_guard<std::mutex> lock(m_data->callback_mutex);
    m_data->favorites_callback = std::move(callback);
}

void CFavoritesMgr::UninitManager() {
    m_data->favorites_downloaded.store(false);
    StoreTexts(std::string(), std::string());
    SetFavoritesUpdateCallback({});
}

void CFavoritesMgr::StoreTexts(const std::string& mine, const std::string& shared) {
    boost::unique_lock<boost::shared_mutex> lock(m_data->favorites_mutex);
    m_data->my_favorites = mine;
    m_data->share_favorites = shared;
}

}  // namespace Inventory
