#pragma once
// The device requests: every device of one category page by page (the
// download engine), one device by id (the device manager), the devices of a
// list of ids (the device search), and the brief search (id, name, online)
// that the device search offers to other plug-ins.
//
// Each request runs synchronously on the caller's thread, appends what it
// receives in answer order (the devices of earlier pages stay when a later
// page fails) and reports failure through false and error_code: the
// transport's error after a failed send, the server's envelope (sub-system
// 1) after an error answer, or an own error (Download/DownloadErrors.h).
// Paging follows details::PagePhysicalList: an empty answer fails also after
// earlier pages; a short page ends true with the list marked incomplete.
//
// Secrets: see EncodeDeviceParse.h. raw_data keeps the last answer without
// its passwords and stream keys.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/PhysicalSearch.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

// The body of a device-list request.
struct DeviceRequestParam {
    std::uint32_t DeviceType = comm_method::RESOURCE_ENCODE_DEVICE;
    std::uint32_t PageIndex = 1;
    std::uint32_t PageSize = 0;  // 0: no paging
    std::int32_t ClientResourceVersion = -1;
    std::string Field;  // empty: not sent
};

class CmsEncodeDeviceList {
public:
    static constexpr int kPageSize = 500;
    static constexpr unsigned int kTimeoutMs = 60000;

    // Every device of `type` changed since `version` (-1: all), from the
    // central server, 500 a page.
    static bool GetCmsEncodeDeviceList(CmsEncodeDeviceList& list, comm_method::ResourceType type, int version);

    // One device of `site` (0: the central server), appended.
    static bool GetCmsEncodeDeviceByID(CmsEncodeDeviceList& list, ID device, ID site);

    // The devices of `ids` that the device manager does not hold for `site`,
    // in one request; true at once when none is left to ask for.
    static bool GetCmsEncodeDeviceByIDs(CmsEncodeDeviceList& list, const std::vector<ID>& ids,
                                        comm_method::ResourceType type, ID site);

    // One page of the devices matching `search` into brief_list and
    // brief_total. A search of the central site whose category was
    // downloaded is answered from the device manager (the name matched in
    // any letter case; a page size of 0 gives the whole list, a page past the
    // end none); any other is asked of its work station. False for a null
    // search.
    static bool GetDeviceBriefInfo(CmsEncodeDeviceList& list, const std::shared_ptr<CSearchPhysicalResource>& search);

    std::vector<EncodeDeviceStruct> device_list;
    std::string raw_data;
    Wren::Base::Error::ErrorCode error_code;
    std::vector<std::shared_ptr<CDeviceBriefInfo>> brief_list;
    int brief_total = 0;
};

namespace details {

// Sends one device-list request ("POST", pattern 2) to the central server;
// the answer's text, or an empty text after a failed send (its error in
// `error`) or an empty answer.
std::string DeviceRequestForJSON(Wren::Base::Error::ErrorCode& error, const DeviceRequestParam& param);

// One list answer: reads the envelope into list.error_code (false when it
// is not a success), sets `total` from "TotalNum" (-1 when missing) and
// appends the devices, read for `site`.
bool ParseRawEncodeDeviceData(int& total, CmsEncodeDeviceList& list, const std::string& raw, ID site = 0);

// One by-id answer: the envelope, then the single device, read for `site`.
bool ParseRawEncodeDeviceData(CmsEncodeDeviceList& list, const std::string& raw, ID site);

// Reads the envelope into `error` and, on success, the list's "TotalNum"
// (-1 when missing) and its number of devices.
bool ParseGeneralInfo(Wren::Base::Error::ErrorCode& error, int& total, int& count,
                      std::shared_ptr<Wirelink::CRapidJsonProto> doc);

}  // namespace details
}  // namespace Inventory
