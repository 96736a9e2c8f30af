#include "Resource/Entity/Material/Icon.h"

namespace Inventory {

CIcon::CIcon(const IconStruct& description)
    : Keystone::CEntity(description.id), m_info(std::make_shared<const IconStruct>(description)) {}

CIcon::~CIcon() { RevokeNotices(); }

std::shared_ptr<const IconStruct> CIcon::Info() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_info;
}

ID CIcon::GetIconID() const { return Info()->id; }

std::string CIcon::GetIconTypeName() const { return Info()->type_name; }

std::string CIcon::GetIconFilePath() const { return Info()->file_path; }

bool CIcon::IsIconDefault() const { return !Info()->is_custom; }

IconStruct CIcon::GetBasicInfor() const { return *Info(); }

void CIcon::QueueFilePathNotice(const std::string& typeName, const std::string& path) {
    AddToNotifyQueue(std::make_shared<CIconObserverParam>(
        IconObserverParam(typeName, IconObserverStates::ICON_FILE_PATH_CHANGED, path)));
}

bool CIcon::SetIconFilePath(const std::string& path) {
    std::shared_ptr<const IconStruct> old;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_info->file_path == path) {
        return true;
    }
    auto changed = std::make_shared<IconStruct>(*m_info);
    changed->file_path = path;
    old = std::exchange(m_info, std::move(changed));
    // Queued under the lock, so that notices keep the order of the changes.
    QueueFilePathNotice(old->type_name, path);
    return true;
}

bool CIcon::SetBasicInfor(const IconStruct& description) {
    auto replacement = std::make_shared<const IconStruct>(description);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_info->file_path != description.file_path) {
        QueueFilePathNotice(m_info->type_name, description.file_path);
    }
    m_info.swap(replacement);
    return true;
}

void CIcon::NotifyObserversEIT(const CIconObserver::Param& param) { Notify(&CIconObserver::UpdateIconState, param); }

}  // namespace Inventory
