#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "DataFolder.h"
#include "Keystone/FrameSystemConfigMgr.h"
#include "Resource/VideoResource/RecordSetting/VideoPlaybackDBConn.h"

namespace VideoSettingsTest {

const std::string& DataFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "video-settings-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::string(made != nullptr ? made : "");
    }();
    return folder;
}

namespace {

class DataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_FALSE(DataFolder().empty());
        Keystone::CFrameSystemConfigMgr::Instance().SetClientDataPublicPath(DataFolder());
    }
    void TearDown() override {
        Inventory::CVideoPlaybackDBConn::Instance().UnInit();
        std::error_code error;
        std::filesystem::remove_all(DataFolder(), error);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

}  // namespace
}  // namespace VideoSettingsTest
