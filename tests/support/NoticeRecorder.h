#pragma once
// The recorders of what the library tells other plug-ins: the notices an
// observer receives and the resource-update records a registered plug-in
// receives, each kept in a CEventJournal (thread-safe, ordered, waitable).
//
// A notice observer is a one-line adapter over CNoticeRecorder:
//
//   class CDeviceNotices : public InventoryTest::CNoticeRecorder<Inventory::CAbstractDeviceObserver> {
//       void UpdateDeviceState(const Param& param) override { Add(param); }
//   };
//
// Records go to a sink of the test's choosing (CRecordRecorder, several of
// them held by CRecordListeners) or into a journal of their own
// (CResourceRecords).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "support/EventJournal.h"
#include "support/NotifyLoop.h"

namespace InventoryTest {

using ResourceRecord = ResourceData::IResourceObserver::Param;

// An observer of `Observer`'s kind whose notices are journalled by the
// derived adapter's override calling Add.
template <class Observer, class Notice = typename Observer::Param>
class CNoticeRecorder : public Observer, public CEventJournal<Notice> {
public:
    std::vector<Notice> All() const { return this->Events(); }
    // The state of each notice (for notices that carry one), once every
    // notice queued so far has been delivered.
    std::vector<int> States() const {
        std::vector<int> states;
        for (const Notice& notice : this->Settled()) {
            states.push_back(static_cast<int>(notice->GetVal_enumState()));
        }
        return states;
    }
};

// Observers a test attached to the objects it watches, detached again (the
// last first) by DetachAll or the destructor; each lives as long as it is
// attached.
class CAttachedObservers {
public:
    ~CAttachedObservers() { DetachAll(); }

    template <class Subject, class Observer>
    Observer& Attach(const Subject& subject, std::shared_ptr<Observer> observer) {
        subject->AddObserver(observer.get());
        m_detach.push_back([subject, observer] { subject->RemoveObserver(observer.get()); });
        return *observer;
    }
    void DetachAll() {
        while (!m_detach.empty()) {
            m_detach.back()();
            m_detach.pop_back();
        }
    }

private:
    std::vector<std::function<void()>> m_detach;
};

// The text that registers (or unregisters) a plug-in for the records of
// resource `id` ("-1": the registry's own) of `type`.
inline std::string RegistrationText(int type, const std::string& id, bool registering = true) {
    return std::string(R"({"ResourceType":)") + std::to_string(type) + R"(,"ID":")" + id + R"(","IsRegister":)" +
           (registering ? "true" : "false") + "}";
}

// When a record is handed on.
enum class RecordOrder {
    // After every notice queued before the record was sent has been
    // delivered: a journal shared with notice observers then holds notices
    // and records in the order they were queued and sent.
    kAfterQueuedNotices,
    // At once, on the sender's thread.
    kAsSent,
};

// A plug-in registered for resource-update records that hands each one to
// its sink.
class CRecordRecorder : public ResourceData::IResourceObserver {
public:
    using Sink = std::function<void(const Param&)>;

    explicit CRecordRecorder(Sink sink, RecordOrder order = RecordOrder::kAfterQueuedNotices,
                             std::string name = "test recorder")
        : m_sink(std::move(sink)), m_order(order), m_name(std::move(name)) {}

    void UpdateResourceInfos(const Param& param) override {
        if (m_order == RecordOrder::kAfterQueuedNotices) {
            EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        }
        m_sink(param);
    }
    std::string GetObjectName() override { return m_name; }

private:
    const Sink m_sink;
    const RecordOrder m_order;
    const std::string m_name;
};

// Record recorders registered for a test's resources. They stay registered
// until the registry is emptied (the fixtures' reset does it), so they live
// as long as the holder.
class CRecordListeners {
public:
    void Listen(int type, const std::string& id, CRecordRecorder::Sink sink,
                RecordOrder order = RecordOrder::kAfterQueuedNotices) {
        m_recorders.push_back(std::make_unique<CRecordRecorder>(std::move(sink), order));
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(m_recorders.back().get(),
                                                                             RegistrationText(type, id));
    }

private:
    std::vector<std::unique_ptr<CRecordRecorder>> m_recorders;
};

// The records of one resource, in arrival order, from construction (which
// registers) to destruction (which unregisters). `keep` chooses the records
// journalled (every one by default).
class CResourceRecords : public CEventJournal<ResourceRecord> {
public:
    using Keep = std::function<bool(const ResourceRecord&)>;

    CResourceRecords(int type, const std::string& id, Keep keep = {}, std::string name = "test recorder")
        : m_type(type),
          m_id(id),
          m_recorder([this, keep = std::move(keep)](const ResourceRecord& record) {
                         if (!keep || keep(record)) {
                             Add(record);
                         }
                     },
                     RecordOrder::kAsSent, std::move(name)) {
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(&m_recorder, RegistrationText(m_type, m_id));
    }
    ~CResourceRecords() {
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(&m_recorder,
                                                                             RegistrationText(m_type, m_id, false));
    }
    CResourceRecords(const CResourceRecords&) = delete;
    CResourceRecords& operator=(const CResourceRecords&) = delete;

    std::vector<ResourceRecord> Records() const { return Events(); }

private:
    const int m_type;
    const std::string m_id;
    CRecordRecorder m_recorder;
};

// The area-update messages the library sends to the plug-ins registered for
// the site registry's own records: its "other change" records (those `keep`
// accepts, every one by default), from construction to destruction.
class CAreaUpdateMessages : public CResourceRecords {
public:
    explicit CAreaUpdateMessages(Keep keep = {}, std::string name = "test recorder")
        : CResourceRecords(
              comm_method::RESOURCE_WORKSTATION, "-1",
              [keep = std::move(keep)](const ResourceRecord& record) {
                  return record.enum_state == ResourceData::IResourceObserver::OTHER_CHANGE && (!keep || keep(record));
              },
              std::move(name)) {}

    std::vector<std::string> Texts() const {
        return Select([](const ResourceRecord&) { return true; },
                      [](const ResourceRecord& record) { return record.other_change_info; });
    }
    // The "SourceType" of each message, in the order sent.
    std::vector<std::string> SourceTypes() const;
};

}  // namespace InventoryTest
