// What creating a person needs from the server: a person code and the
// custom field definitions, fetched on the manager's worker thread.

#include <utility>

#include "Download/WebServiceComm/CmsPersonCode.h"
#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "Resource/Entity/Person/PersonnelPoolManagerData.h"

namespace Inventory {

void CPersonnelPoolManager::AsynGetPersonCode() {
    StartOperation([this] { GetPersonCodeEIT(); });
}

void CPersonnelPoolManager::AsynGetCustomFields() {
    StartOperation([this] { GetCustomFieldEIT(); });
}

void CPersonnelPoolManager::AsynGetAllNecessaryParamBeforeUpPerson() {
    StartOperation([this] { GetAllNecessaryParamBeforeUpPersonEIT(); });
}

void CPersonnelPoolManager::AsynGetAllNecessaryParamBeforeUpPersonFromIntelligent() {
    StartOperation([this] { GetAllNecessaryParamBeforeUpPersonEITFromIntelligent(); });
}

std::string CPersonnelPoolManager::GetPersonCode() {
    PersonnelPoolManagerData::ReadLock lock(m_data->person_code_lock);
    return m_data->person_code;
}

void CPersonnelPoolManager::GetCustomFields(std::vector<std::shared_ptr<CCustomFieldInfor>>& out) {
    PersonnelPoolManagerData::ReadLock lock(m_data->custom_fields_lock);
    out = m_data->custom_fields;
}

bool CPersonnelPoolManager::FetchPersonCodeEIT(bool (*request)(CmsGetPersonCode&)) {
    CmsGetPersonCode result;
    if (!request(result)) {
        m_data->last_error = result.error;
        SendNotice(PersonnelPoolManagerStates::GET_PERSON_CODE_FAILED, result.error);
        return false;
    }
    {
        PersonnelPoolManagerData::WriteLock lock(m_data->person_code_lock);
        m_data->person_code = result.person_code;
    }
    SendNotice(PersonnelPoolManagerObserverParam(PersonnelPoolManagerStates::GET_PERSON_CODE_SUCCESS,
                                                 result.person_code));
    return true;
}

bool CPersonnelPoolManager::GetPersonCodeEIT() { return FetchPersonCodeEIT(&CmsGetPersonCode::GetCmsGetPersonCode); }

bool CPersonnelPoolManager::GetPersonCodeEITFromIntelligent() {
    return FetchPersonCodeEIT(&CmsGetPersonCode::GetCmsGetPersonCodeFromIntelligent);
}

bool CPersonnelPoolManager::GetCustomFieldEIT() {
    CmsGetCustomFieldList result;
    if (!CmsGetCustomFieldList::GetCmsGetCustomFieldList(result)) {
        m_data->last_error = result.error;
        SendNotice(PersonnelPoolManagerStates::GET_CUSTOM_FIELDS_FAILED, result.error);
        return false;
    }
    {
        PersonnelPoolManagerData::WriteLock lock(m_data->custom_fields_lock);
        m_data->custom_fields.clear();
        details::AppendWrappedCopies(result.custom_field_list, m_data->custom_fields);
    }
    SendNotice(PersonnelPoolManagerStates::GET_CUSTOM_FIELDS_SUCCESS);
    return true;
}

bool CPersonnelPoolManager::PrepareNewPersonEIT(bool (CPersonnelPoolManager::*fetchCode)()) {
    // The definitions are not asked for when the code failed; either
    // failure is announced once more with its own error.
    if (!(this->*fetchCode)() || !GetCustomFieldEIT()) {
        SendNotice(PersonnelPoolManagerStates::PREPARE_FAILED, m_data->last_error);
        return false;
    }
    SendNotice(PersonnelPoolManagerStates::PREPARE_SUCCESS);
    return true;
}

bool CPersonnelPoolManager::GetAllNecessaryParamBeforeUpPersonEIT() {
    return PrepareNewPersonEIT(&CPersonnelPoolManager::GetPersonCodeEIT);
}

bool CPersonnelPoolManager::GetAllNecessaryParamBeforeUpPersonEITFromIntelligent() {
    return PrepareNewPersonEIT(&CPersonnelPoolManager::GetPersonCodeEITFromIntelligent);
}

}  // namespace Inventory
