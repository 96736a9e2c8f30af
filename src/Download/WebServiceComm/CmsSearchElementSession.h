#pragma once
// The element search on the central server: elements of one or several
// kinds, areas, e-maps and third-party elements matching a
// SearchElementParam, with their area paths, page by page.
//
//   CmsElementPathList list;
//   if (CmsElementPathList::GetCmsElementPathList(list, param)) { ... list.map_element_path ... }
//
// Which requests go out:
//   - no name, area ids and two or more types: one request for every element
//     type in those areas, then the third-party and e-map types on their own;
//   - otherwise one search per type, in the order of vc_type.
// A search of one type sends the caller's page once, except for pages of
// 301 hits or more: those are gathered from pages of 300, and the caller's
// window is cut from them (a window that starts beyond the hits is empty).
// When a later page of a gathered search is empty, or short of the total the
// server announced, the hits that came are kept and the list is marked
// incomplete in error_code's detail map (WebServicePaging.h): the result is
// true, but its error reads "incomplete" (DownloadResult.h,
// ReportedListError). Areas are searched without paging, in pages of 1000,
// until a short page; every loop stops at the hard page limit.
//
// Outcome. True when every request succeeded (a transport failure whose sub
// error is 217 or 1126 counts as success with the sub error cleared, and an
// empty answer as "no hits"); false with error_code set otherwise: the
// transport's error, the error the server put in its answer, or an own error
// when the server keeps sending pages without end. Hits of types searched
// before a failure stay in the list.
//
// The search runs on the caller's thread and holds no lock of its own.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsElementPathList {
public:
    // Hits per type, with the server's total for that type.
    using HitList = std::vector<ElementPathStruct>;
    using TypeHitMap = std::map<comm_method::ResourceType, std::pair<std::int32_t, HitList>>;

    static bool GetCmsElementPathList(CmsElementPathList& list, const SearchElementParam& param);
    // One request for the element types of `param` in its areas (third-party
    // elements and e-maps are searched on their own afterwards).
    static bool GetCmsElementPathByArea(CmsElementPathList& list, const SearchElementParam& param);

    TypeHitMap map_element_path;
    std::vector<TopAreaStruct> vsTopArea;
    Wren::Base::Error::ErrorCode error_code;
    std::int32_t iTotalNum = 0;   // the total the last parsed page announced
    std::int32_t iPageIndex = 0;  // as asked
    std::int32_t iPageSize = 0;   // as asked
};

namespace details {

// The search of one type, with the caller's paging.
bool GetSingelElementPathList(CmsElementPathList& list, const SearchElementParam& param,
                              comm_method::ResourceType type);
// The search of one type, every page.
bool GetNoPageSingelElementPathList(CmsElementPathList& list, const SearchElementParam& param,
                                    comm_method::ResourceType type);
// Fills the in-camera rule caches of the cameras found, for the kinds asked
// in inner_camera_type. The rules are not put into the list.
void ProcessResourceTypeInCamera(const CmsElementPathList& list, const SearchElementParam& param);

}  // namespace details
}  // namespace Inventory
