#pragma once
// Device records as the server keeps them, built from a few values.

#include <cstdint>
#include <string>

#include "PhysicalServerFixture.h"

namespace PhysicalRequestsTest {

inline constexpr const char* kDevicesPath = "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices";

struct DeviceSpec {
    std::uint32_t id = 1;
    int category = 2001;
    std::uint32_t site = 0;
    std::string name;          // empty: "Device <id>"
    std::string password;      // plain; sent enciphered for the site
    std::string streamKey;     // plain; sent enciphered for the site, empty stays empty
    std::string extraBase;     // further members of "BaseInfo", without braces
    std::string extra;         // further members of the device, without braces
};

inline std::string DeviceRecord(const DeviceSpec& d) {
    const std::string id = std::to_string(d.id);
    const std::string name = d.name.empty() ? "Device " + id : d.name;
    std::string base = R"("ID":)" + id + R"(,"GUID":"dev-)" + id + R"(","Alias":")" + name +
                       R"(","SerialNumber":"SN)" + id + R"(","ManufacturerName":"Maker","Manufacturer":0,)" +
                       R"("DeviceCategory":)" + std::to_string(d.category) +
                       R"(,"DeviceClass":0,"DeviceSubCategory":3,"DeviceConnetMethod":1,"ProtocolTypeCategory":1,)" +
                       R"("LoginMode":0,"LoginAddress":"10.0.0.)" + std::to_string(d.id % 250) +
                       R"(","Port":8000,"UserName":"admin","SecureEncryptType":1,"Password":")" +
                       Sealed(d.password, d.site) + R"(")";
    if (!d.streamKey.empty()) {
        base += R"(,"StreamSecretKey":")" + Sealed(d.streamKey, d.site) + R"(")";
    }
    if (!d.extraBase.empty()) {
        base += "," + d.extraBase;
    }
    std::string json = R"({"SiteID":)" + std::to_string(d.site) + R"(,"BaseInfo":{)" + base +
                       R"(},"Status":{"Network":1,"WakeupStatus":0},"Permission":"1,2,3",)" +
                       R"("TimeZoneInfo":{"ID":8,"Bias":-60,"TimeType":1,"DST":{"Enable":0}})";
    if (!d.extra.empty()) {
        json += "," + d.extra;
    }
    return json + "}";
}

}  // namespace PhysicalRequestsTest
