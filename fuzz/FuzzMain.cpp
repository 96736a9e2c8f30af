// One libFuzzer target: the entry named by INVENTORY_FUZZ_ENTRY, fed every
// input as the body of every answer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzEntries.h"
#include "support/FakeTransport.h"
#include "support/NotifyLoop.h"

#ifndef INVENTORY_FUZZ_ENTRY
#error "INVENTORY_FUZZ_ENTRY names the entry this target feeds"
#endif

namespace {

const InventoryFuzz::FuzzEntryStruct* g_entry = nullptr;
// Installed for the whole run; the process ends with it in place.
InventoryTest::ScopedFakeTransport* g_fake = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Failed parses log by design; the console would only slow the run down.
    setenv("WREN_LOG_CONSOLE", "OFF", 0);
    g_entry = InventoryFuzz::FindEntry(INVENTORY_FUZZ_ENTRY);
    if (g_entry == nullptr) {
        std::fprintf(stderr, "no fuzz entry named %s\n", INVENTORY_FUZZ_ENTRY);
        std::abort();
    }
    if (g_entry->answersRequests) {
        static InventoryTest::ScopedFakeTransport fake;
        g_fake = &fake;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (g_fake != nullptr) {
        (*g_fake)->Reset();
        (*g_fake)->SetDefaultAnswer(InventoryTest::FakeAnswer::Text(input));
        InventoryFuzz::ResetModel();
    }
    g_entry->run(input);
    if (g_fake != nullptr) {
        // Releases what the stores handed to the notification loop.
        TestSupport::RunDelayedTasksNow();
    }
    return 0;
}
