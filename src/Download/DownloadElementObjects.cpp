#include "Download/DownloadElementObjects.h"

#include <string>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/DownloadResult.h"
#include "Download/ElementFactories.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {
namespace details {

bool NeedSetAreaDownloaded(const ElementRequest& request) {
    const ElementFilterCondition& filter = request.filter_cond_;
    return request.extra_request_type == EXTRA_REQUEST_NONE && request.extra_ids.empty() && request.device_id == -1 &&
           request.nVersion == -1 && request.page_index == -1 && request.page_size == -1 &&
           request.device_types.empty() && request.inner_camera_type.empty() && filter.filter_name_.empty() &&
           filter.filter_arm_status_ == FILTER_ARM_STATUS_ANY &&
           filter.filter_bypass_status_ == FILTER_BYPASS_STATUS_ANY;
}

bool IsIncrementalElementRequest(const ElementRequest& request) {
    return !(request.extra_request_type == EXTRA_REQUEST_NONE && request.device_id == -1 &&
             request.nVersion == kFullDownloadVersion);
}

namespace {

// The failure lines are DownloadEIT's.
constexpr const char* kEitFunction = "DownloadEIT";

// What each kind's object does differently: its base flag, request,
// "description" text, failure log line, apply step and the type its marks
// carry. The defaults hold for every kind but where a row says otherwise.
template <typename List>
struct ElementDownloadRowBase {
    static constexpr bool kSendsAreaMessage = true;
    // Whether the list's download did take place (only the camera request
    // may decline one).
    static bool Performed(const List&) { return true; }
};

template <typename List>
struct ElementDownloadRow;

template <>
struct ElementDownloadRow<CmsCameraElementList> : ElementDownloadRowBase<CmsCameraElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Camera Element";
    static bool Request(CmsCameraElementList& list, const ElementRequest& request) {
        return CmsCameraElementList::GetCmsCameraElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction, "[CDownloadCameraResource::DownloadEIT()]Failed to GetCmsCameraList, error code: %d", sub);
    }
    static void Apply(const CmsCameraElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CCameraElementFactory::CreateCameraElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_CAMERA; }
    static bool Performed(const CmsCameraElementList& list) { return list.download_performed; }
};

template <>
struct ElementDownloadRow<CmsAlarmInputElementList> : ElementDownloadRowBase<CmsAlarmInputElementList> {
    static constexpr bool kBaseFlag = false;
    static constexpr bool kSendsAreaMessage = false;
    static constexpr const char* kDescription = "AlarmInput";
    static bool Request(CmsAlarmInputElementList& list, const ElementRequest& request) {
        return CmsAlarmInputElementList::GetCmsAlarmInputElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction, "[CDownloadAlarmInputResource::DownloadEIT()]Failed to GetCmsAlarmInputList, error code: %d",
            sub);
    }
    static void Apply(const CmsAlarmInputElementList& list, bool incremental, const ElementRequest&, std::string&) {
        CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(&list, incremental);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_ALARM_INPUT; }
};

template <>
struct ElementDownloadRow<CmsDoorElementList> : ElementDownloadRowBase<CmsDoorElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Door Element";
    static bool Request(CmsDoorElementList& list, const ElementRequest& request) {
        return CmsDoorElementList::GetCmsDoorElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction,
            "[CDownloadDoorElementResource::DownloadEIT()]Failed to GetCmsDoorElementList, error code: %d", sub);
    }
    static void Apply(const CmsDoorElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CDoorElementFactory::CreateDoorElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_DOOR; }
};

template <>
struct ElementDownloadRow<CmsElevatorElementList> : ElementDownloadRowBase<CmsElevatorElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Elevator Element";
    static bool Request(CmsElevatorElementList& list, const ElementRequest& request) {
        return CmsElevatorElementList::GetCmsElevatorElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction,
            "[CDownloadElevatorElementResource::DownloadEIT()]Failed to CmsElevatorElementList, error code: %d", sub);
    }
    static void Apply(const CmsElevatorElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CElevatorElementFactory::CreateElevatorElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_ELEVATOR; }
};

template <>
struct ElementDownloadRow<CmsRadarElementList> : ElementDownloadRowBase<CmsRadarElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "Radar Element";
    static bool Request(CmsRadarElementList& list, const ElementRequest& request) {
        return CmsRadarElementList::GetCmsRadarElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(
            kEitFunction,
            "[CDownloadRadarElementResource::DownloadEIT()]Failed to GetCmsRadarElementList, error code: %d", sub);
    }
    static void Apply(const CmsRadarElementList& list, bool incremental, const ElementRequest&, std::string& text) {
        CRadarElementFactory::CreateRadarElementsFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) { return comm_method::RESOURCE_RADAR; }
};

template <>
struct ElementDownloadRow<CmsThirdPartyElementList> : ElementDownloadRowBase<CmsThirdPartyElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "ThirdParty Element";
    static bool Request(CmsThirdPartyElementList& list, const ElementRequest& request) {
        return CmsThirdPartyElementList::GetCmsThirdPartyElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed to GetCmsThirdPartyElementList, error code: %d", sub);
    }
    static void Apply(const CmsThirdPartyElementList& list, bool incremental, const ElementRequest&,
                      std::string& text) {
        CThirdPartyElementFactory::CreateThirdPartyElementFromRawData(&list, incremental, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest&) {
        return comm_method::RESOURCE_THIRD_PARTY_ELEMENT;
    }
};

template <>
struct ElementDownloadRow<CmsOtherElementList> : ElementDownloadRowBase<CmsOtherElementList> {
    static constexpr bool kBaseFlag = true;
    static constexpr const char* kDescription = "OtherElement";
    static bool Request(CmsOtherElementList& list, const ElementRequest& request) {
        return CmsOtherElementList::GetCmsOtherElementList(list, request);
    }
    static void LogFailure(int sub) {
        DOWNLOAD_LOG_ERROR_AS(kEitFunction, "Failed to GetOtherElement, error code: %d", sub);
    }
    static void Apply(const CmsOtherElementList& list, bool incremental, const ElementRequest& request,
                      std::string& text) {
        COtherElementFactory::CreateOtherElementsFromRawData(&list, incremental, request.element_type, text, false);
    }
    static comm_method::ResourceType MarkType(const ElementRequest& request) { return request.element_type; }
};

}  // namespace
}  // namespace details

template <typename List>
CElementDownloadResource<List>::CElementDownloadResource(Keystone::CDownloadResource* owner,
                                                         const ElementRequest& request)
    : CDownloadResourceObject(owner, request.nVersion, details::ElementDownloadRow<List>::kBaseFlag),
      m_request(request) {}

template <typename List>
CElementDownloadResource<List>::~CElementDownloadResource() = default;

template <typename List>
void CElementDownloadResource<List>::DownloadEIT() {
    using Row = details::ElementDownloadRow<List>;
    auto list = std::make_unique<List>();
    const bool succeeded = Row::Request(*list, m_request);
    const Wren::Base::Error::ErrorCode reported =
        details::PrepareListReport(succeeded, list->error_code, Row::kDescription, &Row::LogFailure);
    std::function<void()> callback = GetSynchResultCallback();
    ResultCallback(reported);
    auto synch = std::make_shared<CDownloadSynchObject>(std::move(list), std::move(callback), m_request);
    synch->ExecInWorkThread();
}

template <typename List>
CElementDownloadResource<List>::CDownloadSynchObject::CDownloadSynchObject(std::unique_ptr<List> list,
                                                                           std::function<void()> callback,
                                                                           const ElementRequest& request)
    : CBaseWorkSynchObject(request.nVersion),
      m_list(std::move(list)),
      m_callback(std::move(callback)),
      m_request(request) {}

template <typename List>
CElementDownloadResource<List>::CDownloadSynchObject::~CDownloadSynchObject() = default;

template <typename List>
void CElementDownloadResource<List>::CDownloadSynchObject::ExecInWorkThread() {
    using Row = details::ElementDownloadRow<List>;
    if (m_list && details::MayApplyRectifiedList(m_list->error_code)) {
        std::string message;
        Row::Apply(*m_list, details::IsIncrementalElementRequest(m_request), m_request, message);
        // A list cut short, or an empty first answer, proves nothing about
        // what the server holds: the next on-demand download must fetch again.
        const bool complete = details::ProvesCompleteList(m_list->error_code);
        const comm_method::ResourceType type = Row::MarkType(m_request);
        if (complete && details::NeedSetAreaDownloaded(m_request) && Row::Performed(*m_list)) {
            CAreaManager::Instance().SetSiteResourceDown(static_cast<ID>(m_request.workstation_id),
                                                         static_cast<ID>(m_request.area_id), type,
                                                         m_request.is_depth_traversal);
        }
        if (complete && m_request.device_id > 0) {
            CDeviceManager::Instance().SetElementInDeviceDownloadSucc(type, static_cast<ID>(m_request.workstation_id),
                                                                      static_cast<ID>(m_request.device_id));
        }
        if (Row::kSendsAreaMessage) {
            CWorkStationManager::Instance().SendAreaUpdateFinish(message);
        }
    }
    details::CallSynchCallbackOnce(m_callback);
    m_list.reset();
}

template class CElementDownloadResource<CmsCameraElementList>;
template class CElementDownloadResource<CmsAlarmInputElementList>;
template class CElementDownloadResource<CmsDoorElementList>;
template class CElementDownloadResource<CmsElevatorElementList>;
template class CElementDownloadResource<CmsRadarElementList>;
template class CElementDownloadResource<CmsThirdPartyElementList>;
template class CElementDownloadResource<CmsOtherElementList>;

}  // namespace Inventory
