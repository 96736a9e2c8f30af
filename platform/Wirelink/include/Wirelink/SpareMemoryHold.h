#pragma once
// CSpareMemoryHold: keeps the spare memory of parsed answers (the blocks and
// texts of large documents, CRapidJsonProto::ReleaseSpareMemory) across the
// ends of runs of large answers while a larger task goes on.
//
// A paged list hands the spares back once it is over, as the next list may
// be far off; a download runs many lists one after the other, each of whose
// first page would then take and fault fresh memory. While a hold lives (on
// any thread), ReleaseSpareMemoryUnlessHeld leaves the spares for the next
// list; the last hold to go hands them back. Holds nest and may overlap.

namespace Wirelink {

class CSpareMemoryHold {
public:
    CSpareMemoryHold();
    ~CSpareMemoryHold();
    CSpareMemoryHold(const CSpareMemoryHold&) = delete;
    CSpareMemoryHold& operator=(const CSpareMemoryHold&) = delete;

    // Whether any hold lives now.
    static bool Held();
};

// CRapidJsonProto::ReleaseSpareMemory(), unless a CSpareMemoryHold lives.
void ReleaseSpareMemoryUnlessHeld();

}  // namespace Wirelink
