#include "Download/WebServiceComm/CmsPersonList.h"

#include <limits>
#include <memory>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsPersonFieldReader.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

// Both requests log under the search's name; the prefix tells them apart.
constexpr const char* kFailedText = "[CmsGetPersons::GetCmsGetPersons] failed";
constexpr const char* kEmptyText = "[CmsGetPersons::GetCmsGetPersons] failed, strRawData empty";

constexpr const char* kListPrefix = "/ResponseStatus/Data/PersonList/";
constexpr const char* kListArray = "/ResponseStatus/Data/PersonList/Person";
constexpr const char* kSinglePrefix = "/ResponseStatus/Data/Person/";
constexpr const char* kSingleNode = "/ResponseStatus/Data/Person";

// Additional information types of a person answer.
enum AdditionalInfoType : std::int32_t {
    kResidentDevices = 4,
    kIdentityCode = 7,
    kFaceMatchGroup = 10,
    kResidentDeviceName = 11,
    kResidentNumber = 20,
};

std::string JoinIds(const std::vector<ID>& ids) { return Wren::Base::StringUtil::Array2String(ids, ','); }

void ReadBaseInfo(const CPersonFieldReader& read, PersonInfor& person) {
    person.person_full_name = read.Deciphered("BaseInfo/FullName");
    person.person_given_name = read.Deciphered("BaseInfo/GivenName");
    person.person_family_name = read.Deciphered("BaseInfo/FamilyName");
    person.description = read.Deciphered("BaseInfo/Description");
    person.email = read.Deciphered("BaseInfo/Email");
    person.phone = read.Deciphered("BaseInfo/PhoneNum");
    person.gender = static_cast<PersonnelPoolStatus::Gender>(read.Int("BaseInfo/Gender"));
    person.person_code = read.Text("BaseInfo/PersonCode");
    person.person_group_id = read.Id("BaseInfo/PersonGroupID");
    person.group_full_path = read.Text("BaseInfo/FullPath");
    person.b_group_path_valid = read.Flag("BaseInfo/IsNeedShowGroupName", 1);
    person.disable_status = read.Int("BaseInfo/DisableStatus");
    person.disable_reason = read.Text("BaseInfo/DisableReason");
    person.person_id = read.Id("ID");
    person.photo_url = read.Text("BaseInfo/PhotoUrl");
    person.small_photo_url = read.Text("BaseInfo/SmallPhotoUrl");
    person.person_type = static_cast<PersonnelPoolStatus::PersonType>(read.Int("BaseInfo/Type"));
    person.begin_date = read.Seconds("BaseInfo/BeginDate");
    person.end_date = read.Seconds("BaseInfo/EndDate");
    person.str_startvalid_date = read.Text("BaseInfo/BeginDate");
    person.str_endvalid_date = read.Text("BaseInfo/EndDate");
}

void ReadAdditionalInfo(const CPersonFieldReader& read, PersonInfor& person) {
    constexpr const char* kArray = "Additionalinfos/Additionalinfo";
    read.ForEachItem(kArray, [&person](const CPersonFieldReader& info) {
        switch (info.Int("Type")) {
            case kResidentDevices:
                Wren::Base::StringUtil::String2Array(info.Text("Value"), ',', person.resident_info.device_ids);
                break;
            case kIdentityCode:
                person.identifiy_code = info.Deciphered("Value");
                break;
            case kFaceMatchGroup: {
                FaceMatchGroupInPerson group;
                group.id = info.Id("ID");
                group.name = info.Text("BaseInfo/Name");
                group.similarity = info.Int("ExtendInfo/Similarity");
                person.vc_facial_match_groups.push_back(std::move(group));
                break;
            }
            case kResidentDeviceName:
                person.resident_info.device_name = info.Text("Value");
                break;
            case kResidentNumber:
                person.resident_info.resident_no = info.Text("Value");
                break;
            default:
                break;  // the other types carry nothing this library keeps
        }
     });
}

void ReadCards(const CPersonFieldReader& read, PersonInfor& person) {
    constexpr const char* kArray = "CardList/Card";
    read.ForEachItem(kArray, [&person](const CPersonFieldReader& item) {
        CardInfo card;
        card.id = item.Id("ID");
        card.card_no = item.Text("CardNo");
        card.secondband_cardno = item.Text("SecondbandCardNo");
        card.card_type = static_cast<PersonnelPoolStatus::CardType>(item.Int("Type"));
        card.is_virtual_card = item.Flag("IsVirtualCard");
        card.is_temp_card = item.Flag("IsTempCard");
        card.status = item.Flag("Status");
        card.disable_status = item.Int("DisableStatus");
        card.disable_reason = item.Text("DisableReason");
        if (card.is_temp_card) {
            card.tmpcard_startvalid_date = item.Seconds("TempCardStartValidDatetime");
            card.tmpcard_endvalid_date = item.Seconds("TempCardEndVaildDatetime");
            card.str_tmpcard_startvalid_date = item.Text("TempCardStartValidDatetime");
            card.str_tmpcard_endvalid_date = item.Text("TempCardEndVaildDatetime");
        }
        person.vc_card.push_back(std::move(card));
     });
}

void ReadFingerprints(const CPersonFieldReader& read, PersonInfor& person) {
    constexpr const char* kArray = "FingerPrintList/FingerPrint";
    read.ForEachItem(kArray, [&person](const CPersonFieldReader& item) {
        FingerPrintInfo print;
        print.id = item.Id("ID");
        print.data = item.Text("Data");
        print.type = static_cast<PersonnelPoolStatus::FingerPrintType>(item.Int("Type"));
        print.name = item.Text("Name");
        print.related_card_no = item.Text("RelatedCardNo");
        person.vc_fingerprint.push_back(std::move(print));
     });
}

PersonInfor ReadPerson(const CPersonFieldReader& read) {
    PersonInfor person;
    ReadBaseInfo(read, person);
    ReadCustomFieldList(read, "CustomFieldList/CustomField", person.vc_custom_fields);
    ReadAdditionalInfo(read, person);
    ReadCards(read, person);
    ReadFingerprints(read, person);
    return person;
}

// The caller's limit as the parser takes it: 0xFFFFFFFF (no limit) is -1,
// and a limit beyond what a total can reach is no limit either, rather than
// a negative number that every total would exceed.
int SignedLimit(ID maxNum) {
    if (maxNum == INVALID_ID || maxNum > static_cast<ID>(std::numeric_limits<int>::max())) {
        return -1;
    }
    return static_cast<int>(maxNum);
}

void LogFailure(const char* function, const Wren::Base::Error::ErrorCode& error) {
    REQUEST_LOG_ERROR_AS(function, "%s, [MainError: %d],[SubError: %d]", kFailedText, error.GetMainError(),
                         error.GetSubError());
}

// Sends `request` and parses its answer; the two requests differ only in
// what they send and how the answer is read.
bool SendAndParse(const WebServiceRequestStruct& request, CmsGetPersons& result, int maxNum, bool single) {
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    if (!ParseSearchResultRawDataPersons(result, result.total_num, raw, maxNum, single, request.site)) {
        LogFailure(request.function, result.error);
        return false;
    }
    return true;
}

}  // namespace

void SearchParamTOXML(std::string& body, const PersonnelPoolParam& param) {
    CRequestBody doc("PersonListRequest");
    doc.Set("PageIndex", param.page_index)
        .Set("PageSize", param.page_size)
        .Set("SearchCriteria/PersonName", param.person_name)
        .Set("SearchCriteria/PersonCode", param.person_code)
        .Set("SearchCriteria/PersonIDList", JoinIds(param.person_ids));
    if (!param.vs_group_ids.empty() && param.vs_group_ids.front() != INVALID_ID) {
        doc.Set("SearchCriteria/PersonGroupIDs", JoinIds(param.vs_group_ids));
    }
    doc.Set("SearchCriteria/IncludeSubNodes", param.b_depth_traversal);
    if (param.is_video_person) {
        doc.Set("SearchCriteria/PersonTypes", CmsGetPersons::kVideoPersonTypes);
    }
    for (std::size_t i = 0; i < param.custom_field_infos.size(); ++i) {
        const CustomFieldInfor& field = param.custom_field_infos[i];
        const std::string prefix = ArrayItemPrefix("SearchCriteria/CustomFieldList/CustomField", static_cast<int>(i + 1));
        doc.Set(prefix + "ID", field.id)
            .Set(prefix + "CustomFieldType", static_cast<std::int32_t>(field.custom_field_type_))
            .Set(prefix + "CustomFieldValue", field.value);
    }
    // The filters are numbered over the non-empty ones, the location first.
    struct AdditionalFilter {
        std::int32_t type;
        const std::string& value;
    };
    const AdditionalFilter filters[] = {{20, param.indoor_location}, {11, param.indoor_name}};
    int number = 0;
    for (const AdditionalFilter& filter : filters) {
        if (filter.value.empty()) {
            continue;
        }
        const std::string prefix = ArrayItemPrefix("SearchCriteria/AdditionalInfoList/AdditionalInfo", ++number);
        doc.Set(prefix + "Type", filter.type).Set(prefix + "Value", filter.value);
    }
    doc.Set("SearchCriteria/AdditionalInfoList/LogicalOperator", param.b_logical_operator);
    if (!param.is_video_person) {
        doc.Set("Field", CmsGetPersons::kSearchFields).Set("AdditionalInfoField", param.addtiondal_info_field);
    }
    body = doc.Text();
}

bool ParseSearchResultRawDataPersons(CmsGetPersons& result, int& total_num, const std::string& raw,
                                     const int& max_num, bool single, unsigned int site_id) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        return false;
    }
    if (single) {
        // An answer without a person names nobody: a person made of
        // defaults would be cached and handed out as if it existed.
        if (doc->has_node(kSingleNode)) {
            result.persons.push_back(ReadPerson(CPersonFieldReader(*doc, kSinglePrefix, site_id)));
        }
        return true;
    }
    total_num = doc->get_int(std::string(kListPrefix) + "TotalNum", -1);
    if (max_num != -1 && total_num > max_num) {
        result.b_over_limit = true;
        return false;
    }
    const int count = doc->get_count(kListArray);
    for (int i = 1; i <= count; ++i) {
        result.persons.push_back(ReadPerson(CPersonFieldReader(*doc, ArrayItemPrefix(kListArray, i), site_id)));
    }
    return true;
}

}  // namespace details

bool CmsGetPersons::GetCmsGetPersons(CmsGetPersons& result, const PersonnelPoolParam& param) {
    details::WebServiceRequestStruct request("GetCmsGetPersons", "GET", kPersonsPath);
    request.limits = Wren::Base::kStandardLogLimits;
    details::SearchParamTOXML(request.body, param);
    request.site = kHostWorkstationID;
    request.sendFailedText = details::kFailedText;
    request.logsEmptyBody = false;  // an empty page fails without a line; the by-id request logs it
    return details::SendAndParse(request, result, details::SignedLimit(param.max_num), false);
}

bool CmsGetPersons::GetPersonByID(CmsGetPersons& result, ID person_id, ID site_id, std::string additional_info_types) {
    details::WebServiceRequestStruct request("GetPersonByID", "GET", kPersonByIdPrefix + std::to_string(person_id));
    request.limits = Wren::Base::kStandardLogLimits;
    details::CRequestBody body("PersonListRequest");
    // "AddtiondalInfoField" is the spelling this path reads.
    body.Set("Field", kByIdFields).Set("AddtiondalInfoField", additional_info_types);
    request.body = body.Text();
    request.site = site_id;
    request.sendFailedText = details::kFailedText;
    request.emptyBodyText = details::kEmptyText;
    if (!details::SendAndParse(request, result, -1, true)) {
        return false;
    }
    REQUEST_LOG_INFO_AS(request.function, "[CmsGetPersons::GetCmsGetPersons] success");
    return true;
}

}  // namespace Inventory
