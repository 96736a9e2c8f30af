#pragma once
// What the personnel-pool manager holds: each group of data with its own
// reader-writer lock (shared to read, exclusive to write; no operation holds
// two of them at once), the one worker thread of the asynchronous
// operations, and the persons looked up by id, per site.
//
// Included only by the manager's own source files.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/Person/PersonStruct.h"
#include "Util/WorkerThread.h"
#include "WrenBase/Error.h"

namespace Inventory {

struct PersonnelPoolManagerData {
    using ReadLock = boost::shared_lock<boost::shared_mutex>;
    using WriteLock = boost::unique_lock<boost::shared_mutex>;
    // Site (work-station id) to person id to person.
    using PersonCache = std::map<std::uint32_t, std::map<std::uint32_t, PersonInfor>>;

    PersonnelPoolManagerData() : worker_thread("CPersonnelPoolManager") {}

    // The last successful search, or version-1 query by id.
    std::vector<PersonInfor> search_result;
    boost::shared_mutex search_result_lock;

    // Read and written only on the worker thread.
    std::uint32_t last_person_id = INVALID_ID;  // the last person uploaded
    std::string person_code;                    // the code last fetched
    boost::shared_mutex person_code_lock;

    std::vector<std::shared_ptr<CCustomFieldInfor>> custom_fields;  // the definitions last fetched
    boost::shared_mutex custom_fields_lock;

    // Read and written only on the worker thread: the error of the last
    // failed person code or definition request.
    Wren::Base::Error::ErrorCode last_error;
    std::vector<FaceMatchPersonError> face_match_errors;  // of the last failed face-match link
    boost::shared_mutex face_match_errors_lock;

    // Of every failed custom field upload; only grows.
    std::vector<std::shared_ptr<CCustomFieldPersonError>> custom_field_errors;
    boost::shared_mutex custom_field_errors_lock;

    // Joined and replaced under its own mutex, so starters on different
    // threads and the stop sequence never assign or join it at once.
    CWorkerThread worker_thread;

    boost::shared_mutex person_cache_lock;
    PersonCache person_cache;
};

}  // namespace Inventory
