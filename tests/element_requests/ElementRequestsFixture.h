#pragma once
// Shared pieces of the element request tests: answers built from a few
// numbers, a fixture with the simulated central server over real HTTP and a
// real login (the element store and area tree emptied around each test), and
// a recorder of the area-update messages.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/ResourceFactory.h"
#include "Keystone/PrivateEncrypt.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Resource/WorkStation/WorkStationManagerObserver.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"
#include "support/RequestBody.h"
#include "support/LogCapture.h"
#include "support/StoreSetUp.h"

namespace ElementRequestsTest {

inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
inline constexpr const char* kThirdPartyPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements";
inline constexpr const char* kFacePath = "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute";
inline constexpr const char* kHumanPath = "/OPCAL/Hornbeam/AI/V0/CameraElements/HumanAttribute";
inline constexpr const char* kInfo = "ClientInventoryInfo";
inline constexpr const char* kError = "ClientInventoryError";

// One element of an element-list answer: `extra` is spliced in as further
// members (without braces).
struct ElementSpec {
    std::int64_t id = 0;
    int type = 1001;
    std::int64_t site = 0;
    int method = -1;  // -1: no "Method"
    std::string extra;
};

inline std::string ElementJson(const ElementSpec& e) {
    std::string json = R"({"ID":)" + std::to_string(e.id) + R"(,"Type":)" + std::to_string(e.type) +
                       R"(,"Name":"element )" + std::to_string(e.id) + R"(","SiteID":)" + std::to_string(e.site);
    if (e.method >= 0) {
        json += R"(,"Method":)" + std::to_string(e.method);
    }
    if (!e.extra.empty()) {
        json += "," + e.extra;
    }
    return json + "}";
}

// The Data of one element page; "TotalNum" unless `total` is -2.
inline std::string ElementPage(const std::vector<ElementSpec>& elements, std::int64_t total) {
    std::string items;
    for (const ElementSpec& e : elements) {
        items += std::string(items.empty() ? "" : ",") + ElementJson(e);
    }
    std::string list = R"({"Element":[)" + items + "]";
    if (total != -2) {
        list += R"(,"TotalNum":)" + std::to_string(total);
    }
    return R"({"ElementList":)" + list + "}}";
}

// `count` central cameras with ids from `firstId`.
inline std::vector<ElementSpec> Cameras(std::int64_t firstId, int count, int type = 1001) {
    std::vector<ElementSpec> cameras;
    for (int i = 0; i < count; ++i) {
        ElementSpec spec;
        spec.id = firstId + i;
        spec.type = type;
        cameras.push_back(spec);
    }
    return cameras;
}

template <typename T>
void PutValues(std::ostringstream& out, const char* name, const std::vector<T>& values) {
    out << name << "=[";
    for (const T& value : values) {
        out << value << ",";
    }
    out << "] ";
}

// Every member of a record, as text: two records read alike when their
// texts are equal, and a difference names its member.
inline std::string DescribeCamera(const Inventory::CameraStruct& r) {
    std::ostringstream out;
    const Inventory::EncodeDeviceAttribute& d = r.device_attribute;
    out << "device_id=" << d.device_id << " workstation_id=" << d.workstation_id << " device_class=" << d.device_class
        << " protocol_type_category=" << d.protocol_type_category << " device_category=" << d.device_category
        << " device_sub_category=" << d.device_sub_category << " ovlink=" << d.ovlink_protocol_version
        << " ip_version=" << d.ip_version << " login_address=" << d.login_address << " sub_serial=" << d.tovik_sub_serial
        << " stream_secret_key=" << d.stream_secret_key << " alias=" << d.alias << " ";
    PutValues(out, "device_permission", d.device_permission);
    const Inventory::ElementAttributeStruct& e = r.element_attribute;
    out << "element_id=" << e.element_id << " area_id=" << e.area_id << " area_name=" << e.area_name
        << " channel_id=" << e.channel_id << " guid=" << e.guid << " name=" << e.name << " channel_no=" << e.channel_no
        << " channel_type=" << e.channel_type << " online=" << e.b_online << " type=" << e.element_type
        << " wakeup=" << e.wakeup_state << " enable=" << e.b_enable << " opcal_no=" << e.opcal_no
        << " remote_channel_id=" << e.remote_channel_id << " picture_cfg=" << e.picture_storage_cfg_id
        << " protocol_type=" << static_cast<int>(e.protocol_type) << " raw_info=" << e.raw_info
        << " channel_address=" << e.channel_address << " channel_port=" << e.channel_port << " ";
    PutValues(out, "ability", e.ability);
    PutValues(out, "permission", e.permission);
    for (const auto& [type, ids] : e.related_elements) {
        out << "related " << type << " ";
        PutValues(out, "ids", ids);
    }
    for (const auto& [id, brief] : e.area_path) {
        out << "path " << id << ":" << (brief ? brief->GetAreaName() : "null") << " ";
    }
    const Inventory::CameraAttributeStruct& c = r.camera_attribute;
    out << "multi_stream=" << int{c.multi_stream_proto} << " adaptive=" << int{c.preview_adaptive_stream}
        << " playback_adaptive=" << c.b_support_playback_adaptive_stream << " playback_limit=" << c.playback_limit_time
        << " fec=" << c.fec_place_type << " fec_downloaded=" << c.b_fec_place_type_downloaded << " ";
    const Inventory::FaceAttribute& f = c.face_attribute;
    PutValues(out, "face_mask", f.vs_mask);
    PutValues(out, "face_temperature", f.temperature_state);
    PutValues(out, "face_age", f.vs_age_group);
    PutValues(out, "face_gender", f.vs_gender);
    PutValues(out, "face_glasses", f.vs_wear_glasses);
    PutValues(out, "face_smile", f.vc_smile);
    const Inventory::BodyAttribute& h = c.human_attribute;
    PutValues(out, "human_age", h.vs_age_group);
    PutValues(out, "human_gender", h.vs_gender);
    PutValues(out, "human_jacket_type", h.vs_jacket_type);
    PutValues(out, "human_jacket_color", h.vs_jacket_color);
    PutValues(out, "human_trousers_type", h.vs_trousers_type);
    PutValues(out, "human_trousers_color", h.vs_trousers_color);
    PutValues(out, "human_hair", h.vs_hair_style);
    PutValues(out, "human_glasses", h.vs_wear_glasses);
    PutValues(out, "human_pack", h.vs_carrying_pack);
    PutValues(out, "human_cycling", h.vs_cycling);
    PutValues(out, "human_carrying", h.vs_carrying_something);
    PutValues(out, "human_hat", h.vs_hat);
    PutValues(out, "human_direction", h.vs_direction);
    out << "method=" << r.method;
    return out.str();
}

using InventoryTest::BodyInt;

// The area-update messages the work-station manager sends, from
// construction to destruction.
class CAreaUpdateRecorder
    : public InventoryTest::CNoticeRecorder<Inventory::CWorkStationManagerObserver, std::string> {
public:
    CAreaUpdateRecorder() { Inventory::CWorkStationManager::Instance().AddObserver(this); }
    ~CAreaUpdateRecorder() { Inventory::CWorkStationManager::Instance().RemoveObserver(this); }

    void UpdateWorkStationManagerState(const Param& param) override {
        if (param->GetVal_enum_state() == Inventory::CWorkStationManagerObserverParma::State::AREA_UPDATE_FINISH) {
            Add(param->GetVal_other_info());
        }
    }

    // The messages delivered so far, once the notification loop has caught up.
    std::vector<std::string> Messages() const { return Settled(); }
};

// The simulated central server, logged in to, with its area tree held by
// the client so that area-update messages name real areas.
class ElementServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kElements | InventoryTest::Part::kAreas;
        ASSERT_TRUE(SetUpStore(setUp));
    }

    void StartServer(int camerasPerArea, int areaFanOut = 0, int remoteSites = 0) {
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaDepth = areaFanOut > 0 ? 2 : 1;
        options.generator.areaFanOut = areaFanOut;
        options.generator.remoteSites = remoteSites;
        options.generator.camerasPerArea = camerasPerArea;
        options.generator.channelsPerDevice = 64;
        ASSERT_TRUE(StartCentralSim(options));

        Inventory::CmsAreaList areas;
        ASSERT_TRUE(Inventory::CmsAreaList::DownloadAreaList(areas, 0, -1, -1, true, true));
        ASSERT_TRUE(Inventory::CAreaFactory::CreateAreasFromRawData(&areas, 0, -1));
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        server->Journal().Clear();
    }

    // The ids of the model's live records of `type`, ascending.
    std::vector<std::uint32_t> LiveIds(int type) {
        std::vector<std::uint32_t> ids;
        for (const CentralSim::RecordEntryStruct& entry : Model().List(type)) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    // The root area of site 0.
    std::uint32_t RootArea() {
        for (const CentralSim::RecordEntryStruct& entry : Model().List(CentralSim::ResourceTypes::kArea)) {
            if (CentralSim::GetInt(*entry.record, "ParentAreaID", -1) < 0 &&
                CentralSim::GetInt(*entry.record, "SiteID", -1) == 0) {
                return entry.id;
            }
        }
        return 0;
    }

    std::vector<CentralSim::JournalEntryStruct> ElementRequests() const {
        return Requests(kElementsPath);
    }
};

// A paging loop that gave up: the last camera line written is that of the
// camera `lastCamera`, and no line comes after it a moment later.
inline void ExpectCameraLinesEndAt(const InventoryTest::LogCapture& capture, std::int64_t lastCamera) {
    const std::string head = "[XmlElementAttribute]Camera ID: ";
    std::string lastLine;
    for (const auto& record : capture.Records()) {
        if (record.text.rfind(head, 0) == 0) {
            lastLine = record.text;
        }
    }
    EXPECT_EQ(lastLine.rfind(head + std::to_string(lastCamera) + ",", 0), 0u) << lastLine;
    const std::size_t lines = capture.Records().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(capture.Records().size(), lines) << "nothing ran once the loop had given up";
}

}  // namespace ElementRequestsTest
