// Writing a person to the platform: the person record, its photo, its links
// to face-match groups and its custom field values, each on the manager's
// worker thread, alone or chained.
//
// The starters copy what they are given before the worker starts, so a
// plug-in that goes on changing its person or criteria objects never races
// the upload that reads them.

#include <utility>

#include "Download/WebServiceComm/CmsPersonUpload.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "Resource/Entity/Person/PersonnelPoolManagerData.h"

namespace Inventory {

namespace {

using States = PersonnelPoolManagerStates;

// A person or criteria wrapper that a starter was given without a record.
Wren::Base::Error::ErrorCode NothingGivenError() {
    return PersonUploadErrors::Own(PersonUploadErrors::kNothingGivenSubError);
}

template <typename Wrapper>
std::shared_ptr<Wrapper> PrivateCopy(const std::shared_ptr<Wrapper>& given) {
    return given ? std::make_shared<Wrapper>(*given->GetDataPtr()) : nullptr;
}

}  // namespace

// --- Starters ---------------------------------------------------------------

void CPersonnelPoolManager::UploadPersonToPool(const std::shared_ptr<CPersonInfor>& person) {
    StartOperation([this, copy = PrivateCopy(person)] { UploadPersonToPoolEIT(copy); });
}

void CPersonnelPoolManager::UploadPersonPhoto(const std::string& photo, std::uint32_t person_id) {
    StartOperation([this, photo, person_id] { UploadPersonPhotoEIT(photo, person_id); });
}

void CPersonnelPoolManager::UploadPersonToFaceMatchGroup(
    const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& param) {
    StartOperation([this, copy = PrivateCopy(param)] { UploadPersonToFaceMatchGroupEIT(copy); });
}

void CPersonnelPoolManager::UploadPersonCustomField(const std::vector<std::shared_ptr<CCustomFieldInfor>>& fields,
                                                    std::uint32_t person_id) {
    std::vector<CustomFieldInfor> records;
    details::AppendRecordCopies(fields, records);
    StartOperation([this, records = std::move(records), person_id] { UploadPersonCustomFieldEIT(records, person_id); });
}

void CPersonnelPoolManager::AsynUploadPersonPhotoGroup(
    const std::shared_ptr<CPersonInfor>& person, const std::string& photo,
    const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& groups) {
    const SendPersonToFaceMatchGroupsParam links = groups ? *groups->GetDataPtr() : SendPersonToFaceMatchGroupsParam();
    StartOperation(
        [this, copy = PrivateCopy(person), photo, links] { AsynUploadPersonPhotoGroupEIT(copy, photo, links); });
}

// --- Worker members ---------------------------------------------------------

bool CPersonnelPoolManager::UploadPersonToPoolEIT(const std::shared_ptr<CPersonInfor>& person) {
    if (!person) {
        SendNotice(States::UPLOAD_PERSON_FAILED, NothingGivenError());
        return false;
    }
    CmsSendPerson result;
    if (!CmsSendPerson::SendCmsSendPerson(result, *person->GetDataPtr())) {
        SendNotice(States::UPLOAD_PERSON_FAILED, result.error);
        return false;
    }
    m_data->last_person_id = result.person_id;
    PersonnelPoolManagerObserverParam notice(States::UPLOAD_PERSON_SUCCESS, std::string());
    notice.person_id_ = result.person_id;
    SendNotice(notice);
    return true;
}

bool CPersonnelPoolManager::UploadPersonPhotoEIT(const std::string& photo, std::uint32_t person_id) {
    CmsSendPersonPhoto result;
    const bool ok = CmsSendPersonPhoto::SendCmsSendPersonPhoto(result, photo, person_id);
    PersonnelPoolManagerObserverParam notice =
        ok ? PersonnelPoolManagerObserverParam(States::UPLOAD_PHOTO_SUCCESS, std::string())
           : PersonnelPoolManagerObserverParam(States::UPLOAD_PHOTO_FAILED, result.error);
    notice.person_id_ = person_id;
    SendNotice(notice);
    return ok;
}

bool CPersonnelPoolManager::UploadPersonToFaceMatchGroupEIT(
    const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& param) {
    if (!param) {
        SendNotice(States::LINK_FACE_MATCH_FAILED, NothingGivenError());
        return false;
    }
    CmsSendPersonToFaceGroups result;
    if (CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups(result, *param->GetDataPtr())) {
        SendNotice(States::LINK_FACE_MATCH_SUCCESS);
        return true;
    }
    {
        PersonnelPoolManagerData::WriteLock lock(m_data->face_match_errors_lock);
        m_data->face_match_errors = std::move(result.face_match_errors);
    }
    SendNotice(States::LINK_FACE_MATCH_FAILED, result.error);
    return false;
}

bool CPersonnelPoolManager::UploadPersonCustomFieldEIT(const std::vector<CustomFieldInfor>& records,
                                                       std::uint32_t person_id) {
    CmsSendPersonCustomField result;
    if (CmsSendPersonCustomField::SendCmsSendPersonCustomField(result, records, person_id)) {
        SendNotice(States::UPLOAD_CUSTOM_FIELDS_SUCCESS);
        return true;
    }
    {
        // Gathers the errors of every failed upload.
        PersonnelPoolManagerData::WriteLock lock(m_data->custom_field_errors_lock);
        details::AppendWrappedCopies(result.custom_field_errors, m_data->custom_field_errors);
    }
    SendNotice(States::UPLOAD_CUSTOM_FIELDS_FAILED, result.error);
    return false;
}

void CPersonnelPoolManager::AsynUploadPersonPhotoGroupEIT(const std::shared_ptr<CPersonInfor>& person,
                                                          const std::string& photo,
                                                          const SendPersonToFaceMatchGroupsParam& groups) {
    // Each step runs only after the previous ones succeeded; the final
    // notice reports the outcome of the whole chain.
    bool all = UploadPersonToPoolEIT(person);
    if (all) {
        const ID created = m_data->last_person_id;
        all = UploadPersonPhotoEIT(photo, created);
        if (all && !groups.group_ids.empty()) {
            // Only the person just created is linked, whatever persons the
            // caller named.
            auto links = std::make_shared<CSendPersonToFaceMatchGroupsParam>();
            links->GetDataPtr()->person_ids = {created};
            links->GetDataPtr()->group_ids = groups.group_ids;
            all = UploadPersonToFaceMatchGroupEIT(links);
        }
        const std::vector<CustomFieldInfor>& fields = person->GetDataPtr()->vc_custom_fields;
        if (all && !fields.empty()) {
            all = UploadPersonCustomFieldEIT(fields, created);
        }
    }
    PersonnelPoolManagerObserverParam notice(States::CHAINED_UPLOAD_ENDED, std::string());
    notice.upload_all_success_ = all;
    SendNotice(notice);
}

}  // namespace Inventory
