#pragma once
// Persons of the platform's person-credential service: one page of a person
// search on the central server, and one person by id from the central
// server or a remote site. Each request runs on the calling thread and
// reports through its result and the result object, whose persons are
// appended to (a caller builds a fresh result for each request).

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Person/PersonStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsGetPersons {
public:
    static constexpr const char* kPersonsPath = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons";
    // The person by id: kPersonsPath + "/" + the id.
    static constexpr const char* kPersonByIdPrefix = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons/";
    // What a search asks the answer to carry (not for video persons).
    static constexpr const char* kSearchFields = "CardList,FingerPrintList,CustomFieldList,FullPath";
    // What a person by id asks for: no fingerprints.
    static constexpr const char* kByIdFields = "CardList,CustomFieldList,FullPath";
    // The person types of video persons.
    static constexpr const char* kVideoPersonTypes = "0,2";

    // One page (param.page_index, param.page_size) of the persons matching
    // `param`. True when the server answered with sub error 0 and its total
    // does not exceed param.max_num; a larger total fails with b_over_limit
    // set and no person read. Paging is the caller's: total_num is the
    // server's total.
    static bool GetCmsGetPersons(CmsGetPersons& result, const PersonnelPoolParam& param);

    // The person `person_id` from site `site_id` (0: the central server),
    // with the additional information types `additional_info_types` (a comma
    // text). A success adds the one person of the answer, or none when the
    // answer carries no person.
    static bool GetPersonByID(CmsGetPersons& result, ID person_id, ID site_id, std::string additional_info_types);

    // The visitor `visitor_id` from site `site_id`; defined with the visitor
    // requests.
    static bool GetVisitorByID(CmsGetPersons& result, ID visitor_id, ID site_id);

    Wren::Base::Error::ErrorCode error;
    std::vector<PersonInfor> persons;  // in the order of the answers
    bool b_over_limit = false;
    std::int32_t total_num = 0;  // "TotalNum" of the last list answer; -1 when it had none
};

namespace details {

// The body of a person search for `param`.
void SearchParamTOXML(std::string& body, const PersonnelPoolParam& param);

// Reads a person answer into `result`: the envelope into result.error, then
// the persons, appended to result.persons. A list answer (`single` false)
// sets `total_num` and fails, with result.b_over_limit set and no person
// read, when it exceeds `max_num` (-1: no limit); a single-person answer
// reads the person under "Data/Person/" (none when that node is absent;
// every key of a present one may be missing) and leaves `total_num` as it
// was. Personal texts are deciphered for `site_id`. True when the server's
// sub error is 0 and the limit holds.
bool ParseSearchResultRawDataPersons(CmsGetPersons& result, int& total_num, const std::string& raw,
                                     const int& max_num, bool single, unsigned int site_id);

}  // namespace details
}  // namespace Inventory
