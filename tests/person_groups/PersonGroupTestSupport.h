#pragma once
// Shared pieces of the person-group, visitor and upload tests: the visible
// field cipher, reads of request bodies, and observers of the two person
// managers whose notices a test can wait for.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Keystone/PrivateEncrypt.h"
#include "support/ScopedVisibleCipher.h"
#include "Resource/Entity/Person/PersonGroupManager.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/NotifyLoop.h"

namespace PersonGroupTest {

using InventoryTest::ScopedVisibleCipher;

inline std::string Ciphered(const std::string& text, unsigned int site = 0) {
    return Keystone::PrivateEncrypt::FakeCipherText(text, site);
}

// A text or an integer of a JSON body by slash path ("<missing>", -99).
inline std::string BodyText(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_string(path, "<missing>");
}
inline long long BodyInt(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_int64(path, -99);
}

// Records the notices of one manager, in arrival order, and lets a test
// wait for them with a bounded wait.
template <class Observer, class Record>
class CNoticeJournal : public Observer {
public:
    std::vector<Record> Notices() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, bound, [&] { return m_notices.size() >= count; });
    }

protected:
    void Add(const Record& record) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_notices.push_back(record);
        }
        m_arrived.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Record> m_notices;
};

class CGroupManagerJournal
    : public CNoticeJournal<Inventory::CPersonGroupManagerObserver, Inventory::PersonGroupManagerObserverParam> {
public:
    void UpdatePersonGroupManagerState(const Param& param) override { Add(*param->GetDataPtr()); }
    std::vector<int> StateNumbers() const {
        std::vector<int> out;
        for (const auto& n : Notices()) {
            out.push_back(n.enum_state_);
        }
        return out;
    }
};

class CPoolManagerJournal
    : public CNoticeJournal<Inventory::CPersonnelPoolManagerObserver, Inventory::PersonnelPoolManagerObserverParam> {
public:
    void UpdatePersonnelPoolManagerState(const Param& param) override { Add(*param->GetDataPtr()); }
    std::vector<int> StateNumbers() const {
        std::vector<int> out;
        for (const auto& n : Notices()) {
            out.push_back(n.enum_state_);
        }
        return out;
    }
};

// Registers a journal with a manager for the scope, and waits at the end
// for the manager's worker, so that no search outlives the test.
template <class Manager, class Journal>
class CScopedJournal {
public:
    explicit CScopedJournal(Manager& manager) : m_manager(manager) { m_manager.AddObserver(&m_journal); }
    ~CScopedJournal() {
        m_manager.UninitManager();
        TestSupport::FlushNotifyLoop();
        m_manager.RemoveObserver(&m_journal);
    }
    Journal& operator*() { return m_journal; }
    Journal* operator->() { return &m_journal; }

private:
    Manager& m_manager;
    Journal m_journal;
};

using GroupJournal = CScopedJournal<Inventory::CPersonGroupManager, CGroupManagerJournal>;
using PoolJournal = CScopedJournal<Inventory::CPersonnelPoolManager, CPoolManagerJournal>;

}  // namespace PersonGroupTest
