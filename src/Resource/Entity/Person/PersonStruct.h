#pragma once
// The person records of the personnel pool: a person with its cards,
// fingerprints, face-match groups, resident information and custom fields;
// the criteria of a person search; the per-item errors of the upload
// operations; and the notice of the personnel-pool manager.
//
// Each plain record (PersonInfor, CardInfo, ...) is a copyable structure used
// inside the library; its wrapper (CPersonInfor, CCardInfo, ...) is what the
// other plug-ins receive and fill (see WrapperRecord.h). Getters of nested
// records hand out copies.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Person/PersonRecordAccessors.h"
#include "WrenBase/Error.h"

namespace Inventory {

// The server's integer codes, carried unchanged: parsers store the integer
// read (-1 when the key is absent), uploads send the stored integer. Only the
// values this library gives a meaning of its own are named.
namespace PersonnelPoolStatus {
enum Gender : std::int32_t { GENDER_UNKNOWN = 0 };
enum PersonType : std::int32_t {
    PERSON_TYPE_VIDEO = 0,        // asked for, with 2, by a search for video persons
    PERSON_TYPE_VIDEO_OTHER = 2,
};
enum CardType : std::int32_t { CARD_TYPE_DEFAULT = 0 };
enum FingerPrintType : std::int32_t { FINGERPRINT_TYPE_DEFAULT = 0 };
}  // namespace PersonnelPoolStatus

namespace CustomFieldStatus {
enum CustomFieldType : std::int32_t {
    CUSTOM_FIELD_DEFAULT = 0,
    CUSTOM_FIELD_SELECTION = 3,  // the value is one of the field's preset values
};
}  // namespace CustomFieldStatus

// --- Plain records --------------------------------------------------------

struct StruPresetValue {
    ID id_preset = INVALID_ID;
    std::string str_preset_value;  // the text shown
};

// A custom field: a definition, a person's value, or a search filter.
struct CustomFieldInfor {
    ID id = INVALID_ID;
    std::string name;
    std::string value;
    CustomFieldStatus::CustomFieldType custom_field_type_ = CustomFieldStatus::CUSTOM_FIELD_DEFAULT;
    std::list<StruPresetValue> list_preset_values;
};

struct CardInfo {
    ID id = INVALID_ID;
    std::string card_no;
    std::string secondband_cardno;
    PersonnelPoolStatus::CardType card_type = PersonnelPoolStatus::CARD_TYPE_DEFAULT;
    bool is_virtual_card = false;
    bool is_temp_card = false;
    bool status = false;
    std::int32_t disable_status = 0;
    std::string disable_reason;
    std::int64_t tmpcard_startvalid_date = 0;  // seconds since 1970
    std::int64_t tmpcard_endvalid_date = 0;
    std::string str_tmpcard_startvalid_date;   // the same, as ISO date-time text
    std::string str_tmpcard_endvalid_date;
};

struct FingerPrintInfo {
    PersonnelPoolStatus::FingerPrintType type = PersonnelPoolStatus::FINGERPRINT_TYPE_DEFAULT;
    ID id = INVALID_ID;
    std::string data;  // as the server sends it
    std::string name;
    std::string related_card_no;
};

struct FaceMatchGroupInPerson {
    ID id = INVALID_ID;
    std::string name;
    std::string description;
    std::int32_t similarity = 0;
};

struct ResidentInfo {
    std::vector<ID> device_ids;
    std::string device_name;
    std::string resident_no;
};

struct PersonInfor {
    ID person_id = INVALID_ID;
    std::string person_full_name;
    std::string person_given_name;
    std::string person_family_name;
    std::string person_code;
    std::string identifiy_code;  // additional information of type 7
    ID person_group_id = INVALID_ID;
    std::string group_full_path;
    bool b_group_path_valid = true;  // whether the group's name is shown
    std::string photo_url;
    std::string small_photo_url;
    std::string description;
    PersonnelPoolStatus::Gender gender = PersonnelPoolStatus::GENDER_UNKNOWN;
    std::int64_t begin_date = -1;  // seconds since 1970
    std::int64_t end_date = -1;
    std::string str_startvalid_date;  // ISO date-time text
    std::string str_endvalid_date;
    std::string email;
    std::string phone;
    std::int32_t similarity = 0;
    PersonnelPoolStatus::PersonType person_type = PersonnelPoolStatus::PERSON_TYPE_VIDEO;
    std::vector<CustomFieldInfor> vc_custom_fields;
    std::vector<FaceMatchGroupInPerson> vc_facial_match_groups;
    std::vector<CardInfo> vc_card;
    std::vector<FingerPrintInfo> vc_fingerprint;
    ResidentInfo resident_info;
    std::string str_temperature;
    std::int32_t temperature_status = -1;
    std::int32_t disable_status = 0;
    std::string disable_reason;
};

// Criteria of one person search request.
struct PersonnelPoolParam {
    bool is_video_person = false;  // person types 0 and 2 only, no optional answer fields
    std::int32_t page_index = 1;   // from 1
    std::int32_t page_size = 500;
    std::string person_name;
    std::string person_code;
    std::vector<ID> person_ids;
    // Empty, or a first element of INVALID_ID: no group filter.
    std::vector<ID> vs_group_ids;
    bool b_depth_traversal = false;  // include sub-groups
    ID max_num = INVALID_ID;         // largest total accepted; INVALID_ID: no limit
    std::vector<CustomFieldInfor> custom_field_infos;
    std::string indoor_name;      // additional information of type 11
    std::string indoor_location;  // additional information of type 20
    std::string addtiondal_info_field = "4,20,10,11,74";
    bool b_logical_operator = false;  // sent as 0 or 1
};

struct SendPersonToFaceMatchGroupsParam {
    std::vector<ID> person_ids;
    std::vector<ID> group_ids;
};

struct FaceMatchPersonError {
    ID person_id = 0;
    std::string person_name;
    ID group_id = 0;
    std::string group_name;
    std::int32_t error_code = 0;
};

struct CustomFieldPersonError {
    ID field_id = 0;
    std::string field_name;
    std::int32_t error_code = 0;
};

// What a notice of the personnel-pool manager reports. The numbers are part
// of the interface with the other plug-ins; no other value is sent.
struct PersonnelPoolManagerStates {
    enum State : std::int32_t {
        STATE_NONE = 0,
        SEARCH_SUCCESS = 1,             // query by id: person_id_ = the id asked
        SEARCH_FAILED = 2,              // error_code_
        SEARCH_OVER_LIMIT = 3,          // more persons than max_num
        GET_PERSON_CODE_SUCCESS = 4,    // person_code_
        GET_PERSON_CODE_FAILED = 5,     // error_code_
        GET_CUSTOM_FIELDS_SUCCESS = 8,
        GET_CUSTOM_FIELDS_FAILED = 9,   // error_code_
        UPLOAD_PERSON_SUCCESS = 10,     // person_id_ = the id the server gave
        UPLOAD_PERSON_FAILED = 11,      // error_code_
        UPLOAD_PHOTO_SUCCESS = 12,      // person_id_
        UPLOAD_PHOTO_FAILED = 13,       // error_code_, person_id_
        UPLOAD_CUSTOM_FIELDS_SUCCESS = 14,
        UPLOAD_CUSTOM_FIELDS_FAILED = 15,  // error_code_
        LINK_FACE_MATCH_SUCCESS = 16,
        LINK_FACE_MATCH_FAILED = 17,    // error_code_
        PREPARE_SUCCESS = 20,           // person code and custom fields both fetched
        PREPARE_FAILED = 21,            // error_code_ of the failed request
        CHAINED_UPLOAD_ENDED = 22,      // upload_all_success_
    };
};

struct PersonnelPoolManagerObserverParam : PersonnelPoolManagerStates {
    State enum_state_ = STATE_NONE;
    Wren::Base::Error::ErrorCode error_code_;
    std::string person_code_;
    ID person_id_ = INVALID_ID;
    bool upload_all_success_ = false;

    PersonnelPoolManagerObserverParam() = default;
    PersonnelPoolManagerObserverParam(State state, const std::string& person_code)
        : enum_state_(state), person_code_(person_code) {}
    PersonnelPoolManagerObserverParam(State state, const Wren::Base::Error::ErrorCode& error)
        : enum_state_(state), error_code_(error) {}
};

// --- Wrappers -------------------------------------------------------------

class CStruPresetValue : public CWrapperRecord<StruPresetValue> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(id_preset)
    INVENTORY_RECORD_FIELD(str_preset_value)
};

class CCustomFieldInfor : public CWrapperRecord<CustomFieldInfor> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(value)
    INVENTORY_RECORD_FIELD(custom_field_type_)

    // One new wrapper around a copy of each preset value.
    std::list<std::shared_ptr<CStruPresetValue>> GetVal_list_preset_values() const {
        std::list<std::shared_ptr<CStruPresetValue>> out;
        details::AppendWrappedCopies(Data().list_preset_values, out);
        return out;
    }
    // Appends (does not replace): callers add preset values list by list.
    void SetVal_list_preset_values(const std::list<std::shared_ptr<CStruPresetValue>>& presets) & {
        details::AppendRecordCopies(presets, Data().list_preset_values);
    }
};

class CCardInfo : public CWrapperRecord<CardInfo> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(card_no)
    INVENTORY_RECORD_FIELD(secondband_cardno)
    INVENTORY_RECORD_FIELD(card_type)
    INVENTORY_RECORD_FIELD(is_virtual_card)
    INVENTORY_RECORD_FIELD(is_temp_card)
    INVENTORY_RECORD_FIELD(status)
    INVENTORY_RECORD_FIELD(disable_status)
    INVENTORY_RECORD_FIELD(disable_reason)
    INVENTORY_RECORD_FIELD(tmpcard_startvalid_date)
    INVENTORY_RECORD_FIELD(tmpcard_endvalid_date)
    INVENTORY_RECORD_FIELD(str_tmpcard_startvalid_date)
    INVENTORY_RECORD_FIELD(str_tmpcard_endvalid_date)
};

class CFingerPrintInfo : public CWrapperRecord<FingerPrintInfo> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(type)
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(data)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(related_card_no)
};

class CFaceMatchGroupInPerson : public CWrapperRecord<FaceMatchGroupInPerson> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(description)
    INVENTORY_RECORD_FIELD(similarity)
};

class CResidentInfo : public CWrapperRecord<ResidentInfo> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_ID_LIST_FIELD(device_ids)
    INVENTORY_RECORD_FIELD(device_name)
    INVENTORY_RECORD_FIELD(resident_no)
};

class CPersonInfor : public CWrapperRecord<PersonInfor> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(person_id)
    INVENTORY_RECORD_FIELD(person_full_name)
    INVENTORY_RECORD_FIELD(person_given_name)
    INVENTORY_RECORD_FIELD(person_family_name)
    INVENTORY_RECORD_FIELD(person_code)
    INVENTORY_RECORD_FIELD(identifiy_code)
    INVENTORY_RECORD_FIELD(person_group_id)
    INVENTORY_RECORD_FIELD(group_full_path)
    INVENTORY_RECORD_FIELD(b_group_path_valid)
    INVENTORY_RECORD_FIELD(photo_url)
    INVENTORY_RECORD_FIELD(small_photo_url)
    INVENTORY_RECORD_FIELD(description)
    INVENTORY_RECORD_FIELD(gender)
    INVENTORY_RECORD_FIELD(begin_date)
    INVENTORY_RECORD_FIELD(end_date)
    INVENTORY_RECORD_FIELD(str_startvalid_date)
    INVENTORY_RECORD_FIELD(str_endvalid_date)
    INVENTORY_RECORD_FIELD(email)
    INVENTORY_RECORD_FIELD(phone)
    INVENTORY_RECORD_FIELD(similarity)
    INVENTORY_RECORD_FIELD(person_type)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CCustomFieldInfor, vc_custom_fields)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CFaceMatchGroupInPerson, vc_facial_match_groups)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CCardInfo, vc_card)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CFingerPrintInfo, vc_fingerprint)
    INVENTORY_RECORD_WRAPPED_FIELD(CResidentInfo, resident_info)
    INVENTORY_RECORD_FIELD(str_temperature)
    INVENTORY_RECORD_FIELD(temperature_status)
    INVENTORY_RECORD_FIELD(disable_status)
    INVENTORY_RECORD_FIELD(disable_reason)
};

class CPersonnelPoolParam : public CWrapperRecord<PersonnelPoolParam> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(is_video_person)
    INVENTORY_RECORD_FIELD(page_index)
    INVENTORY_RECORD_FIELD(page_size)
    INVENTORY_RECORD_FIELD(person_name)
    INVENTORY_RECORD_FIELD(person_code)
    INVENTORY_RECORD_ID_LIST_FIELD(person_ids)
    INVENTORY_RECORD_ID_LIST_FIELD(vs_group_ids)
    INVENTORY_RECORD_FIELD(b_depth_traversal)
    INVENTORY_RECORD_FIELD(max_num)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CCustomFieldInfor, custom_field_infos)
    INVENTORY_RECORD_FIELD(indoor_name)
    INVENTORY_RECORD_FIELD(indoor_location)
    INVENTORY_RECORD_FIELD(addtiondal_info_field)
    INVENTORY_RECORD_FIELD(b_logical_operator)
};

class CSendPersonToFaceMatchGroupsParam : public CWrapperRecord<SendPersonToFaceMatchGroupsParam> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_ID_LIST_FIELD(person_ids)
    INVENTORY_RECORD_ID_LIST_FIELD(group_ids)
};

class CFaceMatchPersonError : public CWrapperRecord<FaceMatchPersonError> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(person_id)
    INVENTORY_RECORD_FIELD(person_name)
    INVENTORY_RECORD_FIELD(group_id)
    INVENTORY_RECORD_FIELD(group_name)
    INVENTORY_RECORD_FIELD(error_code)
};

class CCustomFieldPersonError : public CWrapperRecord<CustomFieldPersonError> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(field_id)
    INVENTORY_RECORD_FIELD(field_name)
    INVENTORY_RECORD_FIELD(error_code)
};

class CPersonnelPoolManagerObserverParam : public CWrapperRecord<PersonnelPoolManagerObserverParam>,
                                           public PersonnelPoolManagerStates {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(enum_state_)
    INVENTORY_RECORD_FIELD(error_code_)
    INVENTORY_RECORD_FIELD(person_code_)
    INVENTORY_RECORD_FIELD(person_id_)
    INVENTORY_RECORD_FIELD(upload_all_success_)
};

}  // namespace Inventory
