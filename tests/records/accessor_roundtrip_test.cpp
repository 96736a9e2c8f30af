// Each generated accessor pair reaches its own field of the shared record:
// set through one wrapper, seen in the record and through a second wrapper.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/IBasePublicDef.h"

namespace Inventory {
namespace {

template <typename Wrapper, typename Value, typename Setter, typename Getter, typename Field>
void ExpectValueRoundTrip(Setter setter, Getter getter, Field field, const Value& value) {
    const auto record = std::make_shared<typename Wrapper::RecordType>();
    Wrapper writer(record);
    const Wrapper reader(record);

    (writer.*setter)(value);

    EXPECT_EQ((*record).*field, value);
    EXPECT_EQ((reader.*getter)(), value);
}

template <typename Wrapper, typename Value, typename Setter, typename Getter, typename Field>
void ExpectOutRoundTrip(Setter setter, Getter getter, Field field, const Value& value) {
    const auto record = std::make_shared<typename Wrapper::RecordType>();
    Wrapper writer(record);
    const Wrapper reader(record);

    (writer.*setter)(value);

    Value out{};
    (reader.*getter)(out);
    EXPECT_EQ((*record).*field, value);
    EXPECT_EQ(out, value);
}

TEST(AccessorRoundTrip, ValueFields) {
    {
        SCOPED_TRACE("number");
        ExpectValueRoundTrip<CLoginParam>(&CLoginParam::SetVal_uLoginPort,
                                          &CLoginParam::GetVal_uLoginPort, &LoginParam::uLoginPort,
                                          std::uint16_t{8000});
    }
    {
        SCOPED_TRACE("neighbouring number");
        ExpectValueRoundTrip<CLoginParam>(&CLoginParam::SetVal_file_transfer_port,
                                          &CLoginParam::GetVal_file_transfer_port,
                                          &LoginParam::file_transfer_port, std::uint16_t{8001});
    }
    {
        SCOPED_TRACE("text");
        ExpectValueRoundTrip<CLoginParam>(&CLoginParam::SetVal_strUserPwd,
                                          &CLoginParam::GetVal_strUserPwd, &LoginParam::strUserPwd,
                                          std::string("s3cret"));
    }
    {
        SCOPED_TRACE("flag");
        ExpectValueRoundTrip<CLoginParam>(&CLoginParam::SetVal_enable_tls,
                                          &CLoginParam::GetVal_enable_tls, &LoginParam::enable_tls, true);
    }
    {
        SCOPED_TRACE("enumeration");
        ExpectValueRoundTrip<CLoginParam>(&CLoginParam::SetVal_enumLoginMode,
                                          &CLoginParam::GetVal_enumLoginMode,
                                          &LoginParam::enumLoginMode, LOGIN_MODE_DYNAMIC_DOMAIN);
    }
    {
        SCOPED_TRACE("resource type");
        ExpectValueRoundTrip<CCustomResourceInArea>(&CCustomResourceInArea::SetVal_source_type,
                                                    &CCustomResourceInArea::GetVal_source_type,
                                                    &CustomResourceInArea::source_type,
                                                    comm_method::RESOURCE_EMAP);
    }
    {
        SCOPED_TRACE("unsigned 64-bit");
        ExpectValueRoundTrip<CStorageServerStruct>(&CStorageServerStruct::SetVal_cloud_userID,
                                                   &CStorageServerStruct::GetVal_cloud_userID,
                                                   &StorageServerStruct::cloud_userID,
                                                   std::uint64_t{0x123456789ABCull});
    }
    {
        SCOPED_TRACE("signed 64-bit");
        ExpectValueRoundTrip<CStorageServerStruct>(&CStorageServerStruct::SetVal_userID,
                                                   &CStorageServerStruct::GetVal_userID,
                                                   &StorageServerStruct::userID,
                                                   std::numeric_limits<std::int64_t>::max());
    }
    {
        SCOPED_TRACE("list of the copy form");
        ExpectValueRoundTrip<CDownloadLogicalResource>(
            &CDownloadLogicalResource::SetVal_inner_camera_type,
            &CDownloadLogicalResource::GetVal_inner_camera_type,
            &DownloadLogicalResource::inner_camera_type,
            std::vector<ResourceTypeInCamera>{RESOURCE_IN_CAMERA_QUEUE, RESOURCE_IN_CAMERA_VCA_RULE});
    }
    {
        SCOPED_TRACE("set of the copy form");
        ExpectValueRoundTrip<CDownloadLogicalResource>(
            &CDownloadLogicalResource::SetVal_extra_ids, &CDownloadLogicalResource::GetVal_extra_ids,
            &DownloadLogicalResource::extra_ids, std::set<ID>{4, 9});
    }
    {
        SCOPED_TRACE("Get/Set naming, number");
        ExpectValueRoundTrip<CSearchPhysicalResource>(
            &CSearchPhysicalResource::SetPageIndex, &CSearchPhysicalResource::GetPageIndex,
            &SearchPhysicalResource::PageIndex, std::int32_t{3});
    }
    {
        SCOPED_TRACE("Get/Set naming, text");
        ExpectValueRoundTrip<CSearchPhysicalResource>(
            &CSearchPhysicalResource::SetFilterName, &CSearchPhysicalResource::GetFilterName,
            &SearchPhysicalResource::FilterName, std::string("gate"));
    }
    {
        SCOPED_TRACE("Get/Set naming, enumeration");
        ExpectValueRoundTrip<CSearchPhysicalResource>(
            &CSearchPhysicalResource::SetAccessProtocol, &CSearchPhysicalResource::GetAccessProtocol,
            &SearchPhysicalResource::AccessProtocol, Device::ACCESS_PROTOCOL_OTHER_MAKER);
    }
    {
        SCOPED_TRACE("total of the search response");
        ExpectValueRoundTrip<CSearchPhysicalResourceResponse>(
            &CSearchPhysicalResourceResponse::SetTotalNum, &CSearchPhysicalResourceResponse::GetTotalNum,
            &SearchPhysicalResourceResponse::total_num, std::uint32_t{42});
    }
}

TEST(AccessorRoundTrip, OutFormFields) {
    {
        SCOPED_TRACE("LAN addresses");
        ExpectOutRoundTrip<CLoginParam>(&CLoginParam::SetVal_lan_ip_port, &CLoginParam::GetVal_lan_ip_port,
                                        &LoginParam::lan_ip_port,
                                        LoginParam::LanAddressList{{"192.168.0.2", 8000}, {"10.0.0.2", 80}});
    }
    {
        SCOPED_TRACE("id list");
        ExpectOutRoundTrip<CCustomResourceInfo>(&CCustomResourceInfo::SetVal_original_area_id,
                                                &CCustomResourceInfo::GetVal_original_area_id,
                                                &CustomResourceInfo::original_area_id,
                                                std::vector<ID>{3, 1, 3});
    }
    {
        SCOPED_TRACE("resource type list");
        ExpectOutRoundTrip<CElementRequest>(
            &CElementRequest::SetVal_device_types, &CElementRequest::GetVal_device_types,
            &ElementRequest::device_types,
            std::vector<comm_method::ResourceType>{comm_method::RESOURCE_ENCODE_DEVICE,
                                                   comm_method::RESOURCE_ACCESS_CONTROLLER});
    }
    {
        SCOPED_TRACE("error of the search response");
        ExpectOutRoundTrip<CSearchPhysicalResourceResponse>(
            &CSearchPhysicalResourceResponse::SetErrorCode, &CSearchPhysicalResourceResponse::GetErrorCode,
            &SearchPhysicalResourceResponse::error_code, Wren::Base::Error::ErrorCode(1, 20, 217));
    }
    {
        SCOPED_TRACE("devices of the search response");
        const auto device = std::make_shared<CDeviceBriefInfo>();
        ExpectOutRoundTrip<CSearchPhysicalResourceResponse>(
            &CSearchPhysicalResourceResponse::SetDeviceData, &CSearchPhysicalResourceResponse::GetDeviceDta,
            &SearchPhysicalResourceResponse::device_data,
            std::vector<std::shared_ptr<CDeviceBriefInfo>>{device});
    }
}

TEST(AccessorRoundTrip, FieldsOfOneRecordStayApart) {
    // Setting every field of a record to a distinct value reads each back
    // unchanged: no accessor pair writes a neighbour.
    CVideoIntercomExtend intercom;
    intercom.SetVal_enum_main_type(DAM_INDOOR_STATION);
    intercom.SetVal_enum_door_station_subtype(static_cast<DoorStationSubType>(2));
    intercom.SetVal_available_door_num(3);
    intercom.SetVal_available_camera_num(4);
    intercom.SetVal_available_alarminput_num(5);
    intercom.SetVal_b_arming_status(true);
    intercom.SetVal_b_support_liveview(false);

    EXPECT_EQ(intercom.GetVal_enum_main_type(), DAM_INDOOR_STATION);
    EXPECT_EQ(intercom.GetVal_enum_door_station_subtype(), 2);
    EXPECT_EQ(intercom.GetVal_available_door_num(), 3u);
    EXPECT_EQ(intercom.GetVal_available_camera_num(), 4u);
    EXPECT_EQ(intercom.GetVal_available_alarminput_num(), 5u);
    EXPECT_TRUE(intercom.GetVal_b_arming_status());
    EXPECT_FALSE(intercom.GetVal_b_support_liveview());
}

}  // namespace
}  // namespace Inventory
