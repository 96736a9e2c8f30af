/*
 * File reading and the lookup of the running program's path are tested here. The fixture writes a
 * small binary file before each test, then removes it and drops any path override, because the
 * override is not tied to a test object and would otherwise reach the next test. Failures are
 * reported as a null handle, -1 or false, and the tests pin down which one goes with which call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "WrenBase/FileSystem.h"

namespace {

namespace FileSystem = Wren::Base::FileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per process: ctest runs the cases of this suite side by side.
        m_path = ::testing::TempDir() + "wb_util_file_system." + std::to_string(::getpid()) + ".json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test opens it.
        std::ofstream(m_path, std::ios::binary) << m_content;
    }
    void TearDown() override {
        std::remove(m_path.c_str());
        FileSystem::ClearCurExePathForTest();
    }

    std::string m_path;
    // The explicit length of 27 keeps the bytes after the embedded NUL; without it the string
    // would stop at 18 characters.
    const std::string m_content = std::string("{\"PublishAPI\":[]}\n\0\xff binary", 27);
};

TEST_F(FileSystemTest, ReadsAWholeFileThroughAHandle) {
    FileSystem::ScopedFile file(FileSystem::OpenFile(m_path, FileSystem::kAccessRead, FileSystem::kOpenExisting));
    ASSERT_NE(file, nullptr);
    const int64_t size = FileSystem::FileStat(file.get());
    ASSERT_EQ(size, static_cast<int64_t>(m_content.size()));

    // Ten bytes more than the file holds, so the read asks for 37 and must return 27.
    std::vector<char> buffer(static_cast<size_t>(size) + 10, 0);
    EXPECT_EQ(FileSystem::ReadFile(file.get(), buffer.data(), buffer.size()), size) << "short only at the end";
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(size)), m_content);
    // The handle now stands at the end of the file, which gives 0 and not the error value -1.
    EXPECT_EQ(FileSystem::ReadFile(file.get(), buffer.data(), buffer.size()), 0);
}

TEST_F(FileSystemTest, RefusesWhatItCannotReadAsAFile) {
    EXPECT_EQ(FileSystem::OpenFile(m_path + ".missing", 1, 0x1000), nullptr);
    EXPECT_EQ(FileSystem::OpenFile(::testing::TempDir(), 1, 0x1000), nullptr) << "a directory";
    EXPECT_EQ(FileSystem::OpenFile(m_path, 2, 0x1000), nullptr) << "write access";
    EXPECT_EQ(FileSystem::FileStat(nullptr), -1);
    char byte;
    EXPECT_EQ(FileSystem::ReadFile(nullptr, &byte, 1), -1);
    // Nothing to compare: the call only has to return.
    FileSystem::CloseFile(nullptr);
}

TEST_F(FileSystemTest, ExePathIsTheRunningProgramUnlessSet) {
    char buffer[FileSystem::kPathBufferSize];
    ASSERT_TRUE(FileSystem::GetCurExePath(buffer, sizeof buffer));
    const std::string real = buffer;
    EXPECT_NE(real.find("test_wrenbase_util"), std::string::npos) << real;

    FileSystem::SetCurExePathForTest("/Applications/Client.app/Contents/MacOS/Client");
    ASSERT_TRUE(FileSystem::GetCurExePath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/Applications/Client.app/Contents/MacOS/Client");

    // Clearing must bring back the real path found above, not an empty one.
    FileSystem::ClearCurExePathForTest();
    ASSERT_TRUE(FileSystem::GetCurExePath(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), real);
}

TEST_F(FileSystemTest, ExePathThatDoesNotFitFailsInsteadOfBeingCut) {
    char buffer[FileSystem::kPathBufferSize];
    const std::string fits = "/" + std::string(258, 'p');  // 259 characters and the terminator
    FileSystem::SetCurExePathForTest(fits);
    ASSERT_TRUE(FileSystem::GetCurExePath(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), fits);

    // One character more makes 260, which leaves no room for the terminator. The buffer still
    // holds the earlier path, so the empty result shows that failure clears it.
    FileSystem::SetCurExePathForTest(fits + "q");
    EXPECT_FALSE(FileSystem::GetCurExePath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(FileSystem::GetCurExePath(buffer, 0));
    EXPECT_FALSE(FileSystem::GetCurExePath(nullptr, 260));
}

}  // namespace
