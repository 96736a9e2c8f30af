#include "Resource/Entity/Person/PersonGroupManager.h"

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <utility>

#include "Download/WebServiceComm/CmsPersonGroupList.h"
#include "Download/WebServiceComm/CmsPersonList.h"
#include "Download/WebServiceComm/CmsVisitor.h"

namespace Inventory {

struct CPersonGroupManager::PersonGroupManagerData {
    SearchGroupResult group_result;
    mutable boost::shared_mutex group_result_lock;
    SearchPersonResult person_result;
    mutable boost::shared_mutex person_result_lock;
    // Written by the worker, read by the getters on the plug-ins' threads.
    std::vector<std::shared_ptr<CVisitorGroup>> visitor_groups;
    std::shared_ptr<CSearchVisitorResult> visitor_result;
    mutable boost::shared_mutex visitor_lock;
};

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;
using States = PersonGroupManagerObserverStates;

// The person search's page when the criteria give none.
constexpr std::int32_t kDefaultPersonPageIndex = 1;
constexpr std::int32_t kDefaultPersonPageSize = 500;

PersonnelPoolParam PoolCriteria(const SearchPersonParam& param) {
    PersonnelPoolParam pool;
    if (param.page_size > 0 && param.page_index > 0) {
        pool.page_size = param.page_size;
        pool.page_index = param.page_index;
    } else {
        pool.page_size = kDefaultPersonPageSize;
        pool.page_index = kDefaultPersonPageIndex;
    }
    switch (param.search_type) {
        case SearchPersonTypes::SEARCH_PERSON_BY_NAME:
        case SearchPersonTypes::SEARCH_PERSON_BY_FULL_NAME:
            pool.person_name = param.filter_name;
            break;
        case SearchPersonTypes::SEARCH_PERSON_BY_INDOOR:
            pool.indoor_name = param.filter_name;
            pool.indoor_location = param.filter_name;
            break;
        default:
            break;
    }
    pool.addtiondal_info_field = param.addtiondal_info_field;
    pool.vs_group_ids.assign(param.vs_group_ids.begin(), param.vs_group_ids.end());
    pool.b_depth_traversal = param.b_depth_traversal;
    pool.custom_field_infos = param.custom_field_infos;
    pool.b_logical_operator = param.b_logical_operator;
    return pool;
}

bool KeepGroup(const SearchPersonGroupParam& param, const PersonGroupInfor& group) {
    switch (param.search_type) {
        case SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT:
            return group.id != param.parent_group_id;
        case SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME:
            return param.filter_name.empty() || group.name.find(param.filter_name) != std::string::npos;
        default:
            return false;
    }
}

}  // namespace

CPersonGroupManager::CPersonGroupManager()
    : m_data(std::make_shared<PersonGroupManagerData>()), m_worker("CPersonGroupManager") {}

CPersonGroupManager::~CPersonGroupManager() {
    UninitManager();
    WaitForPendingNotices();
    RevokeNotices();
}

void CPersonGroupManager::QueueNotice(States::State state, ID group_id, const Wren::Base::Error::ErrorCode& error) {
    AddToNotifyQueue(
        std::make_shared<CPersonGroupManagerObserverParam>(PersonGroupManagerObserverParam(state, group_id, error)));
}

void CPersonGroupManager::NotifyObserversEIT(const CPersonGroupManagerObserver::Param& param) {
    Notify(&CPersonGroupManagerObserver::UpdatePersonGroupManagerState, param);
}

// --- Starters ---------------------------------------------------------------

bool CPersonGroupManager::SearchPersonGroup(const std::shared_ptr<CSearchPersonGroupParam>& param) {
    if (!param) {
        return false;
    }
    SearchPersonGroupParam criteria = *param->GetDataPtr();
    m_worker.Start([this, criteria]() { SearchGroupEIT(criteria); });
    return true;
}

bool CPersonGroupManager::SearchPersons(const std::shared_ptr<CSearchPersonParam>& param) {
    if (!param) {
        return false;
    }
    SearchPersonParam criteria = *param->GetDataPtr();
    m_worker.Start([this, criteria]() { SearchPersonEIT(criteria); });
    return true;
}

bool CPersonGroupManager::SearchGroupAndPersons(const std::shared_ptr<CSearchPersonGroupParam>& group_param,
                                                const std::shared_ptr<CSearchPersonParam>& person_param) {
    if (!group_param || !person_param) {
        return false;
    }
    SearchPersonGroupParam groups = *group_param->GetDataPtr();
    SearchPersonParam persons = *person_param->GetDataPtr();
    m_worker.Start([this, groups, persons]() { SearchGroupAndPersonsEIT(groups, persons); });
    return true;
}

void CPersonGroupManager::SearchVisitorGroup(const std::shared_ptr<CVisitorGroupParam>& param) {
    if (!param) {
        return;
    }
    VisitorGroupParam criteria = *param->GetDataPtr();
    m_worker.Start([this, criteria]() { SearchVisitorGroupEIT(criteria); });
}

void CPersonGroupManager::SearchVisitor(const std::shared_ptr<CVisitorParam>& param) {
    if (!param) {
        return;
    }
    VisitorParam criteria = *param->GetDataPtr();
    m_worker.Start([this, criteria]() { SearchVisitorEIT(criteria); });
}

// --- Worker bodies ----------------------------------------------------------

void CPersonGroupManager::SearchGroupEIT(const SearchPersonGroupParam& param) {
    Wren::Base::Error::ErrorCode error;
    if (SearchGroupInner(param, error)) {
        QueueNotice(States::GROUP_SEARCH_FINISHED, param.parent_group_id);
    } else {
        QueueNotice(States::GROUP_SEARCH_FAILED, param.parent_group_id, error);
    }
}

void CPersonGroupManager::SearchPersonEIT(const SearchPersonParam& param) {
    Wren::Base::Error::ErrorCode error;
    if (SearchPersonInner(param, error)) {
        QueueNotice(States::PERSON_SEARCH_FINISHED, INVALID_ID);
    } else {
        QueueNotice(States::PERSON_SEARCH_FAILED, INVALID_ID, error);
    }
}

void CPersonGroupManager::SearchGroupAndPersonsEIT(const SearchPersonGroupParam& group_param,
                                                   const SearchPersonParam& person_param) {
    Wren::Base::Error::ErrorCode error;
    if (SearchGroupInner(group_param, error) && SearchPersonInner(person_param, error)) {
        QueueNotice(States::GROUP_AND_PERSON_SEARCH_FINISHED, INVALID_ID);
    } else {
        QueueNotice(States::GROUP_AND_PERSON_SEARCH_FAILED, group_param.parent_group_id, error);
    }
}

void CPersonGroupManager::SearchVisitorGroupEIT(const VisitorGroupParam& param) {
    Wren::Base::Error::ErrorCode error;
    std::vector<std::shared_ptr<CVisitorGroup>> groups;
    if (SearchVisitorGroupSyncFunc(groups, error, std::make_shared<CVisitorGroupParam>(param))) {
        {
            WriteLock lock(m_data->visitor_lock);
            m_data->visitor_groups.swap(groups);
        }
        QueueNotice(States::VISITOR_GROUP_SEARCH_FINISHED, INVALID_ID);
    } else {
        QueueNotice(States::VISITOR_GROUP_SEARCH_FAILED, INVALID_ID, error);
    }
}

void CPersonGroupManager::SearchVisitorEIT(const VisitorParam& param) {
    Wren::Base::Error::ErrorCode error;
    std::shared_ptr<CSearchVisitorResult> result;
    if (SearchVisitorSyncFunc(result, error, std::make_shared<CVisitorParam>(param))) {
        {
            WriteLock lock(m_data->visitor_lock);
            m_data->visitor_result = std::move(result);
        }
        QueueNotice(States::VISITOR_SEARCH_FINISHED, param.group_id);
    } else {
        QueueNotice(States::VISITOR_SEARCH_FAILED, param.group_id, error);
    }
}

// --- Steps ------------------------------------------------------------------

bool CPersonGroupManager::SearchGroupInner(const SearchPersonGroupParam& param, Wren::Base::Error::ErrorCode& error) {
    ID parent = INVALID_ID;
    std::string name;
    if (param.search_type == SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT) {
        parent = param.parent_group_id;
    } else if (param.search_type == SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME) {
        name = param.filter_name;
    }
    CmsPersonGroupList answer;
    if (!CmsPersonGroupList::GetPersonGroupList(answer, parent, name, param.b_depth_traversal)) {
        error = answer.error;
        return false;
    }
    WriteLock lock(m_data->group_result_lock);
    SearchGroupResult& result = m_data->group_result;
    result.vs_person_groups_.clear();
    for (const PersonGroupInfor& group : answer.person_groups) {
        if (KeepGroup(param, group)) {
            result.vs_person_groups_.push_back(group);
        }
    }
    result.total_num = result.vs_person_groups_.size();
    // A page size of 0 or below gives no page count: the previous one stays.
    if (param.page_size > 0) {
        const std::uint64_t size = static_cast<std::uint64_t>(param.page_size);
        result.total_pages = (result.total_num + size - 1) / size;
    }
    result.search_param = param;
    return true;
}

bool CPersonGroupManager::SearchPersonInner(const SearchPersonParam& param, Wren::Base::Error::ErrorCode& error) {
    const PersonnelPoolParam criteria = PoolCriteria(param);
    CmsGetPersons answer;
    if (!CmsGetPersons::GetCmsGetPersons(answer, criteria)) {
        error = answer.error;
        return false;
    }
    WriteLock lock(m_data->person_result_lock);
    SearchPersonResult& result = m_data->person_result;
    result.total_num = answer.total_num;
    result.total_pages = answer.total_num / criteria.page_size + (answer.total_num % criteria.page_size != 0 ? 1 : 0);
    result.search_param = param;
    result.vs_persons_ = std::move(answer.persons);
    return true;
}

bool CPersonGroupManager::SearchVisitorGroupSyncFunc(std::vector<std::shared_ptr<CVisitorGroup>>& out,
                                                     Wren::Base::Error::ErrorCode& error,
                                                     const std::shared_ptr<CVisitorGroupParam>& param) {
    CmsGetVisitorGroup answer;
    if (!CmsGetVisitorGroup::GetCmsCmsGetVisitorGroup(answer, *param->GetDataPtr())) {
        error = answer.error;
        return false;
    }
    out.clear();
    details::AppendWrappedCopies(answer.group_list, out);
    return true;
}

bool CPersonGroupManager::SearchVisitorSyncFunc(std::shared_ptr<CSearchVisitorResult>& out,
                                                Wren::Base::Error::ErrorCode& error,
                                                const std::shared_ptr<CVisitorParam>& param) {
    CmsGetVisitor answer;
    if (!CmsGetVisitor::GetCmsCmsGetVisitor(answer, *param->GetDataPtr())) {
        error = answer.error;
        return false;
    }
    out = std::make_shared<CSearchVisitorResult>(answer.visitor_page);
    return true;
}

// --- Getters and stop -------------------------------------------------------

void CPersonGroupManager::GetSearchGroupResult(std::shared_ptr<CSearchGroupResult>& out) const {
    ReadLock lock(m_data->group_result_lock);
    out = std::make_shared<CSearchGroupResult>(m_data->group_result);
}

void CPersonGroupManager::GetSearchPersonResult(std::shared_ptr<CSearchPersonResult>& out) const {
    ReadLock lock(m_data->person_result_lock);
    out = std::make_shared<CSearchPersonResult>(m_data->person_result);
}

void CPersonGroupManager::GetSearchVisitorGroupResult(std::vector<std::shared_ptr<CVisitorGroup>>& out) const {
    ReadLock lock(m_data->visitor_lock);
    out = m_data->visitor_groups;
}

void CPersonGroupManager::GetSearchVisitorResult(std::shared_ptr<CSearchVisitorResult>& out) const {
    ReadLock lock(m_data->visitor_lock);
    out = m_data->visitor_result;
}

void CPersonGroupManager::UninitManager() {
    {
        WriteLock lock(m_data->group_result_lock);
        m_data->group_result.vs_person_groups_.clear();
    }
    {
        WriteLock lock(m_data->person_result_lock);
        m_data->person_result.vs_persons_.clear();
    }
    m_worker.Join();
}

}  // namespace Inventory
