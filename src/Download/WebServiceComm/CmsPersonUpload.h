#pragma once
// The four requests that write a person to the platform: the person record
// (which creates the person and yields its id), its photo, its links to
// face-match groups and its custom field values. Each runs synchronously on
// the caller's thread against the central server and reports through its
// bool result and its result object. Personal texts travel enciphered and
// are never logged.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Person/PersonStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

// Own errors of the uploads, with sub-system 2 and main error 20.
struct PersonUploadErrors {
    // The server accepted a person but named no id for it.
    static constexpr int kNoPersonIdSubError = 2401;
    // A personal text could not be enciphered, so nothing was sent.
    static constexpr int kEncipherFailedSubError = 2402;
    // An upload operation was given no person or no criteria.
    static constexpr int kNothingGivenSubError = 2403;

    static Wren::Base::Error::ErrorCode Own(int subError) { return Wren::Base::Error::ErrorCode(2, 20, subError); }
};

struct CmsSendPerson {
    static constexpr const char* kPersonsPath = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons";

    // Creates the person; on success result.person_id is its new id. A
    // person with a temperature text then gets it in a second request; when
    // that one fails the call still succeeds (the person exists) and its
    // error is left in result.error. False, with nothing sent, when a
    // personal text cannot be enciphered; false when the answer names no id.
    static bool SendCmsSendPerson(CmsSendPerson& result, const PersonInfor& person);

    ID person_id = INVALID_ID;  // left as set by the caller when the upload fails
    Wren::Base::Error::ErrorCode error;
};

struct CmsSendPersonPhoto {
    // `photo` holds the picture's bytes as they are; the request encodes
    // them. Sub error 3208 (the platform's access configuration changed)
    // counts as success.
    static bool SendCmsSendPersonPhoto(CmsSendPersonPhoto& result, const std::string& photo, ID person_id);

    Wren::Base::Error::ErrorCode error;
};

struct CmsSendPersonToFaceGroups {
    static constexpr const char* kFaceGroupPersonsPath = "/OPCAL/Hornbeam/AI/V0/Face/FacialMatchGroups/Persons";
    static constexpr const char* kModule = "intelligencebiz.s";

    // Links every person of param.person_ids to every group of
    // param.group_ids. The persons the server refused are appended to
    // result.face_match_errors, whatever the outcome; an empty answer is
    // success (nothing refused).
    static bool SendCmsSendPersonToFaceGroups(CmsSendPersonToFaceGroups& result,
                                              const SendPersonToFaceMatchGroupsParam& param);

    Wren::Base::Error::ErrorCode error;
    std::vector<FaceMatchPersonError> face_match_errors;  // appended to
};

struct CmsSendPersonCustomField {
    // Writes the values of `fields` to the person; the fields the server
    // refused are appended to result.custom_field_errors.
    static bool SendCmsSendPersonCustomField(CmsSendPersonCustomField& result,
                                             const std::vector<CustomFieldInfor>& fields, ID person_id);

    Wren::Base::Error::ErrorCode error;
    std::vector<CustomFieldPersonError> custom_field_errors;  // appended to
};

namespace details {

// "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/<id><tail>": the
// path of one person's part, the id in decimal.
std::string PersonPartPath(ID person_id, const char* tail);

// Builds the person body into `body`; false, leaving `body` empty, when a
// personal text cannot be enciphered.
bool SendPersonTOXML(std::string& body, const PersonInfor& person);
void SendPersonToFaceGroupsTOXML(std::string& body, const SendPersonToFaceMatchGroupsParam& param);
void SendPersonCustomFieldTOXML(std::string& body, const std::vector<CustomFieldInfor>& fields);

// Read one answer: the envelope into result.error, then the error list
// (whatever the sub error). True on sub error 0.
bool ParseFaceMatchErrorListRawData(CmsSendPersonToFaceGroups& result, const std::string& raw);
bool ParseCustomFieldErrorListRawData(CmsSendPersonCustomField& result, const std::string& raw);

}  // namespace details
}  // namespace Inventory
