// Defaults of new records, read through default-constructed wrappers (which
// must hold a record with exactly the record's defaults).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

#include "Resource/Entity/IBasePublicDef/IBasePublicDef.h"

namespace Inventory {
namespace {

static_assert(std::is_same<ID, std::uint32_t>::value, "ids are unsigned 32-bit");
static_assert(INVALID_ID == 0xFFFFFFFFu, "the none/all id");
static_assert(sizeof(comm_method::ResourceType) == 4 && sizeof(Device::AccessProtocol) == 4 &&
                  sizeof(LoginMode) == 4 && sizeof(FilterOnlineState) == 4,
              "enumerations are 32-bit");

struct DefaultCase {
    const char* field;
    std::int64_t actual;
    std::int64_t expected;
};

TEST(RecordDefaults, NumbersFlagsAndEnumerationsOfNewWrappers) {
    const CAreaCustomField customField;
    const CElementCount count;
    const CLoginParam login;
    const CElementFilterCondition condition;
    const CElementRequest request;
    const CDownloadLogicalResource logical;
    const CFilterElementParam filter;
    const CReqElementsInArea inArea;
    const CCustomResourceInfo info;
    const CCustomResourceInArea batch;
    const CRelationIndoor indoor;
    const CVideoIntercomExtend intercom;
    const CAccessControllerExtend controller;
    const CStorageServerStruct server;
    const CSearchPhysicalResource search;
    const CDeviceBriefInfo brief;
    const CSearchPhysicalResourceResponse response;

    const DefaultCase cases[] = {
        {"AreaCustomField.id", customField.GetVal_id(), 0xFFFFFFFF},
        {"AreaCustomField.type", customField.GetVal_type(), 0},
        {"AreaCustomField.i_method", customField.GetVal_i_method(), 0},
        {"ElementCount.online_num", count.GetVal_online_num(), 0},
        {"ElementCount.total_num", count.GetVal_total_num(), 0},
        {"LoginParam.enumLoginMode", login.GetVal_enumLoginMode(), 0},
        {"LoginParam.uLoginPort", login.GetVal_uLoginPort(), 0},
        {"LoginParam.file_transfer_port", login.GetVal_file_transfer_port(), 0},
        {"LoginParam.enable_tls", login.GetVal_enable_tls(), false},
        {"ElementFilterCondition.filter_arm_status_", condition.GetVal_filter_arm_status_(), -1},
        {"ElementFilterCondition.filter_bypass_status_", condition.GetVal_filter_bypass_status_(), -1},
        {"ElementRequest.element_type", request.GetVal_element_type(), 0},
        {"ElementRequest.extra_request_type", request.GetVal_extra_request_type(), 0},
        {"ElementRequest.workstation_id", request.GetVal_workstation_id(), -1},
        {"ElementRequest.area_id", request.GetVal_area_id(), -1},
        {"ElementRequest.device_id", request.GetVal_device_id(), -1},
        {"ElementRequest.is_depth_traversal", request.GetVal_is_depth_traversal(), false},
        {"ElementRequest.nVersion", request.GetVal_nVersion(), -1},
        {"ElementRequest.page_index", request.GetVal_page_index(), -1},
        {"ElementRequest.page_size", request.GetVal_page_size(), -1},
        {"ElementRequest.resource_sub_type", request.GetDataPtr()->resource_sub_type, 0},
        {"DownloadLogicalResource.extra_request_type", logical.GetVal_extra_request_type(), 0},
        {"DownloadLogicalResource.rule_kind", logical.GetDataPtr()->rule_kind, 0},
        {"DownloadLogicalResource.site_id", logical.GetVal_site_id(), -1},
        {"DownloadLogicalResource.area_id", logical.GetVal_area_id(), -1},
        {"DownloadLogicalResource.device_id", logical.GetVal_device_id(), -1},
        {"DownloadLogicalResource.is_depth_traversal", logical.GetVal_is_depth_traversal(), false},
        {"DownloadLogicalResource.b_force_update", logical.GetVal_b_force_update(), false},
        {"FilterElementParam.ability_logical_operator", filter.GetVal_ability_logical_operator(), 1},
        {"FilterElementParam.online_element", filter.GetVal_online_element(), -1},
        {"ReqElementsInArea.element_type", inArea.GetVal_element_type(), 0},
        {"ReqElementsInArea.workstation_id", inArea.GetVal_workstation_id(), 0xFFFFFFFF},
        {"ReqElementsInArea.area_id", inArea.GetVal_area_id(), 0xFFFFFFFF},
        {"ReqElementsInArea.is_depth_traversal", inArea.GetVal_is_depth_traversal(), false},
        {"CustomResourceInfo.id", info.GetVal_id(), 0},
        {"CustomResourceInfo.method", info.GetVal_method(), 0},
        {"CustomResourceInArea.source_type", batch.GetVal_source_type(), 0},
        {"CustomResourceInArea.b_send_msg", batch.GetVal_b_send_msg(), false},
        {"RelationIndoor.id", indoor.GetVal_id(), 0xFFFFFFFF},
        {"RelationIndoor.b_online", indoor.GetVal_b_online(), false},
        {"VideoIntercomExtend.enum_main_type", intercom.GetVal_enum_main_type(), 1000},
        {"VideoIntercomExtend.enum_door_station_subtype", intercom.GetVal_enum_door_station_subtype(), 0},
        {"VideoIntercomExtend.available_door_num", intercom.GetVal_available_door_num(), 0},
        {"VideoIntercomExtend.available_camera_num", intercom.GetVal_available_camera_num(), 0},
        {"VideoIntercomExtend.available_alarminput_num", intercom.GetVal_available_alarminput_num(), 0},
        {"VideoIntercomExtend.b_arming_status", intercom.GetVal_b_arming_status(), false},
        {"VideoIntercomExtend.b_support_liveview", intercom.GetVal_b_support_liveview(), false},
        {"AccessControllerExtend.iBatteryStatus", controller.GetVal_iBatteryStatus(), 0},
        {"AccessControllerExtend.iArmingStatus", controller.GetVal_iArmingStatus(), 0},
        {"AccessControllerExtend.b_support_liveview", controller.GetVal_b_support_liveview(), false},
        {"StorageServerStruct.workstation_id", server.GetVal_workstation_id(), 0xFFFFFFFF},
        {"StorageServerStruct.server_location", server.GetVal_server_location(), 0},
        {"StorageServerStruct.record_server_type", server.GetVal_record_server_type(), 1},
        {"StorageServerStruct.id", server.GetVal_id(), 0xFFFFFFFF},
        {"StorageServerStruct.enumDeviceCategory", server.GetVal_enumDeviceCategory(), 20002},
        {"StorageServerStruct.userID", server.GetVal_userID(), -1},
        {"SearchPhysicalResource.WorkstationID", search.GetWorkstationID(), 0xFFFFFFFF},
        {"SearchPhysicalResource.DeviceType", search.GetDeviceType(), 0},
        {"SearchPhysicalResource.PageIndex", search.GetPageIndex(), -1},
        {"SearchPhysicalResource.PageSize", search.GetPageSize(), -1},
        {"SearchPhysicalResource.DeviceClass", search.GetDeviceClass(), -1},
        {"SearchPhysicalResource.AccessProtocol", search.GetAccessProtocol(), 0},
        {"SearchPhysicalResource.DeviceSubType", search.GetDeviceSubType(), 0},
        {"DeviceBriefInfo.DeviceID", brief.GetDeviceID(), 0},
        {"DeviceBriefInfo.IsOnline", brief.GetIsOnline(), false},
        {"SearchPhysicalResourceResponse.total", response.GetTotalNum(), 0xFFFFFFFF},
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.field;
    }
}

TEST(RecordDefaults, StorageServerHasNoCloudSessionAndDefaultLogin) {
    const CStorageServerStruct server;
    EXPECT_EQ(server.GetVal_cloud_userID(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(server.GetVal_strGuid().empty());
    EXPECT_TRUE(server.GetVal_str_name().empty());

    const auto login = server.GetVal_struLoginParam();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->GetVal_enumLoginMode(), LOGIN_MODE_ADDRESS);
    EXPECT_TRUE(login->GetVal_strLoginAddress().empty());
    EXPECT_EQ(login->GetVal_uLoginPort(), 0);
    LoginParam::LanAddressList lan{{"10.0.0.1", 8000}};
    login->GetVal_lan_ip_port(lan);
    EXPECT_TRUE(lan.empty());
}

TEST(RecordDefaults, NewRequestForElementsInAreaAlreadyHoldsAFilter) {
    const CReqElementsInArea request;
    std::shared_ptr<CFilterElementParam> filter;
    request.GetVal_filter_param(filter);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetVal_online_element(), FILTER_ONLINE_BOTH);
    EXPECT_EQ(filter->GetVal_ability_logical_operator(), 1);
}

TEST(RecordDefaults, NewElementRequestHasAnEmptyConditionWithoutFurtherFilter) {
    const CElementRequest request;
    const auto condition = request.GetVal_filter_cond_();
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(condition->GetVal_filter_name_().empty());
    EXPECT_TRUE(condition->GetVal_name_filter_condition_().empty());
    EXPECT_EQ(condition->GetDataPtr()->filter_element_param_, nullptr);
    EXPECT_TRUE(request.GetVal_inner_camera_type().empty());
}

TEST(RecordDefaults, NewSearchResponseReportsNoErrorAndNoDevices) {
    const CSearchPhysicalResourceResponse response;
    Wren::Base::Error::ErrorCode error(3, 4, 5);
    response.GetErrorCode(error);
    EXPECT_TRUE(error.IsSuccess());
    EXPECT_EQ(error, Wren::Base::Error::ErrorCode());

    std::vector<std::shared_ptr<CDeviceBriefInfo>> devices{std::make_shared<CDeviceBriefInfo>()};
    response.GetDeviceDta(devices);
    EXPECT_TRUE(devices.empty());
}

}  // namespace
}  // namespace Inventory
