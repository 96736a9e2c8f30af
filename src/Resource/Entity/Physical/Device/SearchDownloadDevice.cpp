#include "Resource/Entity/Physical/Device/SearchDownloadDevice.h"

#include <algorithm>

#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Resource/DeviceManager.h"

namespace Inventory {

namespace details {

char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool caseInsensitiveCompare(char a, char b) { return toLower(a) == toLower(b); }

std::size_t CaseInsensitiveFind(const std::string& haystack, const std::string& needle) {
    const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                   &caseInsensitiveCompare);
    return found == haystack.end() && !needle.empty() ? std::string::npos
                                                       : static_cast<std::size_t>(found - haystack.begin());
}

namespace {

std::shared_ptr<CSearchDownloadDeviceObserverParam> NewNotice(bool succeeded,
                                                             const Wren::Base::Error::ErrorCode& error) {
    auto notice = std::make_shared<CSearchDownloadDeviceObserverParam>();
    if (succeeded) {
        notice->SetVal_enumStateType(SearchDownloadDeviceObserverStates::REQUEST_SUCCEEDED);
    } else {
        notice->SetVal_enumStateType(SearchDownloadDeviceObserverStates::REQUEST_FAILED);
        notice->SetVal_error_code_(error);
    }
    return notice;
}

bool DownloadDevices(const std::vector<ID>& ids, comm_method::ResourceType type,
                     Wren::Base::Error::ErrorCode& error) {
    CmsEncodeDeviceList list;
    if (!CmsEncodeDeviceList::GetCmsEncodeDeviceByIDs(list, ids, type, kHostWorkstationID)) {
        error = list.error_code;
        return false;
    }
    for (const EncodeDeviceStruct& description : list.device_list) {
        CDeviceManager::Instance().CreateDevice(description);
    }
    return true;
}

}  // namespace
}  // namespace details

CSearchDownloadDevice::CSearchDownloadDevice() : m_worker(std::make_shared<CWorkerThread>("CSearchDownloadDevice")) {}

CSearchDownloadDevice::~CSearchDownloadDevice() {
    m_worker->Join();
    RevokeNotices();
}

bool CSearchDownloadDevice::AsynSearchDevice(const std::shared_ptr<CSearchPhysicalResource>& search) {
    if (!search) {
        return false;
    }
    return m_worker->Start([this, search] { SearchDeviceEIT(search); });
}

bool CSearchDownloadDevice::SynSearchDevice(const std::shared_ptr<CSearchPhysicalResource>& search,
                                            std::shared_ptr<CSearchPhysicalResourceResponse>& response) {
    response = std::make_shared<CSearchPhysicalResourceResponse>();
    CmsEncodeDeviceList list;
    if (!CmsEncodeDeviceList::GetDeviceBriefInfo(list, search)) {
        response->SetErrorCode(list.error_code);
        return false;
    }
    response->SetDeviceData(list.brief_list);
    response->SetTotalNum(static_cast<std::uint32_t>(list.brief_total));
    return true;
}

bool CSearchDownloadDevice::ASynDownloadDevice(const std::vector<ID>& ids, ID site, comm_method::ResourceType type) {
    return m_worker->Start([this, ids, site, type] { DownloadDeviceEIT(ids, site, type); });
}

bool CSearchDownloadDevice::SynDownloadDevice(const std::vector<ID>& ids, ID, comm_method::ResourceType type,
                                              Wren::Base::Error::ErrorCode& error) {
    return details::DownloadDevices(ids, type, error);
}

void CSearchDownloadDevice::SearchDeviceEIT(const std::shared_ptr<CSearchPhysicalResource>& search) {
    CmsEncodeDeviceList list;
    const bool succeeded = CmsEncodeDeviceList::GetDeviceBriefInfo(list, search);
    auto notice = details::NewNotice(succeeded, list.error_code);
    if (succeeded) {
        notice->SetVal_total_num(list.brief_total);
        notice->SetDeviceData(list.brief_list);
    }
    AddToNotifyQueue(notice);
}

void CSearchDownloadDevice::DownloadDeviceEIT(const std::vector<ID>& ids, ID, comm_method::ResourceType type) {
    Wren::Base::Error::ErrorCode error;
    const bool succeeded = details::DownloadDevices(ids, type, error);
    AddToNotifyQueue(details::NewNotice(succeeded, error));
}

void CSearchDownloadDevice::NotifyObserversEIT(const CSearchDownloadDeviceObserver::Param& param) {
    Notify(&CSearchDownloadDeviceObserver::UpdateSearchDownloadDeviceState, param);
}

}  // namespace Inventory
