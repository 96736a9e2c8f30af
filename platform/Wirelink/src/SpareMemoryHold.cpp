#include "Wirelink/SpareMemoryHold.h"

#include <atomic>

#include "Wirelink/RapidJsonProto.h"

namespace Wirelink {

namespace {

// A hold that starts while a release is under way only misses the spares
// released then: nothing needs the count and the release to be one step.
std::atomic<unsigned> g_holds{0};

}  // namespace

CSpareMemoryHold::CSpareMemoryHold() { g_holds.fetch_add(1, std::memory_order_relaxed); }

CSpareMemoryHold::~CSpareMemoryHold() {
    if (g_holds.fetch_sub(1, std::memory_order_relaxed) == 1) {
        CRapidJsonProto::ReleaseSpareMemory();
    }
}

bool CSpareMemoryHold::Held() { return g_holds.load(std::memory_order_relaxed) != 0; }

void ReleaseSpareMemoryUnlessHeld() {
    if (!CSpareMemoryHold::Held()) {
        CRapidJsonProto::ReleaseSpareMemory();
    }
}

}  // namespace Wirelink
