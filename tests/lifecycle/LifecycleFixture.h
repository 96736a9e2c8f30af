#pragma once
// The fixture of the plug-in lifecycle tests: the call journal on, the log
// captured, the framework settings reset, and the plug-in unloaded after
// each test so that no thread or registration outlives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "CommLibrary/CommonLibraryMgr.h"
#include "CommLibrary/ILibraryInterface.h"
#include "HostDeckBackend/FrameworkManagerInterface.h"
#include "Interface/InventoryExports.h"
#include "WrenBase/CallJournal.h"
#include "WrenBase/FileSystem.h"
#include "support/LogCapture.h"

namespace LifecycleTest {

inline constexpr const char* kErrorLogger = "ClientInventoryError";
// No central server: the initial download has nothing to fetch.
inline constexpr const char* kConfig = "{}";

// Whether `expected` occurs in `entries` in this order (other entries may
// lie between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& entries,
                                          const std::vector<std::string>& expected) {
    auto at = entries.begin();
    for (const std::string& entry : expected) {
        at = std::find(at, entries.end(), entry);
        if (at == entries.end()) {
            return ::testing::AssertionFailure() << "\"" << entry << "\" missing or out of order";
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

inline std::size_t CountOf(const std::vector<std::string>& entries, const std::string& entry) {
    return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
}

// A sub-library that records its calls and answers as told.
class CFakeLibrary : public Inventory::ILibraryInterface {
public:
    explicit CFakeLibrary(std::string name, bool accepts = true, std::string errorText = "")
        : m_name(std::move(name)), m_accepts(accepts), m_errorText(std::move(errorText)) {}

    bool UnInit() override {
        calls.push_back(m_name + ".UnInit");
        return true;
    }
    void StopWorking(int n) override {
        calls.push_back(m_name + ".StopWorking " + std::to_string(n));
        if (onStop) {
            onStop();
        }
    }
    bool UpdateFrame(std::string& error, int n) override {
        calls.push_back(m_name + ".UpdateFrame " + std::to_string(n));
        if (onUpdate) {
            onUpdate();
        }
        if (!m_accepts) {
            error = m_errorText;
        }
        return m_accepts;
    }

    std::vector<std::string> calls;
    std::function<void()> onUpdate;
    std::function<void()> onStop;

private:
    const std::string m_name;
    const bool m_accepts;
    const std::string m_errorText;
};

// Fake sub-libraries registered with the common-library manager. They live
// as long as the fixture, so that the unload in TearDown still reaches them.
class CFakeLibraries {
public:
    CFakeLibrary& Add(std::string name, bool accepts = true, std::string errorText = "") {
        m_libraries.emplace_back(std::move(name), accepts, std::move(errorText));
        Inventory::CCommonLibraryMgr::Instance().AddCommonLibrary(&m_libraries.back());
        return m_libraries.back();
    }

private:
    std::list<CFakeLibrary> m_libraries;
};

class CLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
        Wren::Base::FileSystem::ClearCurExePathForTest();
        Journal().Clear();
        Journal().Enable(true);
    }

    void TearDown() override {
        UnInit();  // while the fake libraries still live
        Journal().Enable(false);
        Journal().Clear();
        WrenHostDeck::CFrameworkManagerInterface::Instance().Reset();
        Wren::Base::FileSystem::ClearCurExePathForTest();
    }

    static Wren::Base::CCallJournal& Journal() { return Wren::Base::CCallJournal::Instance(); }
    static std::vector<std::string> Entries() { return Journal().Entries(); }
    void ClearRecords() {
        Journal().Clear();
        capture.Clear();
    }
    // The lifecycle's own progress lines on the error logger. Worker threads
    // started by the sequences (the download thread, say) may log on the
    // same logger meanwhile; their lines are not part of the sequences.
    std::vector<std::string> ErrorLines() const {
        static const char* const kSequencePrefixes[] = {"[InitInventory]", "[UpdateFrame]", "[StopWorking]",
                                                        "[UninitInventory]", "[GetLastErrorInfo]"};
        std::vector<std::string> lines;
        for (const std::string& text : capture.Texts(kErrorLogger)) {
            for (const char* prefix : kSequencePrefixes) {
                if (text.rfind(prefix, 0) == 0) {
                    lines.push_back(text);
                    break;
                }
            }
        }
        return lines;
    }

    CFakeLibraries libraries;
    InventoryTest::LogCapture capture;
};

}  // namespace LifecycleTest
