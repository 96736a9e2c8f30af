#include "Resource/ViewGroupManager.h"

#include <algorithm>
#include <utility>

#include <boost/thread/locks.hpp>

namespace Inventory {

namespace {

void StoreText(std::string& target, boost::shared_mutex& mutex, const std::string& text) {
    boost::unique_lock<boost::shared_mutex> lock(mutex);
    target = text;
}

void CopyText(const std::string& source, boost::shared_mutex& mutex, std::string& out) {
    boost::shared_lock<boost::shared_mutex> lock(mutex);
    out = source;
}

}  // namespace

CViewGroupManager::CViewGroupManager() : m_data(std::make_shared<ViewGroupManagerData>()) {}

CViewGroupManager::~CViewGroupManager() = default;

void CViewGroupManager::AddViewsData(const std::string& text) {
    m_data->views_downloaded.store(true);
    StoreText(m_data->views, m_data->views_mutex, text);
}

void CViewGroupManager::AddViewGroupsData(const std::string& text) {
    StoreText(m_data->view_groups, m_data->view_groups_mutex, text);
}

void CViewGroupManager::UpdateViewsData(const std::string& text) {
    CallUpdateCallback(&ViewGroupManagerData::views_callback, text);
}

void CViewGroupManager::UpdateViewGroupsData(const std::string& text) {
    CallUpdateCallback(&ViewGroupManagerData::view_groups_callback, text);
}

void CViewGroupManager::GetViewsData(std::string& out) const { CopyText(m_data->views, m_data->views_mutex, out); }

void CViewGroupManager::GetViewGroupsData(std::string& out) const {
    CopyText(m_data->view_groups, m_data->view_groups_mutex, out);
}

bool CViewGroupManager::IsViewDownloadSuccess() const { return m_data->views_downloaded.load(); }

void CViewGroupManager::SetViewsUpdateCallback(UpdateCallback callback) {
    std::lock_guard<std::mutex> lock(m_data->callback_mutex);
    m_data->views_callback = std::move(callback);
}

void CViewGroupManager::SetViewGroupsUpdateCallback(UpdateCallback callback) {
    std::lock_guard<std::mutex> lock(m_data->callback_mutex);
    m_data->view_groups_callback = std::move(callback);
}

void CViewGroupManager::SetResourceChangedViews(const ChangedViewsMap& changed) {
    std::lock_guard<std::mutex> lock(m_data->callback_mutex);
    m_data->changed_views = changed;
}

void CViewGroupManager::GetResourceChangedViews(ChangedViewsMap& out) {
    std::lock_guard<std::mutex> lock(m_data->callback_mutex);
    out = m_data->changed_views;
    m_data->changed_views.clear();
}

void CViewGroupManager::AddResourceChangedViews(const ChangedViewsMap& changed) {
    std::lock_guard<std::mutex> lock(m_data->callback_mutex);
    for (const auto& [type, ids] : changed) {
        std::vector<unsigned int>& held = m_data->changed_views[type];
        for (const unsigned int id : ids) {
            if (std::find(held.begin(), held.end(), id) == held.end()) {
                held.push_back(id);
            }
        }
    }
}

void CViewGroupManager::UninitManager() {
    m_data->views_downloaded.store(false);
    {
        std::lock_guard<std::mutex> lock(m_data->callback_mutex);
        m_data->changed_views.clear();
    }
    StoreText(m_data->views, m_data->views_mutex, std::string());
    StoreText(m_data->view_groups, m_data->view_groups_mutex, std::string());
}

void CViewGroupManager::CallUpdateCallback(UpdateCallback ViewGroupManagerData::*slot, const std::string& text) {
    UpdateCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_data->callback_mutex);
        callback = (*m_data).*slot;
    }
    if (callback) {
        callback(text);
    }
}

}  // namespace Inventory
