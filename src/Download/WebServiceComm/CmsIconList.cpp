#include "Download/WebServiceComm/CmsIconList.h"

#include <utility>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kFunction = "GetCmsIconList";
constexpr const char* kIconArrayPath = "/ResponseStatus/Data/IconList/Icon";

}  // namespace

bool ParseIconListResponseRawData(CmsIconList& out, const std::string& text) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(text);
    ParseError(out.error_code, doc);
    if (!IsServerSuccess(out.error_code)) {
        return false;
    }
    const int count = doc->get_count(kIconArrayPath);
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(kIconArrayPath, i);
        CmsIcon row;
        row.method = doc->get_int(p + "Method", 0);
        row.icon.id = static_cast<ID>(doc->get_int64(p + "ID", -1));
        row.icon.type_name = doc->get_string(p + "TypeName", "");
        row.icon.is_custom = doc->get_int(p + "CustomIcon", 0) == 1;
        row.icon.file_path = doc->get_string(p + "FilePath", "");
        out.icons.push_back(std::move(row));
    }
    return true;
}

}  // namespace details

CJsonProtoRequester::CJsonProtoRequester(std::string prefix)
    : m_doc(std::make_shared<Wirelink::CRapidJsonProto>()), m_prefix(std::move(prefix)) {}

bool CJsonProtoRequester::Set(const std::string& key, const std::vector<std::string>& values) {
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            joined += ',';
        }
        joined += values[i];
    }
    return m_doc->set_v(m_prefix + key, joined);
}

bool CJsonProtoRequester::SetInt(const std::string& key, int value) { return m_doc->set_v(m_prefix + key, value); }

std::string CJsonProtoRequester::Text() const { return m_doc->get_str(Wirelink::CRapidJsonProto::kCompact); }

bool CmsIconList::GetCmsIconList(CmsIconList& out, const std::vector<std::string>& typeNames, int clientVersion) {
    using namespace details;
    CJsonProtoRequester body("/IconRequest/");
    body.Set("TypeNames", typeNames);
    body.SetInt("ClientResourceVersion", clientVersion);

    WebServiceRequestStruct request(kFunction, "GET", kIconsPath);
    request.limits = Wren::Base::kStandardLogLimits;
    request.body = body.Text();
    request.timeoutMs = kTimeoutMs;
    request.module = kModule;
    // An empty answer means that nothing changed.
    request.logsEmptyBody = false;
    std::string raw;
    switch (SendWebServiceRequest(request, raw, out.error_code)) {
        case SendOutcome::kSendFailed:
            return false;
        case SendOutcome::kEmptyBody:
            return true;
        case SendOutcome::kAnswered:
            break;
    }
    if (!ParseIconListResponseRawData(out, raw)) {
        INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", out.error_code.GetMainError(),
                                   out.error_code.GetSubError());
        return false;
    }
    return true;
}

}  // namespace Inventory
