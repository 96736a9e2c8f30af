#include "Download/WebServiceComm/CmsVisitor.h"

#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsPersonFieldReader.h"
#include "Download/WebServiceComm/CmsPersonList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kVisitorGroupArrayPath = "/ResponseStatus/Data/VisitorGroupList/VisitorGroup";
constexpr const char* kVisitorArrayPath = "/ResponseStatus/Data/VisitorList/Visitor";
constexpr const char* kVisitorTotalPath = "/ResponseStatus/Data/VisitorList/TotalNum";

// The texts of a visitor entry: the personal ones arrive enciphered.
struct TextField {
    const char* key;
    std::string PersonInfor::*field;
    bool ciphered;
};
constexpr TextField kTexts[] = {
    {"BaseInfo/FullName", &PersonInfor::person_full_name, true},
    {"BaseInfo/GivenName", &PersonInfor::person_given_name, true},
    {"BaseInfo/FamilyName", &PersonInfor::person_family_name, true},
    {"BaseInfo/Description", &PersonInfor::description, true},
    {"BaseInfo/Email", &PersonInfor::email, true},
    {"BaseInfo/PhoneNum", &PersonInfor::phone, true},
    {"BaseInfo/PersonCode", &PersonInfor::person_code, false},
    {"BaseInfo/IdentifiyCode", &PersonInfor::identifiy_code, true},
    {"BaseInfo/FullPath", &PersonInfor::group_full_path, false},
    {"BaseInfo/PhotoUrl", &PersonInfor::photo_url, false},
    {"BaseInfo/SmallPhotoUrl", &PersonInfor::small_photo_url, false},
};

ID ReadId(Wirelink::CRapidJsonProto& doc, const std::string& path) { return static_cast<ID>(doc.get_int64(path, -1)); }

}  // namespace

void ParseVisitorRawData(PersonInfor& visitor, Wirelink::CRapidJsonProto& doc, const std::string& prefix, ID site,
                         VisitorAnswer answer) {
    const CPersonFieldReader reader(doc, prefix, site);
    for (const TextField& f : kTexts) {
        visitor.*f.field = f.ciphered ? reader.Deciphered(f.key) : reader.Text(f.key);
    }
    visitor.gender = static_cast<PersonnelPoolStatus::Gender>(reader.Int("BaseInfo/Gender"));
    visitor.person_id = reader.Id("ID");
    visitor.begin_date = reader.Seconds("BaseInfo/BeginDate");
    visitor.end_date = reader.Seconds("BaseInfo/EndDate");
    if (answer == VisitorAnswer::kSearch) {
        visitor.person_group_id = reader.Id("BaseInfo/PersonGroupID");
        visitor.person_type = static_cast<PersonnelPoolStatus::PersonType>(reader.Int("BaseInfo/Type"));
    } else {
        visitor.person_group_id = reader.Id("BaseInfo/VisitorGroupID");
        ReadCustomFieldList(reader, "CustomFieldList/CustomField", visitor.vc_custom_fields);
    }
}

bool ParseVisitorGroupListRawData(CmsGetVisitorGroup& result, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        return false;
    }
    const int count = doc->get_count(kVisitorGroupArrayPath);
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(kVisitorGroupArrayPath, i);
        VisitorGroup group;
        group.id = ReadId(*doc, p + "ID");
        group.group_name = doc->get_string(p + "BaseInfo/Name", "");
        result.group_list.push_back(std::move(group));
    }
    return true;
}

bool ParseVisitorListRawData(CmsGetVisitor& result, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        return false;
    }
    result.visitor_page.total_num = doc->get_int(kVisitorTotalPath, -1);
    const int count = doc->get_count(kVisitorArrayPath);
    for (int i = 1; i <= count; ++i) {
        PersonInfor visitor;
        ParseVisitorRawData(visitor, *doc, ArrayItemPrefix(kVisitorArrayPath, i), kHostWorkstationID,
                            VisitorAnswer::kSearch);
        result.visitor_page.vs_persons.push_back(std::move(visitor));
    }
    return true;
}

bool ParseVisitorResultRawDataPersons(CmsGetPersons& result, int& total_num, const std::string& raw,
                                      unsigned int site_id) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        return false;
    }
    total_num = doc->get_int(kVisitorTotalPath, -1);
    const int count = doc->get_count(kVisitorArrayPath);
    for (int i = 1; i <= count; ++i) {
        PersonInfor visitor;
        ParseVisitorRawData(visitor, *doc, ArrayItemPrefix(kVisitorArrayPath, i), site_id, VisitorAnswer::kById);
        result.persons.push_back(std::move(visitor));
    }
    return true;
}

namespace {

// Sends one visitor-service search and hands its body to `parse`; logs the
// outcome under `function`.
template <typename Result, typename Parse>
bool RunVisitorSearch(const char* function, const char* path, std::string body, Result& result, Parse parse) {
    WebServiceRequestStruct request(function, "GET", path);
    request.limits = Wren::Base::kStandardLogLimits;
    request.module = CmsVisitorPaths::kModule;
    request.body = std::move(body);
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    if (!parse(result, raw)) {
        REQUEST_LOG_ERROR_AS(function, "failed, [MainError: %d],[SubError: %d]", result.error.GetMainError(),
                             result.error.GetSubError());
        return false;
    }
    REQUEST_LOG_INFO_AS(function, "success");
    return true;
}

}  // namespace
}  // namespace details

bool CmsGetVisitorGroup::GetCmsCmsGetVisitorGroup(CmsGetVisitorGroup& result, const VisitorGroupParam& param) {
    details::CRequestBody body("PersonGroupRequest");
    body.Set("SearchCriteria/VisitorGroupName", param.group_name);
    return details::RunVisitorSearch("GetCmsCmsGetVisitorGroup", CmsVisitorPaths::kVisitorGroupsPath, body.Text(),
                                     result, &details::ParseVisitorGroupListRawData);
}

bool CmsGetVisitor::GetCmsCmsGetVisitor(CmsGetVisitor& result, const VisitorParam& param) {
    details::CRequestBody body("VisitorListRequest");
    body.Set("PageIndex", param.i_page_index)
        .Set("PageSize", param.i_page_size)
        .Set("SearchCriteria/VisitorGroupID",
             param.group_id == INVALID_ID ? std::int64_t{-1} : std::int64_t{param.group_id})
        .Set("SearchCriteria/PersonName", param.visitor_name);
    const bool ok = details::RunVisitorSearch("GetCmsCmsGetVisitor", CmsVisitorPaths::kVisitorsPath, body.Text(),
                                              result, &details::ParseVisitorListRawData);
    if (ok) {
        result.visitor_page.search_param = param;
    }
    return ok;
}

bool CmsGetPersons::GetVisitorByID(CmsGetPersons& result, ID visitor_id, ID site_id) {
    using namespace details;
    constexpr const char* kFunction = "GetVisitorByID";
    CRequestBody body("VisitorListRequest");
    body.Set("Field", "CardList,CustomFieldList").Set("SearchCriteria/VisitorIDList", std::to_string(visitor_id));
    WebServiceRequestStruct request(kFunction, "GET", CmsVisitorPaths::kVisitorsPath);
    request.limits = Wren::Base::kStandardLogLimits;
    request.body = body.Text();
    request.site = site_id;
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    if (!ParseVisitorResultRawDataPersons(result, result.total_num, raw, site_id)) {
        REQUEST_LOG_ERROR_AS(kFunction, "failed, [MainError: %d],[SubError: %d]", result.error.GetMainError(),
                             result.error.GetSubError());
        return false;
    }
    REQUEST_LOG_INFO_AS(kFunction, "success");
    return true;
}

}  // namespace Inventory
