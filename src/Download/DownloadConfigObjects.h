#pragma once
// The download objects of the management service's settings: week schedule,
// status-check cycle, platform switches, GIS, GIS map, cloud account and
// water mark.
//
// Each follows the protocol of ListDownloadResource.h with one result object
// per run, applied to CPMXSystermConfigManager when details::MayApplyList
// allows (sub error exactly 0 and the request did not fail). The
// cloud-account object has nothing to apply.
//
// Threads: DownloadEIT runs on a framework download worker and the synch
// object in place on it, except the water mark's, which is handed to the
// framework's work thread (and reported after the hand-over). The objects
// hold no lock of their own; the manager locks its data.

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsGisConfig.h"
#include "Download/WebServiceComm/CmsPMXConfigStatus.h"
#include "Download/WebServiceComm/CmsSystemConfig.h"
#include "Download/WebServiceComm/CmsWaterMarkConfig.h"
#include "WrenBase/Error.h"

namespace Inventory {

namespace details {

// The cloud account's "result": the business library keeps the account, the
// download keeps only its error.
struct TovikAccountResult {
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace details

extern template class CListDownloadResource<CmsGetWeekScheduleConfig>;
extern template class CListDownloadResource<CmsGetPMXCycleConfig>;
extern template class CListDownloadResource<CmsPMXConfigStatus>;
extern template class CListDownloadResource<IsGisEnable>;
extern template class CListDownloadResource<CmsPMXMapConfigStatus>;
extern template class CListDownloadResource<CmsGetWaterMarkConfig>;
extern template class CListDownloadResource<details::TovikAccountResult>;

// The first day of the week (SetWeekConfig).
class CDownloadWeekScheduleResource final : public CListDownloadResource<CmsGetWeekScheduleConfig> {
public:
    CDownloadWeekScheduleResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// Whether the status monitor's check cycles are all on (SetPMXCycleEnable).
// Created by no download plan; complete for the plug-ins that want it.
class CDownloadCycleCheckResource final : public CListDownloadResource<CmsGetPMXCycleConfig> {
public:
    CDownloadCycleCheckResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// The platform switches: third-party integration configured (on the central
// site), temperature unit, mask detection and secondary authentication, in
// this order. The request stops at its first failing part, and then nothing
// is applied.
class CDownloadPMXConfigResource final : public CListDownloadResource<CmsPMXConfigStatus> {
public:
    CDownloadPMXConfigResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// Whether GIS is enabled (SetGisConfig). Always a whole download.
class CGisConfigDownload final : public CListDownloadResource<IsGisEnable> {
public:
    explicit CGisConfigDownload(Keystone::CDownloadResource* owner);
};

// Whether a GIS map is configured (SetPMXGisMapConfig).
class CDownloadPMXMapConfigResource final : public CListDownloadResource<CmsPMXMapConfigStatus> {
public:
    CDownloadPMXMapConfigResource(Keystone::CDownloadResource* owner, int clientVersion);
};

// The water mark (SetWaterMarkConfig). Its synch object is applied on the
// framework's work thread; the run ends once it has been applied.
class CDownloadWaterMarkResource final : public CListDownloadResource<CmsGetWaterMarkConfig> {
public:
    explicit CDownloadWaterMarkResource(Keystone::CDownloadResource* owner);
};

// The cloud account: the business library downloads and keeps it
// (Keystone::CTovikSDKManager); CPMXSystermConfigManager::GetTovikAccount
// reads it from there. A failed download reports the business library's
// last error (an own error, 2, 20, 2001, when the library set none), without
// a "description"; there is nothing to apply, the synch object only calls
// the callback.
class CDownloadTovikAccountResource final : public CListDownloadResource<details::TovikAccountResult> {
public:
    explicit CDownloadTovikAccountResource(Keystone::CDownloadResource* owner);
};

}  // namespace Inventory
