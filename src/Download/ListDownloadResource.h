#pragma once
// CListDownloadResource: the download object of every list kind (areas,
// elements, the logical kinds, devices, servers, settings, video settings and
// the cloud account). The template carries the protocol once; a row per kind
// (details::ListDownloadRow, keyed by the request's result class, defined in
// the kind's source file, ListDownloadRow.h) carries what the kind does
// differently: its request, texts, apply step and marks.
//
// DownloadEIT, on a framework download worker thread:
//   1. runs the row's request into a fresh result list;
//   2. on failure, logs it (where the row logs one) and marks the list as
//      failed (DownloadResult.h), so that it is never applied;
//   3. names the kind in the error's "description" detail;
//   4. takes the synch result callback and reports the list's error code
//      (ResultCallback); a list that came incomplete is not reported a
//      success (details::ReportedListError);
//   5. hands the list to its nested CDownloadSynchObject, which applies it
//      when the row's rule allows, calls the callback exactly once whatever
//      happened, and releases the list.
// Most kinds report before the synch object runs in place. A row may instead
// run it in place and then report, or hand it to the framework's work thread
// (GetWorkThreadSynch) and then report; a refused hand-over runs it in place,
// so the callback is still called. Either way the report is a copy of the
// error code taken before the synch object had the list.
//
// The marks that a resource is fully downloaded (area, device, site) belong
// to the rows' apply steps, and are set only after a complete success: a list
// cut short, or an unproven one (WebServicePaging.h), is applied but marks
// nothing. An object keeps nothing between runs.
//
// Threads: DownloadEIT runs on a framework download worker, and so does the
// synch object, but where the row hands it to the work thread; after the
// hand-over only the synch object touches the list. The objects hold no lock
// of their own.

#include <functional>
#include <memory>

#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadResourceObject.h"

namespace Inventory {

namespace details {

// The request parameter of a kind with none besides its client version.
struct NoDownloadParam {};

}  // namespace details

// One list kind's download object; `List`, the request's result class, names
// the kind, `RequestParam` is what its request takes besides the client
// version. The exported download objects derive from it.
template <typename List, typename RequestParam = details::NoDownloadParam>
class CListDownloadResource : public Keystone::CDownloadResourceObject {
public:
    using Param = RequestParam;

    ~CListDownloadResource() override;

    void DownloadEIT() override;

    const Param& GetParam() const { return m_param; }

    class CDownloadSynchObject : public Keystone::CBaseWorkSynchObject {
    public:
        // `clientVersion` is the object's where its row carries it, else 0.
        CDownloadSynchObject(std::unique_ptr<List> list, std::function<void()> callback, Param param,
                             int clientVersion);
        ~CDownloadSynchObject() override;

        void ExecInWorkThread() override;

    private:
        std::unique_ptr<List> m_list;  // may be null; released by ExecInWorkThread
        std::function<void()> m_callback;
        const Param m_param;
    };

protected:
    CListDownloadResource(Keystone::CDownloadResource* owner, Param param, int clientVersion);

private:
    const Param m_param;
};

}  // namespace Inventory
