#pragma once
// The area requests: a site's areas page by page, the area search, one area
// by id, and the definitions of the areas' custom fields.
//
// Each result class is constructed empty and offers its requests as static
// members taking the result by reference. A request runs synchronously on
// the caller's thread, appends what it receives in answer order (records of
// earlier pages stay when a later page fails) and reports failure through
// false and the result's error_code: the transport's error after a failed
// send, the server's envelope (sub-system 1) after an error answer, or an
// own error (Download/DownloadErrors.h).
//
// Paging ends when "TotalNum" areas are held, after a page without
// "TotalNum", or after a page shorter than the page size (true; the list is
// then marked incomplete, see WebServicePaging.h). A server whose full pages
// stop bringing new areas, or that pages past what its total can fill, ends
// the request with false and kIncompleteAnswer.

#include <memory>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/AreaCustomField.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}

namespace Inventory {

namespace details {
// The area list (and the area search) path.
inline constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
}  // namespace details

struct GetAreaParam;

// One area as the server reports it, with its change operation ("Method").
struct CmsArea : AreaStruct {
    std::int32_t method = RECORD_METHOD_ADD;
};

class CmsAreaList {
public:
    // Areas asked for per page.
    static constexpr int kPageSize = 2000;
    static constexpr unsigned int kTimeoutMs = 60000;

    // The areas of `site` under `parentAreaId` changed since `clientVersion`
    // (-1: all of them), from the central server. `wholeSite` asks for every
    // area of the site whatever `parentAreaId` and `depthTraversal` say.
    static bool DownloadAreaList(CmsAreaList& list, ID site, int parentAreaId, int clientVersion,
                                 bool depthTraversal, bool wholeSite);

    // The areas matching `param` (its filter_param must be set), from the
    // central server, or from the site workstation_id when
    // is_remote_local_resource is set.
    static bool GetCmsAreaList(CmsAreaList& list, const GetAreaParam& param);

    // One area of `site` (0: the central server), appended to area_list.
    static bool GetAreaByID(CmsAreaList& list, int areaId, ID site);

    std::vector<CmsArea> area_list;
    std::vector<TopAreaStruct> top_area_list;
    Wren::Base::Error::ErrorCode error_code;
};

class CmsAreaCustomFieldList {
public:
    // The custom-field definitions changed since `clientVersion`, from the
    // central server.
    static bool GetAreaCustomFieldList(CmsAreaCustomFieldList& list, int clientVersion);

    std::vector<AreaCustomField> custom_field_list;
    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// One page of the area list: reads the envelope into list.error_code (false
// when it is not a success), sets `total` from "TotalNum" (-1 when missing),
// and appends the page's areas and top areas.
bool ParseRawAreaData(CmsAreaList& list, int& total, const std::string& raw);

// Fills `area` from the keys under `prefix` (a path ending in "/").
void ParseSingelAreaData(CmsArea& area, std::shared_ptr<Wirelink::CRapidJsonProto> doc, std::string prefix);
// The same from a view of the area's object.
void ParseSingelAreaData(CmsArea& area, const Wirelink::CJsonObjectView& at);

}  // namespace details
}  // namespace Inventory
