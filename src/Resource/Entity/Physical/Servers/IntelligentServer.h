#pragma once
// CIntelligentServer: an intelligent (analytics) server: its kind, its
// device login, an online flag that the live-status task sets, and the
// GUIDs of the face-match libraries it holds per face-match group and of its
// stranger library. Observers hear of a changed name or kind (state 1), on
// the notification loop.
//
// Threads: one reader-writer lock guards the description, the library map
// and the stranger GUID (shared for reads, exclusive for changes).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Physical/Servers/IntelligentServerStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

struct IntelligentServerObserverStates {
    enum State : std::int32_t {
        INTELLIGENT_SERVER_BASIC_INFO_CHANGED = 1,  // name, type or sub type
    };
};

struct IntelligentServerObserverParam : IntelligentServerObserverStates {
    ID workstation_id = INVALID_ID;
    ID server_id = INVALID_ID;
    State state{};
    std::string str_name;
    LoginParam login_param;
    Wren::Base::Error::ErrorCode error_code_;

    IntelligentServerObserverParam() = default;
    IntelligentServerObserverParam(ID workstation, ID id, State noticeState, std::string name,
                                   const LoginParam& login)
        : workstation_id(workstation), server_id(id), state(noticeState), str_name(std::move(name)), login_param(login) {}
};

class CIntelligentServerObserverParam : public CWrapperRecord<IntelligentServerObserverParam>,
                                        public IntelligentServerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(server_id)
    INVENTORY_RECORD_FIELD(state)
    INVENTORY_RECORD_FIELD(str_name)
    INVENTORY_RECORD_WRAPPED_FIELD(CLoginParam, login_param)
    INVENTORY_RECORD_FIELD(error_code_)
};

// Implemented by the other plug-ins; called on the notification loop.
class CIntelligentServerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CIntelligentServerObserverParam>;
    virtual void UpdateIntelligentServerState(const Param& param) = 0;

protected:
    ~CIntelligentServerObserver() = default;
};

// The entity's state.
struct IntelligentServerData {
    IntelligentServerStruct server;
    boost::shared_mutex mutex;
    std::map<ID, std::string> face_match_libraries;  // by face-match group id
    std::string stranger_library;
};

class CIntelligentServer : public Keystone::CEntity,
                           public Wren::Base::CObserverableWrap<CIntelligentServer, CIntelligentServerObserver>,
                           public IntelligentServerObserverStates,
                           private Wren::Base::CNonThreadSafe {
public:
    using Ref = Wren::Base::CScopedRefptr<CIntelligentServer>;

    explicit CIntelligentServer(const IntelligentServerStruct& description);

    // Replaces the whole description (online flag and login included); sends
    // state 1 when the name, type or sub type changed. True.
    bool ModifyBasicInfo(const IntelligentServerStruct& description);

    std::string GetGroupFaceMatchLibGUID(ID groupId) const;  // empty when none is recorded
    void SetGroupFaceMatchLibGUID(ID groupId, const std::string& guid);
    std::string GetStrangerLibGUID() const;
    void SetGroupStrangerLibGUID(const std::string& guid);

    // No notice.
    void SetOnlineStatus(bool online);
    bool IsOnline() const;
    // A new record holding a copy of the login parameters.
    std::shared_ptr<CLoginParam> GetLoginParam() const;

    ID GetWorkStationID() const;
    std::int64_t GetUserID() const;
    std::string GetGuid() const;
    std::string GetName() const;
    IntelligentServerType GetServerType() const;
    IntelligentServerSubType GetServerSubType() const;

    void NotifyObserversEIT(const CIntelligentServerObserver::Param& param);

protected:
    ~CIntelligentServer() override;

private:
    template <typename Field>
    Field Read(Field IntelligentServerStruct::*field) const;

    const std::shared_ptr<IntelligentServerData> m_data;
};

}  // namespace Inventory
