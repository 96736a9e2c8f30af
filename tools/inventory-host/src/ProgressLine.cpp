/*
 * Draws the download's progress on a single terminal line, overwriting it at each call. With a
 * known total it shows a bar, otherwise a turning spinner, followed by the elapsed time. The line
 * has no newline at its end, so it must be cleared before other output is printed.
 */
#include "InventoryHost/ProgressLine.h"

#include <cstdio>
#include <string>

namespace InventoryHost {
namespace {

// Returns to the first column and erases to the end of the line, so a shorter line leaves nothing
// of a longer one.
constexpr const char* kEraseLine = "\r\033[K";
constexpr int kBarWidth = 24;

std::string Seconds(std::chrono::milliseconds elapsed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(elapsed.count()) / 1000.0);
    return text;
}

}  // namespace

void CProgressLine::Show(const InventoryHostDownloadStateStruct& state, std::chrono::milliseconds elapsed) {
    if (!m_enabled) {
        return;
    }
    std::string line = kEraseLine;
    if (state.known != 0 && state.total > 0) {
        // Keeps done within 0 and total; otherwise one of the two string lengths below would be
        // negative and turn into a huge size.
        const int done = state.done < 0 ? 0 : (state.done > state.total ? state.total : state.done);
        // Integer division rounds down, so the bar is full only when done equals total: 5 of 8
        // gives 5 * 24 / 8 = 15 marks and 9 dots.
        const int filled = done * kBarWidth / state.total;
        line += "downloading [" + std::string(static_cast<std::size_t>(filled), '#') +
                std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + std::to_string(done) + "/" +
                std::to_string(state.total) + " kinds  ";
    } else {
        // A plain character array without a terminator, so its sizeof is the number of spinner
        // steps, 4.
        static const char kSpinner[] = {'|', '/', '-', '\\'};
        line += std::string(1, kSpinner[m_tick++ % sizeof kSpinner]) + " downloading  ";
    }
    line += Seconds(elapsed);
    m_out << line << std::flush;
    m_shown = true;
}

void CProgressLine::Clear() {
    // Erases only a line that is on show, so repeated calls write nothing more.
    if (m_enabled && m_shown) {
        m_out << kEraseLine << std::flush;
        m_shown = false;
    }
}

}  // namespace InventoryHost
