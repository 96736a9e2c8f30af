#pragma once
// The temporary public data folder of this test program. The playback
// database connection takes its folder on first use, and the managers reach
// it at every stop, so the folder is set by a global environment before any
// test runs, and removed after the last.

#include <string>

namespace VideoSettingsTest {

const std::string& DataFolder();

}  // namespace VideoSettingsTest
