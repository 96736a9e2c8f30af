// The radar details: zones and alarm lines of the listed radars, from the
// intrusion-alarm module.

#include <map>
#include <memory>
#include <vector>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

constexpr const char* kRadarDetailsPath = "/OPCAL/Hornbeam/IntrusionAlarm/V1/Radar/RadarDetails";
constexpr const char* kIntrusionAlarmModule = "intrusionalarm.s";
constexpr const char* kRadarEntryArrayPath = "/ResponseStatus/Data/RadarElementList/RadarElement";

// Zones and alarm lines share one layout: an id and a name per entry.
RuleInRadarList ReadRules(Wirelink::CRapidJsonProto& doc, const std::string& arrayPath, ID radar) {
    RuleInRadarList rules;
    const int count = doc.get_count(arrayPath);
    rules.reserve(static_cast<std::size_t>(count));
    for (int j = 1; j <= count; ++j) {
        const std::string z = ArrayItemPrefix(arrayPath, j);
        RuleInRadar rule;
        rule.id = static_cast<ID>(doc.get_int64(z + "ID", -1));
        rule.name = doc.get_string(z + "BaseInfo/Name", "");
        rule.radar_id = radar;
        rules.push_back(std::make_shared<CRuleInRadar>(rule));
    }
    return rules;
}

// The radars not marked deleted, in list order: a deleted radar has nothing
// left to ask for.
std::vector<ID> RadarsToAsk(const CmsRadarElementList& list) {
    std::vector<ID> ids;
    for (const CmsRadar& radar : list.element_list) {
        if (radar.method != RECORD_METHOD_DELETE) {
            ids.push_back(radar.element_attribute.element_id);
        }
    }
    return ids;
}

}  // namespace

bool ParseRawRadarDetailData(CmsRadarElementList& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    // A refusal must not read as "no zones": the radars would then lose the
    // zones they have.
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    std::map<ID, std::vector<std::size_t>> recordsById;
    for (std::size_t i = 0; i < list.element_list.size(); ++i) {
        recordsById[list.element_list[i].element_attribute.element_id].push_back(i);
    }
    const int count = doc->get_count(kRadarEntryArrayPath);
    for (int i = 1; i <= count; ++i) {
        const std::string r = ArrayItemPrefix(kRadarEntryArrayPath, i);
        const ID radar = static_cast<ID>(doc->get_int64(r + "ID", -1));
        const auto records = recordsById.find(radar);
        // Read the entry even when no record matches: the same answer text
        // is read the same way whatever the list holds.
        RuleInRadarList zones = ReadRules(*doc, r + "RadarZoneList/RadarZone", radar);
        RuleInRadarList alarmLines = ReadRules(*doc, r + "AlarmLineRuleList/AlarmLineRule", radar);
        if (records == recordsById.end()) {
            continue;
        }
        for (const std::size_t index : records->second) {
            RadarAttributeStruct& part = list.element_list[index].radar_attribute;
            part.zones = zones;
            part.alarm_lines = alarmLines;
        }
    }
    return true;
}

}  // namespace details

bool CmsRadarElementList::GetCmsRadarDetails(CmsRadarElementList& list) {
    const std::vector<ID> ids = details::RadarsToAsk(list);
    if (ids.empty()) {
        return true;
    }
    details::CRequestBody body("RadarDetailsRequest");
    body.Set("ExtraRequest/RadarElementIDs", Wren::Base::StringUtil::Array2String(ids, ','));

    details::WebServiceRequestStruct request("GetCmsRadarDetails", "GET", details::kRadarDetailsPath);
    request.body = body.Text();
    request.timeoutMs = kDetailsTimeoutMs;
    request.module = details::kIntrusionAlarmModule;
    // An empty answer attaches nothing and is not a failure: a module with
    // no zones for these radars may answer so.
    request.emptyBodyText = "radar details answer empty, no zones attached";
    std::string raw;
    switch (details::SendWebServiceRequest(request, raw, list.error_code)) {
        case details::SendOutcome::kSendFailed:
            return false;
        case details::SendOutcome::kEmptyBody:
            return true;
        case details::SendOutcome::kAnswered:
            break;
    }
    if (!details::ParseRawRadarDetailData(list, raw)) {
        DOWNLOAD_LOG_ERROR_AS(request.function, "failed, [MainError: %d],[SubError: %d]",
                              list.error_code.GetMainError(), list.error_code.GetSubError());
        return false;
    }
    DOWNLOAD_LOG_INFO_AS(request.function, "success");
    return true;
}

}  // namespace Inventory
