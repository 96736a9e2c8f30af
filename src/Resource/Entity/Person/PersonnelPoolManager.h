#pragma once
// CPersonnelPoolManager: the people of the platform's personnel pool, for
// the other plug-ins. It searches persons page by page, looks persons and
// visitors up by id, fetches what creating a person needs (a person code,
// the custom field definitions) and uploads persons; asynchronous operations
// answer with notices (PersonStruct.h lists their states) on the
// notification loop.
//
// It keeps the persons of the last search and a cache of persons looked up
// by id, per site; the cache is emptied by ClearPersonInfo (for every
// resource-update message) and by UninitManager.
//
// Threads. The asynchronous operations run one at a time on the manager's
// one worker thread: each starter first waits for the previous operation to
// end, so a caller may block, and operations run in the order started.
// Starters are meant to be called from one thread; starting from several at
// once is safe but their order is then theirs. QueryPersonByIdV2 runs on the
// business library's slow-task pool instead and never waits for the worker.
// Reads of the stored results may come from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Person/PersonStruct.h"
#include "Resource/Entity/Person/PersonnelPoolManagerObserver.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct PersonnelPoolManagerData;
class CmsGetPersonCode;

class CPersonnelPoolManager
    : public Wren::Base::CSingleton<CPersonnelPoolManager>,
      public Wren::Base::CObserverableWrap<CPersonnelPoolManager, CPersonnelPoolManagerObserver>,
      private Wren::Base::CNonThreadSafe {
public:
    using PersonList = std::vector<std::shared_ptr<CPersonInfor>>;

    // The additional information types of every query by id.
    static constexpr const char* kQueryAdditionalInfoTypes = "4,7,20,10,11,74";
    // Last error of a synchronous query by id that found nobody: (2, 20, 2002).
    static constexpr int kPersonNotFoundSubError = 2002;

    // Nothing to start: every operation works from the first use.
    void InitManager();
    // At stop: empties the search result and the cache, then waits for a
    // running asynchronous operation. Tasks on the slow-task pool are not
    // waited for. The person code, definitions, errors and observers stay.
    void UninitManager();
    // Empties the cache of every site.
    void ClearPersonInfo();

    // --- Searches and queries by id ---------------------------------------

    // One page of the persons matching a copy of `param` (a null pointer
    // searches with the defaults), on the worker. Notice SEARCH_SUCCESS with the result
    // readable through GetSearchResult, SEARCH_OVER_LIMIT when the server's
    // total exceeds param's max_num, SEARCH_FAILED with the error otherwise;
    // a failure keeps the previous result. True once started.
    bool SearchPersonsInfor(const std::shared_ptr<CPersonnelPoolParam>& param);
    // Appends a wrapper of a copy of each person of the last result; `out`
    // is not emptied first.
    void GetSearchResult(PersonList& out);
    // The person cached under the central site; false, `out` unchanged, when
    // none is cached.
    bool GetPersonById(std::shared_ptr<CPersonInfor>& out, std::uint32_t person_id);

    // Asks site `site_id` (0: the central server) for a person, or with
    // `is_visitor` for a visitor, on the worker, caches what comes back and
    // makes it the search result. Notice SEARCH_SUCCESS with person_id_ the
    // id asked (also when nobody came back), or SEARCH_FAILED. False, doing
    // nothing, for INVALID_ID.
    bool QueryPersonById(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor);
    // The same on the slow-task pool, answered from the cache when the person
    // is cached under that site; the search result is not touched. False,
    // doing nothing, for INVALID_ID.
    bool QueryPersonByIdV2(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor);

    // One person of site `site_id`, from the cache or else the server, on
    // the calling thread; cached once fetched. No notice: false with the
    // thread's last error set to the request's error, or to (2, 20, 2002)
    // when the server knows nobody of that id.
    bool QueryPersonbyIdSyn(std::shared_ptr<CPersonInfor>& out, std::uint32_t person_id, std::uint32_t site_id);
    // QueryPersonbyIdSyn on the central site, appending the person to `out`.
    bool QueryPersonByIdSyn(PersonList& out, std::uint32_t person_id);
    // The persons of `person_ids` from the central server (only video person
    // types with `is_video_person`), appended to `out` and cached; true also
    // when nobody came back. False with the request's error as last error.
    bool QueryPersonByIdsSyn(PersonList& out, std::vector<std::uint32_t> person_ids, bool is_video_person);

    // --- Preparing a new person -------------------------------------------

    // The person code: notice GET_PERSON_CODE_SUCCESS (with the code) or
    // GET_PERSON_CODE_FAILED.
    void AsynGetPersonCode();
    // The custom field definitions: GET_CUSTOM_FIELDS_SUCCESS or _FAILED.
    void AsynGetCustomFields();
    // Both, the code first: the notices of each step, then PREPARE_SUCCESS,
    // or PREPARE_FAILED with the failed step's error (the definitions are
    // not asked for when the code fails). The second form takes the code
    // from the face-match-group service.
    void AsynGetAllNecessaryParamBeforeUpPerson();
    void AsynGetAllNecessaryParamBeforeUpPersonFromIntelligent();
    // The code last fetched.
    std::string GetPersonCode();
    // `out` becomes the definitions last fetched (the held wrappers).
    void GetCustomFields(std::vector<std::shared_ptr<CCustomFieldInfor>>& out);

    // --- Uploads (defined with the upload requests) -----------------------

    void UploadPersonToPool(const std::shared_ptr<CPersonInfor>& person);
    void UploadPersonPhoto(const std::string& photo, std::uint32_t person_id);
    void UploadPersonToFaceMatchGroup(const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& param);
    void UploadPersonCustomField(const std::vector<std::shared_ptr<CCustomFieldInfor>>& fields,
                                 std::uint32_t person_id);
    void AsynUploadPersonPhotoGroup(const std::shared_ptr<CPersonInfor>& person, const std::string& photo,
                                    const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& groups);
    // Appends a wrapper of a copy of each error of the last failed
    // face-match link; `out` is not emptied first.
    void GetPersonToFaceMatchErrors(std::vector<std::shared_ptr<CFaceMatchPersonError>>& out);
    // `out` becomes the errors of every failed custom field upload.
    void GetPersonCustomFieldErrors(std::vector<std::shared_ptr<CCustomFieldPersonError>>& out);

    // Runs on the notification loop: hands one notice to every observer.
    void NotifyObserversEIT(const CPersonnelPoolManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CPersonnelPoolManager>;

    CPersonnelPoolManager();
    virtual ~CPersonnelPoolManager();

    // Waits for the previous asynchronous operation, then runs `operation`
    // on the worker thread. False when it could not be started.
    bool StartOperation(std::function<void()> operation);
    // Queues one notice (a copy of `notice`) for the observers.
    void SendNotice(const PersonnelPoolManagerObserverParam& notice);
    void SendNotice(PersonnelPoolManagerStates::State state);
    void SendNotice(PersonnelPoolManagerStates::State state, const Wren::Base::Error::ErrorCode& error);
    // Stores each person under person_cache[site][its id].
    void CachePersons(std::uint32_t site_id, const std::vector<PersonInfor>& persons);
    // The person code from `request`, stored and announced.
    bool FetchPersonCodeEIT(bool (*request)(CmsGetPersonCode&));
    // The person code by `fetchCode`, then the definitions, then the outcome.
    bool PrepareNewPersonEIT(bool (CPersonnelPoolManager::*fetchCode)());

    // Worker members.
    bool SearchingEIT(const std::shared_ptr<CPersonnelPoolParam>& param);
    bool QueryPersonByIdEIT(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor);
    bool QueryPersonByIdEITV2(std::uint32_t person_id, std::uint32_t site_id, bool is_visitor);
    bool GetPersonCodeEIT();
    bool GetPersonCodeEITFromIntelligent();
    bool GetCustomFieldEIT();
    bool GetAllNecessaryParamBeforeUpPersonEIT();
    bool GetAllNecessaryParamBeforeUpPersonEITFromIntelligent();
    bool UploadPersonToPoolEIT(const std::shared_ptr<CPersonInfor>& person);
    bool UploadPersonPhotoEIT(const std::string& photo, std::uint32_t person_id);
    bool UploadPersonToFaceMatchGroupEIT(const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& param);
    bool UploadPersonCustomFieldEIT(const std::vector<CustomFieldInfor>& records, std::uint32_t person_id);
    void AsynUploadPersonPhotoGroupEIT(const std::shared_ptr<CPersonInfor>& person, const std::string& photo,
                                       const SendPersonToFaceMatchGroupsParam& groups);

    std::shared_ptr<PersonnelPoolManagerData> m_data;
};

}  // namespace Inventory
