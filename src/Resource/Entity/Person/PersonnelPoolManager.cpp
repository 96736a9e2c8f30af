#include "Resource/Entity/Person/PersonnelPoolManager.h"

#include <utility>

#include "Download/WebServiceComm/CmsPersonList.h"
#include "Keystone/ThreadPoolForSlowTask.h"
#include "Resource/Entity/Person/PersonnelPoolManagerData.h"
#include "WrenBase/Task.h"

namespace Inventory {

namespace details {
namespace {

using ReadLock = PersonnelPoolManagerData::ReadLock;
using WriteLock = PersonnelPoolManagerData::WriteLock;

// A version-2 query by id, run on the slow-task pool.
class QueryPersonByIdTask : public Wren::Base::CTask {
public:
    using Callback = std::function<void(std::uint32_t, std::uint32_t, bool)>;

    QueryPersonByIdTask(std::uint32_t personId, std::uint32_t siteId, bool isVisitor, Callback callback)
        : person_id(personId), site_id(siteId), is_visitor(isVisitor), callback(std::move(callback)) {}

    void Exec() override { callback(person_id, site_id, is_visitor); }

private:
    std::uint32_t person_id;
    std::uint32_t site_id;
    bool is_visitor;
    Callback callback;
};

bool RequestById(CmsGetPersons& result, std::uint32_t personId, std::uint32_t siteId, bool isVisitor) {
    if (isVisitor) {
        return CmsGetPersons::GetVisitorByID(result, personId, siteId);
    }
    return CmsGetPersons::GetPersonByID(result, personId, siteId, CPersonnelPoolManager::kQueryAdditionalInfoTypes);
}

// The cached person, or null; creates no entry.
const PersonInfor* FindCached(const PersonnelPoolManagerData::PersonCache& cache, std::uint32_t siteId,
                              std::uint32_t personId) {
    const auto site = cache.find(siteId);
    if (site == cache.end()) {
        return nullptr;
    }
    const auto person = site->second.find(personId);
    return person == site->second.end() ? nullptr : &person->second;
}

}  // namespace
}  // namespace details

using details::ReadLock;
using details::WriteLock;

CPersonnelPoolManager::CPersonnelPoolManager() : m_data(std::make_shared<PersonnelPoolManagerData>()) {}

CPersonnelPoolManager::~CPersonnelPoolManager() {
    WaitForPendingNotices();
    RevokeNotices();
}

void CPersonnelPoolManager::InitManager() {}

void CPersonnelPoolManager::UninitManager() {
    {
        WriteLock lock(m_data->search_result_lock);
        m_data->search_result.clear();
    }
    {
        WriteLock lock(m_data->person_cache_lock);
        m_data->person_cache.clear();
    }
    m_data->worker_thread.Join();
}

void CPersonnelPoolManager::ClearPersonInfo() {
    WriteLock lock(m_data->person_cache_lock);
    m_data->person_cache.clear();
}

bool CPersonnelPoolManager::StartOperation(std::function<void()> operation) {
    return m_data->worker_thread.Start(std::move(operation));
}

void CPersonnelPoolManager::SendNotice(const PersonnelPoolManagerObserverParam& notice) {
    AddToNotifyQueue(std::make_shared<CPersonnelPoolManagerObserverParam>(notice));
}

void CPersonnelPoolManager::SendNotice(PersonnelPoolManagerStates::State state) {
    SendNotice(PersonnelPoolManagerObserverParam(state, std::string()));
}

void CPersonnelPoolManager::SendNotice(PersonnelPoolManagerStates::State state,
                                       const Wren::Base::Error::ErrorCode& error) {
    SendNotice(PersonnelPoolManagerObserverParam(state, error));
}

void CPersonnelPoolManager::NotifyObserversEIT(const CPersonnelPoolManagerObserver::Param& param) {
    Notify(&CPersonnelPoolManagerObserver::UpdatePersonnelPoolManagerState, param);
}

void CPersonnelPoolManager::CachePersons(std::uint32_t site_id, const std::vector<PersonInfor>& persons) {
    WriteLock lock(m_data->person_cache_lock);
    auto& site = m_data->person_cache[site_id];
    for (const PersonInfor& person : persons) {
        site[person.person_id] = person;
    }
}

// --- Search -----------------------------------------------------------------

bool CPersonnelPoolManager::SearchPersonsInfor(const std::shared_ptr<CPersonnelPoolParam>& param) {
    // The worker reads its own copy, so a caller that goes on changing its
    // criteria never races the search.
    auto criteria = param ? std::make_shared<CPersonnelPoolParam>(*param->GetDataPtr())
                          : std::make_shared<CPersonnelPoolParam>();
    return StartOperation([this, criteria] { SearchingEIT(criteria); });
}

bool CPersonnelPoolManager::SearchingEIT(const std::shared_ptr<CPersonnelPoolParam>& param) {
    CmsGetPersons result;
    if (!CmsGetPersons::GetCmsGetPersons(result, *param->GetDataPtr())) {
        if (result.b_over_limit) {
            SendNotice(PersonnelPoolManagerStates::SEARCH_OVER_LIMIT);
        } else {
            SendNotice(PersonnelPoolManagerStates::SEARCH_FAILED, result.error);
        }
        return false;
    }
    {
        WriteLock lock(m_data->search_result_lock);
        m_data->search_result = std::move(result.persons);
    }
    SendNotice(PersonnelPoolManagerStates::SEARCH_SUCCESS);
    return true;
}

void CPersonnelPoolManager::GetSearchResult(PersonList& out) {
    ReadLock lock(m_data->search_result_lock);
    details::AppendWrappedCopies(m_data->search_result, out);
}

// --- Queries by id ----------------------------------------------------------

bool CPersonnelPoolManager::GetPersonById(std::shared_ptr<CPersonInfor>& out, std::uint32_t person_id) {
    ReadLock lock(m_data->person_cache_lock);
    const PersonInfor* person = details::FindCached(m_data->person_cache, kHostWorkstationID, person_id);
    if (person == nullptr) {
        return false;
    }
    out = std::make_shared<CPersonInfor>(*person);
    return true;
}

bool CPersonnelPoolManager::QueryPersonById(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor) {
    if (person_id == INVALID_ID) {
        return false;
    }
    return StartOperation(
        [this, person_id, site_id, is_visitor] { QueryPersonByIdEIT(person_id, site_id, is_visitor); });
}

bool CPersonnelPoolManager::QueryPersonByIdEIT(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor) {
    CmsGetPersons result;
    if (!details::RequestById(result, person_id, site_id, is_visitor)) {
        SendNotice(PersonnelPoolManagerStates::SEARCH_FAILED, result.error);
        return false;
    }
    {
        WriteLock lock(m_data->search_result_lock);
        m_data->search_result = result.persons;
    }
    CachePersons(site_id, result.persons);
    PersonnelPoolManagerObserverParam notice(PersonnelPoolManagerStates::SEARCH_SUCCESS, std::string());
    notice.person_id_ = person_id;
    SendNotice(notice);
    return true;
}

bool CPersonnelPoolManager::QueryPersonByIdV2(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor) {
    if (person_id == INVALID_ID) {
        return false;
    }
    auto task = std::make_shared<details::QueryPersonByIdTask>(
        person_id, site_id, is_visitor,
        [this](std::uint32_t id, std::uint32_t site, bool visitor) { QueryPersonByIdEITV2(id, site, visitor); });
    return Keystone::CThreadPoolForSlowTask::Instance().PostTask(task);
}

bool CPersonnelPoolManager::QueryPersonByIdEITV2(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor) {
    PersonnelPoolManagerObserverParam found(PersonnelPoolManagerStates::SEARCH_SUCCESS, std::string());
    found.person_id_ = person_id;
    {
        ReadLock lock(m_data->person_cache_lock);
        if (details::FindCached(m_data->person_cache, site_id, person_id) != nullptr) {
            lock.unlock();
            SendNotice(found);
            return true;
        }
    }
    CmsGetPersons result;
    if (!details::RequestById(result, person_id, site_id, is_visitor)) {
        SendNotice(PersonnelPoolManagerStates::SEARCH_FAILED, result.error);
        return false;
    }
    CachePersons(site_id, result.persons);
    SendNotice(found);
    return true;
}

bool CPersonnelPoolManager::QueryPersonbyIdSyn(std::shared_ptr<CPersonInfor>& out, std::uint32_t person_id,
                                               std::uint32_t site_id) {
    {
        ReadLock lock(m_data->person_cache_lock);
        if (const PersonInfor* cached = details::FindCached(m_data->person_cache, site_id, person_id)) {
            out = std::make_shared<CPersonInfor>(*cached);
            return true;
        }
    }
    // The request runs without the cache lock: every resource-update message
    // clears the cache on the update loop, which must not wait for a slow
    // server. Two queries of one person at once may then both ask it.
    CmsGetPersons result;
    if (!CmsGetPersons::GetPersonByID(result, person_id, site_id, kQueryAdditionalInfoTypes)) {
        Wren::Base::Error::SetLastError(result.error);
        return false;
    }
    if (result.persons.empty()) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(2, 20, kPersonNotFoundSubError));
        return false;
    }
    const PersonInfor& person = result.persons.front();
    out = std::make_shared<CPersonInfor>(person);
    WriteLock lock(m_data->person_cache_lock);
    m_data->person_cache[site_id][person_id] = person;
    return true;
}

bool CPersonnelPoolManager::QueryPersonByIdSyn(PersonList& out, std::uint32_t person_id) {
    auto person = std::make_shared<CPersonInfor>();
    if (!QueryPersonbyIdSyn(person, person_id, kHostWorkstationID)) {
        return false;
    }
    out.push_back(std::move(person));
    return true;
}

bool CPersonnelPoolManager::QueryPersonByIdsSyn(PersonList& out, std::vector<std::uint32_t> person_ids,
                                                bool is_video_person) {
    PersonnelPoolParam criteria;
    criteria.person_ids = std::move(person_ids);
    criteria.is_video_person = is_video_person;
    CmsGetPersons result;
    if (!CmsGetPersons::GetCmsGetPersons(result, criteria)) {
        Wren::Base::Error::SetLastError(result.error);
        return false;
    }
    WriteLock lock(m_data->person_cache_lock);
    auto& central = m_data->person_cache[kHostWorkstationID];
    for (const PersonInfor& person : result.persons) {
        out.push_back(std::make_shared<CPersonInfor>(person));
        central[person.person_id] = person;
    }
    return true;
}

// --- Stored upload errors ---------------------------------------------------

void CPersonnelPoolManager::GetPersonToFaceMatchErrors(std::vector<std::shared_ptr<CFaceMatchPersonError>>& out) {
    ReadLock lock(m_data->face_match_errors_lock);
    details::AppendWrappedCopies(m_data->face_match_errors, out);
}

void CPersonnelPoolManager::GetPersonCustomFieldErrors(std::vector<std::shared_ptr<CCustomFieldPersonError>>& out) {
    ReadLock lock(m_data->custom_field_errors_lock);
    out = m_data->custom_field_errors;
}

}  // namespace Inventory
