#include "Download/WebServiceComm/CmsRecordSettingList.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kParseFunction = "ParseRecordSettingRawData";
constexpr const char* kRecordArrayPath = "/ResponseStatus/Data/RecordSettingList/RecordSetting";
constexpr const char* kTotalPath = "/ResponseStatus/Data/RecordSettingList/TotalNum";

// Own error values of the request (sub-system 2, main error 20).
constexpr int kEmptyPageError = 2001;
constexpr int kEmptyAnswerError = 2002;

// Reads of one record, relative to its prefix: integers default -1, texts
// empty, a flag is true only for 1.
class CRecordReader {
public:
    CRecordReader(Wirelink::CRapidJsonProto& doc, std::string prefix) : m_doc(doc), m_prefix(std::move(prefix)) {}

    std::int64_t Int(const std::string& key) { return m_doc.get_int64(m_prefix + key, -1); }
    ID Id(const std::string& key) { return static_cast<ID>(Int(key)); }
    bool Flag(const std::string& key) { return Int(key) == 1; }
    std::string Text(const std::string& key) { return m_doc.get_string(m_prefix + key, ""); }
    StorageMediaType Media(const std::string& key) { return static_cast<StorageMediaType>(Int(key)); }
    Stream::StreamType StreamOf(const std::string& key) { return static_cast<Stream::StreamType>(Int(key)); }

private:
    Wirelink::CRapidJsonProto& m_doc;
    const std::string m_prefix;
};

// Where the fields of the main or the auxiliary storage are; both have the
// same shape, the record's storage block.
#define INVENTORY_STORAGE_MEMBER_DECLARE(type, name, role, initial) type RecordSettingStruct::*role;
#define INVENTORY_STORAGE_MEMBER(type, name, role, initial) &RecordSettingStruct::name,

struct StorageFieldsStruct {
    const char* enableKey;
    const char* block;  // "MainStorage/" or "AuxStorage/"
    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_STORAGE_MEMBER_DECLARE, main)
};

constexpr StorageFieldsStruct kMainStorage{
    "EnableMainStorage",
    "MainStorage/",
    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_STORAGE_MEMBER, main)};

constexpr StorageFieldsStruct kAuxStorage{
    "EnableAuxStorage",
    "AuxStorage/",
    INVENTORY_RECORD_STORAGE_FIELDS(INVENTORY_STORAGE_MEMBER, aux)};

#undef INVENTORY_STORAGE_MEMBER
#undef INVENTORY_STORAGE_MEMBER_DECLARE

void ReadStorage(CRecordReader& read, const StorageFieldsStruct& fields, RecordSettingStruct& record) {
    record.*fields.enabled = read.Flag(fields.enableKey);
    if (!(record.*fields.enabled)) {
        return;
    }
    const std::string block = fields.block;
    record.*fields.passback = read.Flag(block + "EnableRecordPassback");
    if (record.*fields.passback) {
        const std::string p = block + "RecordPassbackParam/";
        record.*fields.serverId = read.Id(p + "RecordServerID");
        record.*fields.serverName = read.Text(p + "RecordServerName");
        record.*fields.media = read.Media(p + "StorageLocationType");
        return;
    }
    const std::string s = block + "RecordSettingParam/";
    record.*fields.media = read.Media(s + "StorageLocationType");
    record.*fields.serverId = read.Id(s + "RecordServerID");
    record.*fields.serverName = read.Text(s + "RecordServerName");
    record.*fields.streamType = read.StreamOf(s + "RecordingStreamType");
    record.*fields.templateId = read.Id(s + "ScheduleTemplateID");
    record.*fields.templateName = read.Text(s + "ScheduleTemplateName");
    record.*fields.streamServer = read.Text(s + "StreamMediaName");
    record.*fields.preRecord = read.Flag(s + "PreRecordingTime");
    record.*fields.delay = static_cast<int>(read.Int(s + "DelayRecordingTime"));
    record.*fields.anr = read.Flag(s + "EnableANR");
}

void ReadCentralStorage(CRecordReader& read, RecordSettingStruct& record) {
    record.is_enable_central = read.Flag("EnableCenterStorage");
    if (!record.is_enable_central) {
        return;
    }
    record.is_central_passback = read.Flag("CenterStorage/EnableCenterStorageRecordPassback");
    record.central_storage_media_type = read.Media("CenterStorage/CenterStorageType");
    record.central_record_server_id = read.Id("CenterStorage/CenterStorageMediaID");
    record.central_record_server_name = read.Text("CenterStorage/CenterStorageName");
    record.central_record_stream_type = read.StreamOf("CenterStorage/CenterStorageSteamType");
}

// ParseRecordSettingRawData, also handing out the announced total.
bool ParsePage(CmsRecordSettingList& out, bool& goOn, const std::string& text, ID site, std::int64_t& total,
               int& count) {
    goOn = false;
    total = -1;
    count = 0;
    if (text.empty()) {
        DownloadError::SetOwnError(out.error_code, kEmptyPageError, "");
        WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kWarningAndMore, kParseFunction,
                    "XML is incorrect");
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(text);
    ParseError(out.error_code, doc);
    if (!IsServerSuccess(out.error_code)) {
        WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kWarningAndMore, kParseFunction,
                    "record setting request failed: %d", out.error_code.GetSubError());
        return false;
    }
    count = std::max(doc->get_count(kRecordArrayPath), 0);
    total = doc->get_int64(kTotalPath, -1);
    const std::size_t before = out.record_settings.size();
    for (int i = 1; i <= count; ++i) {
        CRecordReader read(*doc, ArrayItemPrefix(kRecordArrayPath, i));
        RecordSettingStruct record;
        record.id_camera_element = read.Id("CameraElementID");
        record.id_workstation = read.Id("SiteID");
        if (record.id_workstation != site) {
            continue;
        }
        WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kHostDeck, kParseFunction,
                    "CPlayBackBaseRequestRecordSetting "
                    "ParseRecordSettingRawData],workstation_id = [%d],"
                    "camera_element_id = [%d]",
                    static_cast<int>(site), static_cast<int>(record.id_camera_element));
        record.id_record_set = read.Id("ID");
        ReadStorage(read, kMainStorage, record);
        ReadStorage(read, kAuxStorage, record);
        ReadCentralStorage(read, record);
        record.method = static_cast<int>(read.Int("Method"));
        out.record_settings.push_back(std::move(record));
    }
    goOn = count == CmsRecordSettingList::kPageSize && total > static_cast<std::int64_t>(out.record_settings.size());
    WREN_LOG_AS(Info, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kKeystone, kParseFunction,
                "current has total record setting: %d, pmx has total num: %d, "
                "this time request num: %d, and need "
                "goon request: %d.",
                static_cast<int>(out.record_settings.size()), static_cast<int>(total), count, goOn ? 1 : 0);
    return out.record_settings.size() > before;
}

using RecordKey = std::pair<ID, ID>;  // (record-setting id, camera)

RecordKey KeyOf(const RecordSettingStruct& record) { return {record.id_record_set, record.id_camera_element}; }

}  // namespace

bool ParseRecordSettingRawData(CmsRecordSettingList& out, bool& goOn, const std::string& text, ID site) {
    std::int64_t total = -1;
    int count = 0;
    return ParsePage(out, goOn, text, site, total, count);
}

std::string RecordSettingRequestBody(const RecordSettingQueryParam& query, int pageIndex) {
    CRequestBody body("CameraRecordSettingRequest");
    if (query.camera_id != INVALID_ID) {
        body.Set("CameraElementIDs[1]", query.camera_id);
    }
    if (query.i_version > 0) {
        body.Set("ClientResourceVersion", query.i_version);
    }
    const bool remote = query.workstation_id != kHostWorkstationID;
    body.Set("IsRSM", remote ? 1 : 0)
        .Set("IsGetCentral", remote ? 0 : 1)
        .Set("PageIndex", pageIndex)
        .Set("PageSize", CmsRecordSettingList::kPageSize)
        .Set("SameStatus", 0);
    return body.Text();
}

}  // namespace details

bool CmsRecordSettingList::GetPlayBackRecordSetting(CmsRecordSettingList& out, const RecordSettingQueryParam& query) {
    using namespace details;
    std::set<RecordKey> held;
    for (const RecordSettingStruct& record : out.record_settings) {
        held.insert(KeyOf(record));
    }
    bool lastPageKept = false;
    CTotalNumPager pager(kPageSize);
    for (;;) {
        const int page = pager.PageIndex();
        WebServiceRequestStruct request("GetPlayBackRecordSetting", "GET", kRecordConfigPath);
        request.body = RecordSettingRequestBody(query, page);
        request.limits = Wren::Base::kStandardLogLimits;
        request.timeoutMs = kTimeoutMs;
        request.sendFailedLog = {Wren::Base::LogLevel::Error, Wren::Base::LoggerName::kCommLayer};
        request.emptyBodyText = "XML is null";
        request.emptyBodyLog = {Wren::Base::LogLevel::Error, Wren::Base::LoggerName::kWarningAndMore};
        std::string raw;
        switch (SendWebServiceRequest(request, raw, out.error_code)) {
            case SendOutcome::kSendFailed:
                return false;
            case SendOutcome::kEmptyBody:
                Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(
                    DownloadError::kSubSystem, DownloadError::kMainError, kEmptyAnswerError));
                if (lastPageKept) {
                    MarkPartialList(out.error_code);  // the page the last one asked for never came
                }
                return lastPageKept;
            case SendOutcome::kAnswered:
                break;
        }
        const std::size_t before = out.record_settings.size();
        bool goOn = false;
        std::int64_t total = -1;
        int count = 0;
        if (!ParsePage(out, goOn, raw, query.workstation_id, total, count)) {
            // A first page that the server answered soundly without a setting
            // of the site is an empty list, not a failure (the parser's info
            // line tells the counts).
            if (lastPageKept || !IsServerSuccess(out.error_code)) {
                WREN_LOG(Error, Wren::Base::LoggerName::kWarningAndMore,
                         "[CPlayBackBaseRequestRecordSetting::GetPlayBackRecordSetting] "
                         "ParseRecordSettingRawData "
                         "failed, [Error: %d]",
                         out.error_code.GetSubError());
            }
            return false;
        }
        lastPageKept = true;
        std::size_t fresh = 0;
        for (std::size_t i = before; i < out.record_settings.size(); ++i) {
            fresh += held.insert(KeyOf(out.record_settings[i])).second ? 1 : 0;
        }
        // The records held count against the total, as the go-on test of
        // the page does.
        switch (pager.AfterPage(total, out.record_settings.size(), static_cast<std::size_t>(count), fresh)) {
            case CTotalNumPager::Step::kNextPage:
                break;
            case CTotalNumPager::Step::kComplete:
                return true;
            case CTotalNumPager::Step::kShortPage:
                // Fewer than announced, and the server has no more to give.
                MarkPartialList(out.error_code);
                return true;
            case CTotalNumPager::Step::kRunaway:
                // A server that repeats its pages, announces more than it
                // ever gives or never ends would otherwise keep this thread
                // paging for ever.
                DownloadError::SetOwnError(out.error_code, DownloadError::kIncompleteAnswer,
                                           "the record-setting pages never reach the announced total");
                WREN_LOG(Error, Wren::Base::LoggerName::kWarningAndMore,
                         "page %d brought no new record setting or exceeds the announced "
                         "total; paging stopped",
                         page);
                return false;
        }
    }
}

}  // namespace Inventory
