#pragma once
// The download objects of the management service's settings: week schedule,
// status-check cycle, platform switches, GIS, GIS map, cloud account and
// water mark.
//
// All but the cloud-account object are instances of CSettingDownloadResource,
// which follows the protocol of DownloadLogicalResourceObject.h with one
// result object per run: DownloadEIT runs the setting's request into a fresh
// result, marks a failed request so that it is never applied
// (DownloadResult.h), names the setting in the error's "description" detail,
// reports the error code and lets its CDownloadSynchObject apply the result
// to CPMXSystermConfigManager when details::MayApplyList allows (sub error
// exactly 0 and the request did not fail). The synch object calls the synch
// result callback exactly once and releases the result.
//
// Threads: DownloadEIT runs on a framework download worker and the synch
// object in place on it, except the water mark's, which is handed to the
// framework's work thread (and reported after the hand-over). The objects
// hold no lock of their own; the manager locks its data.

#include <functional>
#include <memory>
#include <utility>

#include "Download/DownloadResult.h"
#include "Download/WebServiceComm/CmsGisConfig.h"
#include "Download/WebServiceComm/CmsPMXConfigStatus.h"
#include "Download/WebServiceComm/CmsSystemConfig.h"
#include "Download/WebServiceComm/CmsWaterMarkConfig.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadResourceObject.h"

namespace Inventory {

namespace details {

// What one setting's download does differently, keyed by its result class:
//   static constexpr bool kBaseFlag;              the framework's flag
//   static constexpr bool kOnWorkThread;          hand the synch object over
//   static constexpr const char* kDescription;    the "description" detail
//   static bool Request(Result&, int version);
//   static void LogFailure(const Result&);        may log nothing
//   static void Apply(const Result&);
// Each row is defined next to the objects that use it.
template <typename Result>
struct SettingDownloadRow;

}  // namespace details

// One setting's download object; `Result` names the setting.
template <typename Result>
class CSettingDownloadResource : public Keystone::CDownloadResourceObject {
public:
    CSettingDownloadResource(Keystone::CDownloadResource* owner, int clientVersion);
    ~CSettingDownloadResource() override;

    void DownloadEIT() override;

    class CDownloadSynchObject : public Keystone::CBaseWorkSynchObject {
    public:
        CDownloadSynchObject(std::unique_ptr<Result> result, std::function<void()> callback);
        ~CDownloadSynchObject() override;

        void ExecInWorkThread() override;

    private:
        std::unique_ptr<Result> m_result;  // may be null; released by ExecInWorkThread
        std::function<void()> m_callback;
    };
};

// The first day of the week (SetWeekConfig).
class CDownloadWeekScheduleResource final : public CSettingDownloadResource<CmsGetWeekScheduleConfig> {
public:
    CDownloadWeekScheduleResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// Whether the status monitor's check cycles are all on (SetPMXCycleEnable).
// Created by no download plan; complete for the plug-ins that want it.
class CDownloadCycleCheckResource final : public CSettingDownloadResource<CmsGetPMXCycleConfig> {
public:
    CDownloadCycleCheckResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// The platform switches: third-party integration configured (on the central
// site), temperature unit, mask detection and secondary authentication, in
// this order. The request stops at its first failing part, and then nothing
// is applied.
class CDownloadPMXConfigResource final : public CSettingDownloadResource<CmsPMXConfigStatus> {
public:
    CDownloadPMXConfigResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// Whether GIS is enabled (SetGisConfig). Always a whole download.
class CGisConfigDownload final : public CSettingDownloadResource<IsGisEnable> {
public:
    explicit CGisConfigDownload(Keystone::CDownloadResource* owner);
};

// Whether a GIS map is configured (SetPMXGisMapConfig).
class CDownloadPMXMapConfigResource final : public CSettingDownloadResource<CmsPMXMapConfigStatus> {
public:
    CDownloadPMXMapConfigResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// The water mark (SetWaterMarkConfig). Its synch object is applied on the
// framework's work thread; the run ends once it has been applied.
class CDownloadWaterMarkResource final : public CSettingDownloadResource<CmsGetWaterMarkConfig> {
public:
    explicit CDownloadWaterMarkResource(Keystone::CDownloadResource* owner);
};

// The cloud account: the business library downloads and keeps it
// (Keystone::CTovikSDKManager); CPMXSystermConfigManager::GetTovikAccount
// reads it from there. A failed download reports the business library's
// last error (an own error, 2, 20, 2001, when the library set none); there
// is no list and nothing to apply.
class CDownloadTovikAccountResource final : public Keystone::CDownloadResourceObject {
public:
    explicit CDownloadTovikAccountResource(Keystone::CDownloadResource* owner);
    ~CDownloadTovikAccountResource() override;

    void DownloadEIT() override;

    class CDownloadSynchObject : public Keystone::CBaseWorkSynchObject {
    public:
        explicit CDownloadSynchObject(std::function<void()> callback);
        ~CDownloadSynchObject() override;

        // Only calls the callback, once.
        void ExecInWorkThread() override;

    private:
        std::function<void()> m_callback;
    };
};

// ---- Implementation of CSettingDownloadResource -------------------------
// Instantiated, with its rows, in the source files of its instances.

template <typename Result>
CSettingDownloadResource<Result>::CSettingDownloadResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CDownloadResourceObject(owner, clientVersion, details::SettingDownloadRow<Result>::kBaseFlag) {}

template <typename Result>
CSettingDownloadResource<Result>::~CSettingDownloadResource() = default;

template <typename Result>
void CSettingDownloadResource<Result>::DownloadEIT() {
    using Row = details::SettingDownloadRow<Result>;
    auto result = std::make_unique<Result>();
    const bool succeeded = Row::Request(*result, GetClientVersion());
    details::MarkRequestOutcome(succeeded, result->error_code);
    if (!succeeded) {
        Row::LogFailure(*result);
    }
    result->error_code.SetDetail("description", Row::kDescription);
    std::function<void()> callback = GetSynchResultCallback();
    if (Row::kOnWorkThread) {
        // Once handed over, the result belongs to the work thread, which
        // may already have released it: report from a copy.
        const Wren::Base::Error::ErrorCode outcome = details::ReportedListError(result->error_code);
        auto synch = std::make_shared<CDownloadSynchObject>(std::move(result), std::move(callback));
        const std::shared_ptr<Keystone::CWorkThreadSynch> workThread = GetWorkThreadSynch();
        if (!workThread || !workThread->PostToWorkThread(synch, true)) {
            // No work thread to take it: apply here rather than lose the
            // callback of the run.
            synch->ExecInWorkThread();
        }
        ResultCallback(outcome);
        return;
    }
    // A list that came incomplete is applied, but not reported a success.
    ResultCallback(details::ReportedListError(result->error_code));
    auto synch = std::make_shared<CDownloadSynchObject>(std::move(result), std::move(callback));
    synch->ExecInWorkThread();
}

template <typename Result>
CSettingDownloadResource<Result>::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<Result> result,
                                                                             std::function<void()> callback)
    : m_result(std::move(result)), m_callback(std::move(callback)) {}

template <typename Result>
CSettingDownloadResource<Result>::CDownloadSynchObject::~CDownloadSynchObject() = default;

template <typename Result>
void CSettingDownloadResource<Result>::CDownloadSynchObject::ExecInWorkThread() {
    if (m_result && details::MayApplyList(m_result->error_code)) {
        details::SettingDownloadRow<Result>::Apply(*m_result);
    }
    details::CallSynchCallbackOnce(m_callback);
    m_result.reset();
}

extern template class CSettingDownloadResource<CmsGetWeekScheduleConfig>;
extern template class CSettingDownloadResource<CmsGetPMXCycleConfig>;
extern template class CSettingDownloadResource<CmsPMXConfigStatus>;
extern template class CSettingDownloadResource<IsGisEnable>;
extern template class CSettingDownloadResource<CmsPMXMapConfigStatus>;
extern template class CSettingDownloadResource<CmsGetWaterMarkConfig>;

}  // namespace Inventory
