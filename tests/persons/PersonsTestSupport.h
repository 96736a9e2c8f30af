#pragma once
// Shared pieces of the person tests: the visible test cipher for the scope
// of a test, person answers built from a few values, and an observer of the
// personnel-pool manager whose notices a test can wait for.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Keystone/PrivateEncrypt.h"
#include "support/ScopedVisibleCipher.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "WrenBase/Error.h"
#include "support/FakeTransport.h"
#include "support/RequestBody.h"

namespace PersonsTest {

using Inventory::ID;

inline constexpr const char* kPersonsPath = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons";
inline constexpr const char* kPersonCodePath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/PersonCode";
inline constexpr const char* kIntelligentCodePath = "/OPCAL/Hornbeam/AI/V1/FaceMatchGroup/PersonCode";
inline constexpr const char* kCustomFieldsPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/CustomFields";
inline constexpr const char* kVisitorsPath = "/OPCAL/Hornbeam/VisitorPlugin/V1/Visitors";
inline constexpr const char* kError = "ClientInventoryError";
inline constexpr const char* kInfo = "ClientInventoryInfo";

inline std::string PersonPath(ID id) { return std::string(kPersonsPath) + "/" + std::to_string(id); }

using InventoryTest::ScopedVisibleCipher;

inline std::string Enc(const std::string& plain, ID site = 0) {
    return Keystone::PrivateEncrypt::FakeCipherText(plain, site);
}

// One person object of an answer: its id, full name (enciphered for `site`)
// and `extra` members (a JSON text of members, without braces).
inline std::string PersonJson(ID id, const std::string& name, ID site = 0, const std::string& extra = "") {
    return R"({"ID":)" + std::to_string(id) + R"(,"BaseInfo":{"FullName":")" + Enc(name, site) +
           R"(","PersonCode":"P)" + std::to_string(id) + R"("})" + (extra.empty() ? "" : "," + extra) + "}";
}

// The Data of a list answer with these persons and "TotalNum" `total`.
inline std::string PersonListData(const std::vector<std::string>& persons, std::int64_t total) {
    std::string items;
    for (const std::string& person : persons) {
        items += (items.empty() ? "" : ",") + person;
    }
    return R"({"PersonList":{"TotalNum":)" + std::to_string(total) + R"(,"Person":[)" + items + "]}}";
}

inline InventoryTest::FakeAnswer PersonListAnswer(const std::vector<std::string>& persons, std::int64_t total) {
    return InventoryTest::FakeAnswer::Ok(PersonListData(persons, total));
}

inline InventoryTest::FakeAnswer SinglePersonAnswer(const std::string& person) {
    return InventoryTest::FakeAnswer::Ok(R"({"Person":)" + person + "}");
}

// An integer or text of a request body, by slash path.
using InventoryTest::BodyInt;
using InventoryTest::BodyText;

// (sub-system, main, sub) of an error value.
inline std::tuple<int, int, int> Numbers(const Wren::Base::Error::ErrorCode& error) {
    return {error.GetSubSystemErrorCode(), error.GetMainError(), error.GetSubError()};
}

// What one notice of the personnel-pool manager said.
struct NoticeStruct {
    int state = 0;
    std::tuple<int, int, int> error;
    std::string person_code;
    ID person_id = Inventory::INVALID_ID;
    bool upload_all_success = false;
};

// Registers itself with the manager for its lifetime and records every
// notice, in order.
class CPoolNoticeJournal : public Inventory::CPersonnelPoolManagerObserver {
public:
    CPoolNoticeJournal() { Inventory::CPersonnelPoolManager::Instance().AddObserver(this); }
    ~CPoolNoticeJournal() { Inventory::CPersonnelPoolManager::Instance().RemoveObserver(this); }

    void UpdatePersonnelPoolManagerState(const Param& param) override {
        NoticeStruct notice;
        notice.state = param->GetVal_enum_state_();
        notice.error = Numbers(param->GetVal_error_code_());
        notice.person_code = param->GetVal_person_code_();
        notice.person_id = param->GetVal_person_id_();
        notice.upload_all_success = param->GetVal_upload_all_success_();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_notices.push_back(notice);
        }
        m_changed.notify_all();
    }

    // True once at least `count` notices arrived, within a bounded wait.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_notices.size() >= count; });
    }
    std::vector<NoticeStruct> Notices() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    std::vector<int> States() const {
        std::vector<int> states;
        for (const NoticeStruct& notice : Notices()) {
            states.push_back(notice.state);
        }
        return states;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<NoticeStruct> m_notices;
};

}  // namespace PersonsTest
