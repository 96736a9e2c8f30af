// The users download: one task, page by page, one terminal notice.

#include <set>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/User/PmxUserManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kUserListPrefix = "/ResponseStatus/Data/UserList/";
constexpr const char* kUserArray = "/ResponseStatus/Data/UserList/User";
constexpr int kOnlineClientType = 1;

// Errors of our own, reported as the server's sub-system (1) like the
// envelope's, under main error 20.
constexpr int kReportedBySubSystem = 1;
constexpr int kOwnMainError = 20;
constexpr int kEmptyAnswer = 2002;
constexpr int kRunawayPaging = 2003;

std::string UserRequestBody(int pageIndex) {
    CRequestBody body("UsersRequest");
    body.Set("PageIndex", pageIndex).Set("PageSize", CPmxUserManager::kPageSize).Set("SearchCriteria/MiniInfo", 0);
    return body.Text();
}

// Ends the download with its one failure notice; users of earlier pages stay.
void FailDownload(int subSystem, int mainError, int subError) {
    CPmxUserManager& manager = CPmxUserManager::Instance();
    manager.SetDownloaded(false);
    manager.NotifyObservers(IPmxUserObserverParam::USER_DOWNLOAD_FAIL, subSystem, mainError, subError);
}

}  // namespace
}  // namespace details

void PmxUserXmlToStruct(UserInfo& record, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc, int index) {
    const std::string prefix = index == -1 ? std::string(details::kUserListPrefix)
                                           : details::ArrayItemPrefix(details::kUserArray, index);
    record.m_strUsername = doc->get_string(prefix + "Name", "");
    record.m_userID = doc->get_int64(prefix + "ID", -1);
    record.ptz_control_perm = doc->get_int(prefix + "PTZControlPemission", -1);

    const std::string sessions = prefix + "OnlineSessionList/OnlineSession";
    const int sessionCount = doc->get_count(sessions);
    for (int j = 1; j <= sessionCount; ++j) {
        const std::string session = details::ArrayItemPrefix(sessions, j);
        if (doc->get_int(session + "OnlineClientType", -1) == details::kOnlineClientType) {
            record.b_cs_online = doc->get_int(session + "OnlineClientNum", -1) > 0;
            return;
        }
    }
}

bool PawRawPmxUserInfo(int& mainError, int& subError, PmxUserList& users, PmxUserParam& param,
                       const std::string& text) {
    const auto doc = details::ParseAnswer(text);
    mainError = doc->get_int("/ResponseStatus/ErrorModule", -1);
    subError = doc->get_int("/ResponseStatus/ErrorCode", -1);
    ++param.page_index;
    param.total = doc->get_int(std::string(details::kUserListPrefix) + "TotalNum", -1);

    const int count = doc->get_count(details::kUserArray);
    users.reserve(users.size() + static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 1; i <= count; ++i) {
        UserInfo record;
        PmxUserXmlToStruct(record, doc, i);
        users.push_back(std::make_shared<CUserInfo>(record));
    }
    return true;
}

void CPmxUserDownTask::Exec() {
    CPmxUserManager& manager = CPmxUserManager::Instance();
    details::WebServiceRequestStruct request("Exec", "GET", CPmxUserManager::kUsersPath);
    request.sendFailedText = "[CPmxUserDownTask] failed";
    request.emptyBodyText = "[CPmxUserDownTask] failed, strRawData empty";

    // The pager bounds the loop: a server that keeps announcing more users
    // than its pages bring would otherwise keep this pool thread for ever.
    details::CTotalNumPager pager(CPmxUserManager::kPageSize);
    PmxUserList gathered;
    std::set<std::int64_t> seenIds;
    for (;;) {
        request.body = details::UserRequestBody(m_param.page_index);
        std::string answer;
        Wren::Base::Error::ErrorCode error;
        switch (details::SendWebServiceRequest(request, answer, error)) {
            case details::SendOutcome::kSendFailed:
                details::FailDownload(error.GetSubSystemErrorCode(), error.GetMainError(), error.GetSubError());
                return;
            case details::SendOutcome::kEmptyBody:
                details::FailDownload(details::kReportedBySubSystem, details::kOwnMainError, details::kEmptyAnswer);
                return;
            case details::SendOutcome::kAnswered:
                break;
        }

        int mainError = -1;
        int subError = -1;
        PmxUserList page;
        PawRawPmxUserInfo(mainError, subError, page, m_param, answer);
        if (subError != 0) {
            // The server refused the page: a failure, not an empty success.
            INVENTORY_LOG_ERROR("[CPmxUserDownTask] failed, [MainError: %d],[SubError: %d]", mainError, subError);
            details::FailDownload(details::kReportedBySubSystem, mainError, subError);
            return;
        }

        std::size_t fresh = 0;
        for (const auto& user : page) {
            fresh += seenIds.insert(user->GetVal_m_userID()).second ? 1 : 0;
        }
        gathered.insert(gathered.end(), page.begin(), page.end());
        manager.SetPmxUsers(gathered);

        const auto step = pager.AfterPage(m_param.total, seenIds.size(), page.size(), fresh);
        if (step == details::CTotalNumPager::Step::kRunaway) {
            INVENTORY_LOG_ERROR("[CPmxUserDownTask] failed, pages never reach TotalNum %d", m_param.total);
            details::FailDownload(details::kReportedBySubSystem, details::kOwnMainError, details::kRunawayPaging);
            return;
        }
        if (step != details::CTotalNumPager::Step::kNextPage) {
            break;
        }
    }
    manager.SetDownloaded(true);
    manager.NotifyObservers(IPmxUserObserverParam::USER_DOWNLOAD_FINISH, details::kReportedBySubSystem, -1, -1);
}

}  // namespace Inventory
