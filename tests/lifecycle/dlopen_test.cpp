// The library as the framework sees it: loaded by name, its eight entry
// points found by their plain names, and no thread of its own left running
// once it is unloaded.

#include <dirent.h>
#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

#include "Inventory/Inventory.h"
#include "LifecycleFixture.h"
#include "WrenBase/MessageLoopForNotify.h"

namespace LifecycleTest {
namespace {

std::size_t ThreadCount() {
    std::size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') {
                ++count;
            }
        }
        closedir(tasks);
    }
    return count;
}

// The path of the loaded libInventory.so, as the dynamic loader knows it.
std::string LibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Inventory::InitInventory), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

class CLoadedLibraryTest : public CLifecycleTest {};

TEST_F(CLoadedLibraryTest, EntryPointsByPlainNameRunAFullCycleAndLeaveNoThreadRunning) {
    const std::string path = LibraryPath();
    ASSERT_NE(path.find("libInventory.so"), std::string::npos) << path;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    for (const char* name : {"Init", "Start", "UnInit", "UpdateFrame", "StopWorking", "UpdateCurrentLangType",
                             "GetLastErrorInfo", "GeneralConfigChanged"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    using InitFn = bool (*)(const std::string&);
    using NoArgFn = bool (*)();
    using IntFn = bool (*)(int);
    using TextOutFn = void (*)(std::string&);
    const auto init = reinterpret_cast<InitFn>(dlsym(library, "Init"));
    const auto start = reinterpret_cast<NoArgFn>(dlsym(library, "Start"));
    const auto updateFrame = reinterpret_cast<IntFn>(dlsym(library, "UpdateFrame"));
    const auto stopWorking = reinterpret_cast<IntFn>(dlsym(library, "StopWorking"));
    const auto unInit = reinterpret_cast<NoArgFn>(dlsym(library, "UnInit"));
    const auto lastError = reinterpret_cast<TextOutFn>(dlsym(library, "GetLastErrorInfo"));
    ASSERT_TRUE(init && start && updateFrame && stopWorking && unInit && lastError);

    // The notification loop lives as long as the process; make it before
    // counting so that only the plug-in's own threads make a difference.
    Wren::Base::CMessageLoopForNotify::Instance();
    const std::size_t before = ThreadCount();

    EXPECT_TRUE(init(kConfig));
    EXPECT_TRUE(start());
    EXPECT_GT(ThreadCount(), before) << "the loops and periodic threads run";
    EXPECT_TRUE(updateFrame(0));
    EXPECT_TRUE(stopWorking(0));
    EXPECT_TRUE(unInit());
    std::string error = "stale";
    lastError(error);
    EXPECT_EQ(error, "");

    EXPECT_EQ(ThreadCount(), before);
    EXPECT_EQ(dlclose(library), 0);
}

TEST_F(CLoadedLibraryTest, RepeatedStartUpdateStopCyclesLeaveNoThreadRunning) {
    Wren::Base::CMessageLoopForNotify::Instance();
    const std::size_t before = ThreadCount();

    for (int cycle = 0; cycle < 10; ++cycle) {
        ASSERT_TRUE(Init(kConfig));
        ASSERT_TRUE(UpdateFrame(cycle));
        ASSERT_TRUE(UpdateFrame(cycle));
        ASSERT_TRUE(StopWorking(cycle));
    }
    ASSERT_TRUE(UnInit());

    EXPECT_EQ(ThreadCount(), before);
}

}  // namespace
}  // namespace LifecycleTest
