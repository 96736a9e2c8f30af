#pragma once
// What a kind's row supplies to CListDownloadResource (ListDownloadResource.h),
// and the template's body. Included only by the source files that define rows;
// each instantiates the template for its kinds there, and its header declares
// the instances extern.
//
// A row, details::ListDownloadRow<List>, derives from ListDownloadRowDefaults
// (or a base of its family) and gives, where it differs from the defaults:
//   static constexpr bool kBaseFlag;             the framework's flag (false)
//   static constexpr SynchMode kMode;            when the outcome is reported
//                                                (kReportThenApply)
//   static constexpr bool kSynchCarriesVersion;  the synch object takes the
//                                                object's client version, else
//                                                0 (true)
//   static constexpr const char* kDescription;   the "description" detail; null
//                                                names none (no default)
//   static bool Request(List&, const Param&, int clientVersion);  (no default)
// (Param being the object's request parameter, NoDownloadParam for none)
//   static void LogFailure(int subError, const Param&);           (logs nothing)
//   static bool MayApply(const List&);    the list may be applied (sub error 0
//                                         and the request did not fail)
//   static void Apply(List&, const Param&, int clientVersion);    (no default)
// Apply sets the kind's marks itself, and only for a complete list.

#include <memory>
#include <utility>

#include "Download/DownloadResult.h"
#include "Download/ListDownloadResource.h"

namespace Inventory {
namespace details {

// When DownloadEIT reports the outcome, and where the synch object runs.
enum class SynchMode {
    kReportThenApply,     // report, then run the synch object in place
    kApplyThenReport,     // run the synch object in place, then report
    kHandOverThenReport,  // hand the synch object to the work thread, then report
};

template <typename List>
struct ListDownloadRow;

struct ListDownloadRowDefaults {
    static constexpr bool kBaseFlag = false;
    static constexpr SynchMode kMode = SynchMode::kReportThenApply;
    static constexpr bool kSynchCarriesVersion = true;
    template <typename Param>
    static void LogFailure(int, const Param&) {}
    template <typename List>
    static bool MayApply(const List& list) {
        return MayApplyList(list.error_code);
    }
};

}  // namespace details

template <typename List, typename RequestParam>
CListDownloadResource<List, RequestParam>::CListDownloadResource(Keystone::CDownloadResource* owner, Param param,
                                                                 int clientVersion)
    : CDownloadResourceObject(owner, clientVersion, details::ListDownloadRow<List>::kBaseFlag),
      m_param(std::move(param)) {}

template <typename List, typename RequestParam>
CListDownloadResource<List, RequestParam>::~CListDownloadResource() = default;

template <typename List, typename RequestParam>
void CListDownloadResource<List, RequestParam>::DownloadEIT() {
    using Row = details::ListDownloadRow<List>;
    auto list = std::make_unique<List>();
    const bool succeeded = Row::Request(*list, m_param, GetClientVersion());
    // A copy: in the modes that report after the synch object has the list,
    // the synch object may release the list before ResultCallback runs.
    const Wren::Base::Error::ErrorCode reported = details::PrepareListReport(
        succeeded, list->error_code, Row::kDescription, [this](int subError) { Row::LogFailure(subError, m_param); });
    std::function<void()> callback = GetSynchResultCallback();
    const int synchVersion = Row::kSynchCarriesVersion ? GetClientVersion() : 0;

    if constexpr (Row::kMode == details::SynchMode::kReportThenApply) {
        ResultCallback(reported);
    }
    auto synch = std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), m_param, synchVersion);
    if constexpr (Row::kMode == details::SynchMode::kHandOverThenReport) {
        const std::shared_ptr<Keystone::CWorkThreadSynch> workThread = GetWorkThreadSynch();
        // A refused hand-over still applies the list and calls the callback.
        if (!workThread || !workThread->PostToWorkThread(synch, true)) {
            synch->ExecInWorkThread();
        }
    } else {
        synch->ExecInWorkThread();
    }
    if constexpr (Row::kMode != details::SynchMode::kReportThenApply) {
        ResultCallback(reported);
    }
}

template <typename List, typename RequestParam>
CListDownloadResource<List, RequestParam>::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<List> list,
                                                                                      std::function<void()> callback,
                                                                                      Param param, int clientVersion)
    : CBaseWorkSynchObject(clientVersion),
      m_list(std::move(list)),
      m_callback(std::move(callback)),
      m_param(std::move(param)) {}

template <typename List, typename RequestParam>
CListDownloadResource<List, RequestParam>::CDownloadSynchObject::~CDownloadSynchObject() = default;

template <typename List, typename RequestParam>
void CListDownloadResource<List, RequestParam>::CDownloadSynchObject::ExecInWorkThread() {
    using Row = details::ListDownloadRow<List>;
    if (m_list && Row::MayApply(*m_list)) {
        Row::Apply(*m_list, m_param, GetClientVersion());
    }
    details::CallSynchCallbackOnce(m_callback);
    m_list.reset();
}

}  // namespace Inventory
