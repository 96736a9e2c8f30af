#pragma once
// CAddressedServer<Kind, Observer, Record, States>: what the servers reached
// by one name, address and port share (stream-media and audit servers),
// written once.
//
// The entity holds its Record behind one mutex: every getter and setter takes
// it for its own duration, so the download worker may modify a server while
// other plug-ins read it. Notices are only queued under the mutex; observers
// are called later, on the notification loop.
//
// A kind describes itself with three members and calls RevokeNotices() first
// in its destructor (no notice may reach a kind being destroyed):
//
//   class CAuditSystemServer
//       : public CAddressedServer<CAuditSystemServer, CAuditSystemServerObserver,
//                                 AuditSystemServerStruct, AuditSystemServerObserverStates> {
//   public:
//       // The notice states of a changed network state and of a changed
//       // name, address or port.
//       static constexpr ServerNoticeStates<State> kNotices{AUDIT_SERVER_ONLINE, AUDIT_SERVER_OFFLINE,
//                                                           AUDIT_SERVER_BASIC_INFO_CHANGED};
//       // The record's network-state flag.
//       static constexpr bool AuditSystemServerStruct::*kNetStateField = &AuditSystemServerStruct::online;
//       // The observers' notification operation.
//       static constexpr auto kObserverMethod = &CAuditSystemServerObserver::UpdateAuditSystemServerState;
//       ...
//   };
//
// Record has `workstation_id`, `guid`, `name`, `address` and `port` (the
// entity uses the port's low 16 bits). Observer::Param is a shared pointer to
// the kind's notice wrapper, whose record is built from (workstation, id,
// state).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Physical/Servers/ServerErrors.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "krt/Mutex.h"

namespace Inventory {

template <typename State>
struct ServerNoticeStates {
    State online;
    State offline;
    State basic_info_changed;  // name, address or port
};

template <typename Kind, typename Observer, typename Record, typename States>
class CAddressedServer : public Keystone::CEntity,
                         public Wren::Base::CObserverableWrap<Kind, Observer>,
                         public States,
                         private Wren::Base::CNonThreadSafe {
public:
    using Ref = Wren::Base::CScopedRefptr<Kind>;
    using State = typename States::State;

    // Sends the online or offline state when the value changes on a live
    // entity.
    void SetNetState(bool online) {
        std::lock_guard<KRT_Mutex> lock(m_mutex);
        SetNetStateLocked(online);
    }

    ID GetWorkStationID() const { return Read(&Record::workstation_id); }
    std::string GetGuid() const { return Read(&Record::guid); }
    std::string GetName() const { return Read(&Record::name); }
    std::string GetAddress() const { return Read(&Record::address); }
    std::uint16_t GetPort() const { return static_cast<std::uint16_t>(Read(&Record::port)); }
    bool GetNetState() const { return Read(Kind::kNetStateField); }

    void NotifyObserversEIT(const typename Observer::Param& param) { this->Notify(Kind::kObserverMethod, param); }

protected:
    CAddressedServer(ID id, std::shared_ptr<Record> record) : Keystone::CEntity(id), m_record(std::move(record)) {}
    ~CAddressedServer() override = default;

    // The fields every such server is built from, before the entity is shared.
    template <typename Port>
    void SetIdentity(ID workstation, ID id, const std::string& guid, const std::string& name,
                     const std::string& address, Port port) {
        m_record->workstation_id = workstation;
        m_record->id = id;
        m_record->guid = guid;
        m_record->name = name;
        m_record->address = address;
        m_record->port = port;
    }

    // A field of the record (or of a record it derives from), under the mutex.
    template <typename Field, typename Owner>
    Field Read(Field Owner::*field) const {
        std::lock_guard<KRT_Mutex> lock(m_mutex);
        return (*m_record).*field;
    }

    // With the mutex held. False, with the last error (2, 20, 3) and nothing
    // changed, for an empty address or port 0; otherwise stores what differs,
    // queues the basic-info notice when anything did, and gives true.
    bool TakeBasicInfoLocked(const std::string& name, const std::string& address, std::uint16_t port) {
        if (address.empty() || port == 0) {
            Wren::Base::Error::SetLastError(details::MissingAddressError());
            return false;
        }
        auto heldPort = static_cast<std::uint16_t>(m_record->port);
        if (details::TakeBasicInfo(m_record->name, m_record->address, heldPort, name, address, port)) {
            m_record->port = heldPort;
            QueueNoticeLocked(Kind::kNotices.basic_info_changed);
        }
        return true;
    }

    // With the mutex held.
    void SetNetStateLocked(bool online) {
        bool& held = (*m_record).*Kind::kNetStateField;
        if (!IsAlive() || held == online) {
            return;
        }
        held = online;
        QueueNoticeLocked(online ? Kind::kNotices.online : Kind::kNotices.offline);
    }

    // With the mutex held.
    void QueueNoticeLocked(State state) {
        using Notice = typename Observer::Param::element_type;
        this->AddToNotifyQueue(
            std::make_shared<Notice>(typename Notice::RecordType(m_record->workstation_id, GetID(), state)));
    }

    KRT_Mutex& Mutex() const { return m_mutex; }
    Record& Held() { return *m_record; }
    const Record& Held() const { return *m_record; }

private:
    mutable KRT_Mutex m_mutex;
    const std::shared_ptr<Record> m_record;
};

}  // namespace Inventory
