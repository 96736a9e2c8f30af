#pragma once
// The simulated server over real HTTP (see ../physical_requests) with an
// empty device model around each test, and the device download run the way
// the download engine runs it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../physical_requests/DeviceRecords.h"
#include "DeviceTestSupport.h"
#include "Download/DownloadDeviceObject.h"
#include "Keystone/DownloadResource.h"

namespace PhysicalDevicesTest {

using PhysicalRequestsTest::DeviceRecord;
using PhysicalRequestsTest::DeviceSpec;
using PhysicalRequestsTest::kDevicesPath;

class DeviceServerTest : public PhysicalRequestsTest::PhysicalServerTest {
protected:
    void SetUp() override {
        PhysicalServerTest::SetUp();
        ResetDeviceModel();
        tap = std::make_unique<CManagerNoticeTap>();
    }

    void TearDown() override {
        tap.reset();
        ResetDeviceModel();
        PhysicalServerTest::TearDown();
    }

    void AddDevice(const DeviceSpec& spec) { Add(CentralSim::ResourceTypes::kEncodeDevice, spec.id, DeviceRecord(spec)); }

    void AddDevices(ID first, int count, int category = 2001) {
        for (int i = 0; i < count; ++i) {
            DeviceSpec d;
            d.id = first + static_cast<ID>(i);
            d.category = category;
            AddDevice(d);
        }
    }

    // One device download of `type` with the client version, run by a
    // download resource; its result.
    static bool RunDeviceDownload(comm_method::ResourceType type, int version,
                                  Wren::Base::Error::ErrorCode* error = nullptr) {
        Keystone::CDownloadResource resource;
        resource.AddDownloadResourceObject({std::make_shared<Inventory::CDownloadDeviceResource>(&resource, type, version)});
        Wren::Base::Error::ErrorCode result;
        const bool succeeded = resource.StartSynDownload(result);
        if (error) {
            *error = result;
        }
        return succeeded;
    }

    std::unique_ptr<CManagerNoticeTap> tap;
};

}  // namespace PhysicalDevicesTest
