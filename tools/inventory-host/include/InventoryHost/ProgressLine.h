#pragma once
// CProgressLine: one line on a terminal that is redrawn in place while the
// initial download runs: a bar when the download manager reports how many
// objects are done, a spinner with the elapsed time otherwise.
//
// Disabled (stdout not a terminal) it writes nothing at all, so that piped
// output and logs hold only the lifecycle and the summary.

#include <chrono>
#include <ostream>

#include "InventoryHost/ViewApi.h"

namespace InventoryHost {

class CProgressLine {
public:
    CProgressLine(std::ostream& out, bool enabled) : m_out(out), m_enabled(enabled) {}
    ~CProgressLine() { Clear(); }
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    void Show(const InventoryHostDownloadStateStruct& state, std::chrono::milliseconds elapsed);
    // Erases the line, leaving the cursor at its start.
    void Clear();

private:
    std::ostream& m_out;
    const bool m_enabled;
    bool m_shown = false;
    unsigned int m_tick = 0;
};

}  // namespace InventoryHost
