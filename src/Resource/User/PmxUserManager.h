#pragma once
// CPmxUserManager: the platform's users, downloaded on demand for the other
// plug-ins.
//
// StartDownLoadPmxUser empties the list and posts one CPmxUserDownTask to the
// business library's fast-task pool, which fetches the users page by page
// (500 a page) from the central server, stores the list gathered so far after
// each page, and ends with exactly one notice: USER_DOWNLOAD_FINISH (1, -1,
// -1) once every page is in, or USER_DOWNLOAD_FAIL with the reason when a page
// could not be had: the transport's error, the error the server reported in
// the answer's envelope, (1, 20, 2002) for an empty answer, or (1, 20, 2003)
// for a server whose pages never reach the total it announces. Users of the
// pages before a failure stay stored; the downloaded flag is true only after
// a finished download. The library itself never starts a download.
//
// Threads: callers get copies of the list under the user lock (the CUserInfo
// objects are shared); the task replaces it under the same lock, exclusive.
// The flag is atomic. Notices run on the notification loop.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/User/PmxUserObserver.h"
#include "Resource/User/UserInfo.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"
#include "WrenBase/Task.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

using PmxUserList = std::vector<std::shared_ptr<CUserInfo>>;

struct PmxUserManagerData {
    PmxUserList users;  // in the server's order
    mutable boost::shared_mutex users_mutex;
    std::atomic_bool downloaded{false};
};

// The download's paging state: the total the last page announced (1 before
// the first answer) and the index of the next page (from 1).
struct PmxUserParam {
    int total = 1;
    int page_index = 1;
};

class CPmxUserManager : public Wren::Base::CSingleton<CPmxUserManager>,
                        public Wren::Base::CObserverableWrap<CPmxUserManager, IPmxUserObserver> {
public:
    static constexpr int kPageSize = 500;
    static constexpr const char* kUsersPath = "/OPCAL/Hornbeam/Platform/V0/Permission/Security/Users";

    // Always true; the download runs later on a pool thread (a second call
    // while one runs starts a second download).
    bool StartDownLoadPmxUser();

    bool IsDownloaded() const { return m_data->downloaded.load(); }
    void SetDownloaded(bool downloaded) { m_data->downloaded.store(downloaded); }

    // Replaces `out` by a copy of the stored list.
    void GetPmxUsers(PmxUserList& out) const;
    void SetPmxUsers(const PmxUserList& users);

    // Queues a notice made of the four values.
    void NotifyObservers(int state, int subSystem, int mainError, int subError);
    void NotifyObserversEIT(const IPmxUserObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CPmxUserManager>;
    CPmxUserManager();
    virtual ~CPmxUserManager();

    std::shared_ptr<PmxUserManagerData> m_data;
};

// One users download, on a thread of the fast-task pool.
class CPmxUserDownTask : public Wren::Base::CTask {
public:
    explicit CPmxUserDownTask(const PmxUserParam& param) : m_param(param) {}
    ~CPmxUserDownTask() override = default;

    void Exec() override;

private:
    PmxUserParam m_param;
};

// Parses one page: hands back the envelope's main and sub error (-1 when
// missing), appends the page's users to `users`, moves `param` to the next
// page and takes the total the page announces (-1 when missing). A text that
// is not JSON reads as a page without envelope and users. Always true.
bool PawRawPmxUserInfo(int& mainError, int& subError, PmxUserList& users, PmxUserParam& param,
                       const std::string& text);

// Fills `record` from user `index` (from 1) of a parsed page, or from the
// user list itself for index -1.
void PmxUserXmlToStruct(UserInfo& record, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc, int index);

}  // namespace Inventory
