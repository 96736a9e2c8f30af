#pragma once
// CPersonGroup: a person group as the other plug-ins hold and observe it.
// Nothing inside the library creates one; the plug-ins make them from the
// group records of a search and announce renames through ModifyInfor.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Person/PersonGroupStruct.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

struct PersonGroupObserverStates {
    enum State : std::int32_t {
        PERSON_GROUP_NAME_CHANGED = 0,
    };
};

struct PersonGroupObserverParam : PersonGroupObserverStates {
    ID id = 0;  // the group's entity id
    State enumState = PERSON_GROUP_NAME_CHANGED;
    std::string strName;  // the new name
    ID person_id = 0;     // not set by any sender
};

class CPersonGroupObserverParam : public CWrapperRecord<PersonGroupObserverParam>, public PersonGroupObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_FIELD(person_id)
};

// Implemented by the other plug-ins; called on the notification loop.
class CPersonGroupObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CPersonGroupObserverParam>;
    virtual void UpdatePersonGroupState(const Param& param) = 0;

protected:
    ~CPersonGroupObserver() = default;
};

struct PersonGroupData {
    std::string group_name;
};

class CPersonGroup : public Keystone::CEntity,
                     public Wren::Base::CObserverableWrap<CPersonGroup, CPersonGroupObserver> {
public:
    using Ref = Wren::Base::CScopedRefptr<CPersonGroup>;

    // The entity id is infor.id, and the group starts with infor.name, so
    // GetName gives the group's name at once and a first ModifyInfor with
    // the same name announces nothing.
    explicit CPersonGroup(const PersonGroupInfor& infor);

    std::string GetName() const;
    // Takes infor.name (no other field) and announces it when it differs
    // from the held name; the same name changes nothing.
    void ModifyInfor(const PersonGroupInfor& infor);

    void NotifyObserversEIT(const CPersonGroupObserver::Param& param);

protected:
    ~CPersonGroup() override;

private:
    // Guards the data, so that a plug-in may read the name while another
    // thread renames the group.
    mutable std::mutex m_mutex;
    std::shared_ptr<PersonGroupData> m_data;
};

}  // namespace Inventory
