#pragma once
// The records of the area and element searches: what is asked (areas of a
// site, elements by name, area, type and filter, resource selections), and
// what comes back (areas, hits with their area path).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaFilterParam.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

// A selection of resources of one type on one site.
struct GetResourceOperate {
    comm_method::ResourceType resource_type = comm_method::RESOURCE_NONE;
    ID site_id = kHostWorkstationID;
    std::vector<ID> checked_ids;
    std::vector<ID> Unchecked_ids;
    bool is_depth_traversal = false;
    std::vector<comm_method::ResourceType> source_types_in_area;

    // Same type, site and depth flag, and the same lists in the same order.
    bool IsEquality(const GetResourceOperate& other) const;
};

class CGetResourceOperate : public CWrapperRecord<GetResourceOperate> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_ACCESSORS(resource_type, GetResourceType, SetResourceType)
    INVENTORY_RECORD_FIELD(site_id)
    INVENTORY_RECORD_OUT_FIELD(checked_ids)
    INVENTORY_RECORD_OUT_FIELD(Unchecked_ids)
    INVENTORY_RECORD_FIELD(is_depth_traversal)
    INVENTORY_RECORD_OUT_FIELD(source_types_in_area)

    // False for an empty pointer.
    bool IsEquality(const std::shared_ptr<CGetResourceOperate>& other) const {
        return other && Data().IsEquality(*other->GetDataPtr());
    }
};

// A request for areas. Copies share the filter.
struct GetAreaParam {
    ID workstation_id = kHostWorkstationID;
    std::int32_t idArea = -1;  // -1: from the top
    std::string name;
    bool is_depth_traversal = false;
    bool user_local_resource = true;        // answer from the local model
    bool is_remote_local_resource = false;  // answer a remote site from the local model
    std::shared_ptr<CFilterAreaParam> filter_param = std::make_shared<CFilterAreaParam>();
};

class CGetAreaParam : public CWrapperRecord<GetAreaParam> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(idArea)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(is_depth_traversal)
    INVENTORY_RECORD_FIELD(user_local_resource)
    INVENTORY_RECORD_FIELD(is_remote_local_resource)
    INVENTORY_RECORD_FIELD(filter_param)  // shared, not copied
};

// An element search. Copies share the filter and the resource selections.
struct SearchElementParam {
    ID workstation_id = INVALID_ID;
    std::string name;
    std::vector<ID> element_ids;
    std::vector<ID> area_ids;
    bool b_depth_traversal = false;
    std::vector<comm_method::ResourceType> vc_type;
    std::int32_t page_index = 0;
    std::int32_t page_size = 0;
    std::shared_ptr<CFilterAreaParam> filter_param = std::make_shared<CFilterAreaParam>();
    std::vector<std::shared_ptr<CGetResourceOperate>> resource_operate;
    std::vector<ResourceTypeInCamera> inner_camera_type;
    std::int32_t ConfigStatus = 0;
    std::int32_t except_event_type = 0;  // VCA event type asked with in-camera VCA rules
};

class CSearchElementParam : public CWrapperRecord<SearchElementParam> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_OUT_FIELD(element_ids)
    INVENTORY_RECORD_OUT_FIELD(area_ids)
    INVENTORY_RECORD_FIELD(b_depth_traversal)
    INVENTORY_RECORD_OUT_FIELD(vc_type)
    INVENTORY_RECORD_FIELD(page_index)
    INVENTORY_RECORD_FIELD(page_size)
    INVENTORY_RECORD_FIELD(filter_param)  // shared, not copied
    INVENTORY_RECORD_OUT_ACCESSORS(resource_operate, GetResourceOperate, SetResourceOperate)
    INVENTORY_RECORD_OUT_FIELD(inner_camera_type)
    INVENTORY_RECORD_FIELD(ConfigStatus)
    INVENTORY_RECORD_FIELD(except_event_type)
};

// One element found by a search, with its place.
struct ElementPathStruct {
    ID iElementID = INVALID_ID;
    std::string strElementName;
    bool is_online = true;
    bool is_linked_camera = false;
    comm_method::ResourceType iType = comm_method::RESOURCE_NONE;
    std::string icon_typename;
    AreaLinkList area_links;  // from the top of the site to the host area
    ID site_id = INVALID_ID;
    std::string str_site_name;
    CameraType camera_type = CAMERA_TYPE_UNKNOWN;
    AlarmInputStatus::AlarmInputSubType alarm_input_type = AlarmInputStatus::ALARM_INPUT_SUB_TYPE_DEFAULT;
    AreaType area_type = AREA_TYPE_NONE;
    EncDevice::DeviceSubType sub_device_type = EncDevice::DEVICE_SUB_TYPE_ANY;
    bool is_checked = false;
    std::vector<std::uint32_t> vc_ability;
    ID iElementID_InRemote = INVALID_ID;
};

class CElementPathStruct : public CWrapperRecord<ElementPathStruct> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(iElementID)
    INVENTORY_RECORD_FIELD(strElementName)
    INVENTORY_RECORD_FIELD(is_online)
    INVENTORY_RECORD_FIELD(is_linked_camera)
    INVENTORY_RECORD_FIELD(iType)
    INVENTORY_RECORD_FIELD(icon_typename)
    INVENTORY_RECORD_OUT_ACCESSORS(area_links, GetValAreaLinks, SetValAreaLinks)
    INVENTORY_RECORD_FIELD(site_id)
    INVENTORY_RECORD_FIELD(str_site_name)
    INVENTORY_RECORD_FIELD(camera_type)
    INVENTORY_RECORD_FIELD(alarm_input_type)
    INVENTORY_RECORD_FIELD(area_type)
    INVENTORY_RECORD_FIELD(sub_device_type)
    INVENTORY_RECORD_ACCESSORS(is_checked, GetIsChecked, SetIsChecked)
    INVENTORY_RECORD_OUT_FIELD(vc_ability)
    INVENTORY_RECORD_FIELD(iElementID_InRemote)

    // Appends (area id, area name) for every area link, keeping what `out`
    // held. Always true.
    bool GetVal_vs_area_id_name(AreaIdNameList& out) const;
    // The names come from the area links; there is nothing to set.
    void SetVal_vs_area_id_name(const AreaIdNameList& /*names*/) & {}
};

// Per element type: a number the search gives for the type, and its hits.
using ElementPathMap =
    std::map<comm_method::ResourceType, std::pair<std::int32_t, std::vector<std::shared_ptr<CElementPathStruct>>>>;
using TopAreaPairList = std::vector<std::pair<ID, ID>>;

struct SearchElementResult {
    ElementPathMap map_element_path;
    TopAreaPairList vsTopArea;
    Wren::Base::Error::ErrorCode error_code;
    std::int32_t iTotalNum = 0;
    std::int32_t iPageIndex = 0;
    std::int32_t iPageSize = 0;
};

class CSearchElementResult : public CWrapperRecord<SearchElementResult> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_OUT_FIELD(map_element_path)
    INVENTORY_RECORD_OUT_FIELD(vsTopArea)
    INVENTORY_RECORD_FIELD(error_code)
    INVENTORY_RECORD_FIELD(iTotalNum)
    INVENTORY_RECORD_FIELD(iPageIndex)
    INVENTORY_RECORD_FIELD(iPageSize)
};

struct SearchAreaResult {
    std::vector<Wren::Base::CScopedRefptr<CArea>> vsArea;
    TopAreaPairList vsTopArea;
    Wren::Base::Error::ErrorCode error_code;
};

class CSearchAreaResult : public CWrapperRecord<SearchAreaResult> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_OUT_FIELD(vsArea)
    INVENTORY_RECORD_OUT_FIELD(vsTopArea)
    INVENTORY_RECORD_FIELD(error_code)
};

}  // namespace Inventory
