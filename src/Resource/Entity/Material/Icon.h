#pragma once
// Icons: the image materials the integration service keeps for resource
// types, one per type name (the material types of external-platform
// elements). A CIcon announces changes of its image file to its observers.
//
// The download thread replaces an icon's description (through the material
// manager) while other plug-ins read it, so the description is an immutable
// record swapped under a short lock: a reader sees one whole description.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/MemoryPool.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

struct IconStruct {
    ID id = INVALID_ID;      // also the entity id of its CIcon
    std::string type_name;   // the material manager's key
    bool is_custom = false;  // false: one of the platform's default icons
    std::string file_path;   // path of the image file
};

struct IconObserverStates {
    enum State : std::int32_t {
        ICON_FILE_PATH_CHANGED = 0,
    };
};

struct IconObserverParam : IconObserverStates {
    std::string icon_type_name_;
    State enum_state_ = ICON_FILE_PATH_CHANGED;
    std::string str_file_path_;

    IconObserverParam() = default;
    IconObserverParam(std::string typeName, State state, std::string filePath)
        : icon_type_name_(std::move(typeName)), enum_state_(state), str_file_path_(std::move(filePath)) {}
};

class CIconObserverParam : public CWrapperRecord<IconObserverParam>, public IconObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(icon_type_name_)
    INVENTORY_RECORD_FIELD(enum_state_)
    INVENTORY_RECORD_FIELD(str_file_path_)
};

// Implemented by the other plug-ins; called on the notification loop.
class CIconObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CIconObserverParam>;
    virtual void UpdateIconState(const Param& param) = 0;

protected:
    ~CIconObserver() = default;
};

class CIcon : public Keystone::CEntity, public Wren::Base::CObserverableWrap<CIcon, CIconObserver> {
    WREN_BASE_POOLED_ALLOCATION(CIcon);

public:
    using Ref = Wren::Base::CScopedRefptr<CIcon>;

    explicit CIcon(const IconStruct& description);

    ID GetIconID() const;
    std::string GetIconTypeName() const;
    std::string GetIconFilePath() const;
    // True for a platform default icon (not a custom one).
    bool IsIconDefault() const;
    // A copy of the whole description.
    IconStruct GetBasicInfor() const;

    // Stores a new file path and announces it; the current path changes
    // nothing. Always true.
    bool SetIconFilePath(const std::string& path);
    // Replaces the whole description (the entity id stays), announcing a
    // changed file path first. Always true.
    bool SetBasicInfor(const IconStruct& description);

    void NotifyObserversEIT(const CIconObserver::Param& param);

protected:
    ~CIcon() override;

private:
    std::shared_ptr<const IconStruct> Info() const;
    void QueueFilePathNotice(const std::string& typeName, const std::string& path);

    mutable std::mutex m_mutex;  // guards the pointer, not the record
    std::shared_ptr<const IconStruct> m_info;
};

}  // namespace Inventory
