#include "Download/WebServiceComm/CmsPersonUpload.h"

#include <memory>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Encrypt.h"
#include "WrenBase/StringUtil.h"
#include "WrenBase/TimeUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kPersonPartsPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/";
constexpr const char* kNewPersonIdPath = "/ResponseStatus/Data/PersonList/Person[1]/ID";
constexpr const char* kFaceErrorArrayPath = "/ResponseStatus/Data/FacialMatchPersonErrorList/FacialMatchPersonError";
constexpr const char* kFieldErrorArrayPath = "/ResponseStatus/Data/CustomFieldErrorDataList/CustomFieldErrorData";

// The platform's answer when the access configuration changed under the
// upload; the photo was stored all the same.
constexpr int kAccessChangedSubError = 3208;

// Additional information types of a person's measured temperature.
constexpr int kTemperatureInfoType = 15;
constexpr int kTemperatureStatusInfoType = 16;

// The personal texts of a person, enciphered in the order they are written.
struct PersonalText {
    const char* key;
    std::string PersonInfor::*field;
};
constexpr PersonalText kPersonalTexts[] = {
    {"FullName", &PersonInfor::person_full_name},
    {"FamilyName", &PersonInfor::person_family_name},
    {"GivenName", &PersonInfor::person_given_name},
    {"Email", &PersonInfor::email},
    {"PhoneNum", &PersonInfor::phone},
    {"Description", &PersonInfor::description},
};

// The uploads set neither a time-out nor a send pattern.
WebServiceRequestStruct UploadRequest(const char* function, const char* method, std::string path,
                                      const char* failedText) {
    WebServiceRequestStruct request(function, method, std::move(path));
    request.limits = Wren::Base::kStandardLogLimits;
    request.carrier = BodyCarrier::kSendData;
    request.standardPattern = false;
    request.sendFailedText = failedText;
    return request;
}

// Sends without the shared send's handling of failures and empty answers,
// for the two uploads whose failed or empty exchanges mean more.
bool ExchangeUpload(const char* method, const std::string& path, const std::string& body, const char* module,
                    std::shared_ptr<Wirelink::CClientRecvInfo>& recv) {
    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method(method);
    send->SetVal_URL(path);
    send->SetVal_send_data(body);
    if (module != nullptr) {
        send->SetVal_PMX_Plugin_ID(module);
    }
    recv = std::make_shared<Wirelink::CClientRecvInfo>();
    return Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, kHostWorkstationID);
}

void LogRefusal(const char* function, const char* failedText, const Wren::Base::Error::ErrorCode& error) {
    REQUEST_LOG_ERROR_AS(function, "%s, [MainError: %d],[SubError: %d]", failedText, error.GetMainError(),
                         error.GetSubError());
}

// The temperature of a person just created. The person exists whatever
// happens here, so a failure does not fail the upload; it is logged and
// left in `error` for the caller to see.
void SendTemperature(const PersonInfor& person, ID person_id, Wren::Base::Error::ErrorCode& error) {
    constexpr const char* kFunction = "SendCmsSendPerson";
    CRequestBody body("Additionalinfos");
    body.Set("Additionalinfo[1]/Type", kTemperatureInfoType)
        .Set("Additionalinfo[1]/Value", person.str_temperature)
        .Set("Additionalinfo[2]/Type", kTemperatureStatusInfoType)
        .Set("Additionalinfo[2]/Value", person.temperature_status);
    std::shared_ptr<Wirelink::CClientRecvInfo> recv;
    if (!ExchangeUpload("PUT", PersonPartPath(person_id, "/Additionalinfos"), body.Text(), nullptr, recv)) {
        error = recv->GetVal_Error_code();
        LogRefusal(kFunction, "failed", error);
        return;
    }
    if (recv->GetVal_Receive_Data().empty()) {
        return;  // nothing refused
    }
    Wren::Base::Error::ErrorCode answer;
    ParseError(answer, ParseAnswer(recv->GetVal_Receive_Data()));
    if (!IsServerSuccess(answer)) {
        LogRefusal(kFunction, "temperature refused", answer);
        error = answer;
    }
}

}  // namespace

std::string PersonPartPath(ID person_id, const char* tail) {
    return kPersonPartsPath + Wren::Base::StringUtil::T2String(person_id) + tail;
}

bool SendPersonTOXML(std::string& body, const PersonInfor& person) {
    body.clear();
    CRequestBody request("PersonList");
    const std::string base = "Person[1]/BaseInfo/";
    if (person.person_group_id != INVALID_ID) {
        request.Set(base + "PersonGroupID", person.person_group_id);
    }
    request.Set(base + "PersonCode", person.person_code)
        .Set(base + "Gender", static_cast<std::int32_t>(person.gender))
        .Set(base + "Type", static_cast<std::int32_t>(person.person_type));
    if (person.begin_date != -1) {
        request.Set(base + "BeginDate", Wren::Base::TimeUtil::TimeT2StrDatetime(person.begin_date));
    }
    if (person.end_date != -1) {
        request.Set(base + "EndDate", Wren::Base::TimeUtil::TimeT2StrDatetime(person.end_date));
    }
    for (const PersonalText& text : kPersonalTexts) {
        std::string cipher;
        // A text that cannot be enciphered is not sent at all: neither in
        // the clear nor as an empty text the server would store.
        if (!Keystone::PrivateEncrypt::PrivateAESEncryptUseSHA(cipher, person.*text.field)) {
            return false;
        }
        request.Set(base + text.key, cipher);
    }
    body = request.Text();
    return true;
}

void SendPersonToFaceGroupsTOXML(std::string& body, const SendPersonToFaceMatchGroupsParam& param) {
    CRequestBody request("FacialMatchGroupsPersonsReq");
    request.Set("PersonIDs", Wren::Base::StringUtil::Array2String(param.person_ids, ','))
        .Set("GroupIDs", Wren::Base::StringUtil::Array2String(param.group_ids, ','));
    body = request.Text();
}

void SendPersonCustomFieldTOXML(std::string& body, const std::vector<CustomFieldInfor>& fields) {
    CRequestBody request("CustomFieldList");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string p = "CustomField[" + std::to_string(i + 1) + "]/";
        request.Set(p + "ID", fields[i].id)
            .Set(p + "CustomFieldName", fields[i].name)
            .Set(p + "CustomFieldValue", fields[i].value);
    }
    body = request.Text();
}

bool ParseFaceMatchErrorListRawData(CmsSendPersonToFaceGroups& result, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    const int count = doc->get_count(kFaceErrorArrayPath);
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(kFaceErrorArrayPath, i);
        FaceMatchPersonError entry;
        entry.person_id = static_cast<ID>(doc->get_int64(p + "Person/ID", -1));
        entry.person_name = doc->get_string(p + "Person/BaseInfo/FullName", "");
        entry.group_id = static_cast<ID>(doc->get_int64(p + "Group/ID", -1));
        entry.group_name = doc->get_string(p + "Group/Name", "");
        entry.error_code = doc->get_int(p + "Error", -1);
        result.face_match_errors.push_back(std::move(entry));
    }
    return IsServerSuccess(result.error);
}

bool ParseCustomFieldErrorListRawData(CmsSendPersonCustomField& result, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    const int count = doc->get_count(kFieldErrorArrayPath);
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(kFieldErrorArrayPath, i);
        CustomFieldPersonError entry;
        entry.field_id = static_cast<ID>(doc->get_int64(p + "ID", -1));
        entry.field_name = doc->get_string(p + "CustomFieldName", "");
        entry.error_code = doc->get_int(p + "ErrorCode", -1);
        result.custom_field_errors.push_back(std::move(entry));
    }
    return IsServerSuccess(result.error);
}

}  // namespace details

bool CmsSendPerson::SendCmsSendPerson(CmsSendPerson& result, const PersonInfor& person) {
    using namespace details;
    constexpr const char* kFailed = "[CmsSendPerson::SendCmsSendPerson] failed";
    WebServiceRequestStruct request = UploadRequest("SendCmsSendPerson", "POST", kPersonsPath, kFailed);
    request.emptyBodyText = "[CmsSendPerson::SendCmsSendPerson] failed, strRawData empty";
    if (!SendPersonTOXML(request.body, person)) {
        result.error = PersonUploadErrors::Own(PersonUploadErrors::kEncipherFailedSubError);
        LogRefusal(request.function, "[CmsSendPerson::SendCmsSendPerson] not sent, encipher failed", result.error);
        return false;
    }
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        LogRefusal(request.function, kFailed, result.error);
        return false;
    }
    const ID newId = static_cast<ID>(doc->get_int64(kNewPersonIdPath, -1));
    if (newId == INVALID_ID) {
        // Without an id nothing can follow: a temperature, photo or link
        // would go to a person that does not exist.
        result.error = PersonUploadErrors::Own(PersonUploadErrors::kNoPersonIdSubError);
        LogRefusal(request.function, "[CmsSendPerson::SendCmsSendPerson] failed, no person id", result.error);
        return false;
    }
    result.person_id = newId;
    REQUEST_LOG_INFO_AS(request.function, "[CmsSendPerson::SendCmsSendPerson] success");
    if (!person.str_temperature.empty()) {
        SendTemperature(person, result.person_id, result.error);
    }
    return true;
}

bool CmsSendPersonPhoto::SendCmsSendPersonPhoto(CmsSendPersonPhoto& result, const std::string& photo, ID person_id) {
    using namespace details;
    constexpr const char* kFunction = "SendCmsSendPersonPhoto";
    CRequestBody body("PersonPhotoRequest");
    body.Set("PersonPhotoData", Wren::Base::Encrypt::Base64Encode(photo));

    // A failed exchange that carries sub error 3208 still brings the answer
    // to read.
    std::shared_ptr<Wirelink::CClientRecvInfo> recv;
    if (!ExchangeUpload("PUT", PersonPartPath(person_id, "/Photo"), body.Text(), nullptr, recv)) {
        const Wren::Base::Error::ErrorCode& sendError = recv->GetVal_Error_code();
        if (sendError.GetSubError() != kAccessChangedSubError) {
            result.error = sendError;
            LogRefusal(kFunction, "[CmsSendPersonPhoto::SendCmsSendPersonPhoto] failed", sendError);
            return false;
        }
        REQUEST_LOG_INFO_AS(kFunction, "success,but CMS_ACCESS_CHANGE");
    }
    const std::string& raw = recv->GetVal_Receive_Data();
    if (raw.empty()) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, strRawData empty");
        return false;
    }
    ParseError(result.error, ParseAnswer(raw));
    if (result.error.GetSubError() == kAccessChangedSubError) {
        result.error.SetSubError(0);
        REQUEST_LOG_INFO_AS(kFunction, "success,but CMS_ACCESS_CHANGE");
    }
    if (!IsServerSuccess(result.error)) {
        LogRefusal(kFunction, " failed", result.error);
        return false;
    }
    REQUEST_LOG_INFO_AS(kFunction, " success");
    return true;
}

bool CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups(CmsSendPersonToFaceGroups& result,
                                                              const SendPersonToFaceMatchGroupsParam& param) {
    using namespace details;
    constexpr const char* kFailed = "[CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups] failed";
    constexpr const char* kFunction = "SendCmsSendPersonToFaceGroups";
    std::string body;
    SendPersonToFaceGroupsTOXML(body, param);
    std::shared_ptr<Wirelink::CClientRecvInfo> recv;
    if (!ExchangeUpload("POST", kFaceGroupPersonsPath, body, kModule, recv)) {
        result.error = recv->GetVal_Error_code();
        LogRefusal(kFunction, kFailed, result.error);
        return false;
    }
    const std::string& raw = recv->GetVal_Receive_Data();
    if (raw.empty()) {
        return true;  // the service answers nothing when it refused no one
    }
    if (!ParseFaceMatchErrorListRawData(result, raw)) {
        LogRefusal(kFunction, kFailed, result.error);
        return false;
    }
    REQUEST_LOG_INFO_AS(kFunction, "[CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups] success");
    return true;
}

bool CmsSendPersonCustomField::SendCmsSendPersonCustomField(CmsSendPersonCustomField& result,
                                                            const std::vector<CustomFieldInfor>& fields, ID person_id) {
    using namespace details;
    constexpr const char* kFailed = "[CmsSendPersonCustomField::SendCmsSendPersonCustomField] failed";
    WebServiceRequestStruct request =
        UploadRequest("SendCmsSendPersonCustomField", "PUT", PersonPartPath(person_id, "/CustomFields"), kFailed);
    request.emptyBodyText = "[CmsSendPersonCustomField::SendCmsSendPersonCustomField] failed, strRawData empty";
    SendPersonCustomFieldTOXML(request.body, fields);
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    if (!ParseCustomFieldErrorListRawData(result, raw)) {
        LogRefusal(request.function, kFailed, result.error);
        return false;
    }
    REQUEST_LOG_INFO_AS(request.function, "[CmsSendPersonCustomField::SendCmsSendPersonCustomField] success");
    return true;
}

}  // namespace Inventory
