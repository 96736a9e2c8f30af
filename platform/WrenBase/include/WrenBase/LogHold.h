#pragma once
// Lines held back for later: work done on a helper thread on behalf of
// another, whose log must read as if that other thread had done it there.
//
//   Wren::Base::CHeldLogLines lines;
//   {
//       const Wren::Base::CLogLineHold hold(lines);  // this thread's lines go into `lines`
//       ReadSomething();
//   }
//   ...later, on the thread the lines belong to:
//   lines.WriteUpTo(mark);  // the lines before `mark`, as written then
//   lines.WriteAll();
//
// A held line was formatted when it was written (so its arguments may go
// away); it is written later through the logger's level filter and the
// capture sinks as any line, with its first source location, on the thread
// that writes it. A line no output or sink wanted when it was written is not
// held. Lines of other threads are never held.

#include <log4cxx/spi/location/locationinfo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "WrenBase/Log.h"

namespace Wren {
namespace Base {

class CHeldLogLines {
public:
    CHeldLogLines() = default;
    CHeldLogLines(CHeldLogLines&&) = default;
    CHeldLogLines& operator=(CHeldLogLines&&) = default;
    CHeldLogLines(const CHeldLogLines&) = delete;
    CHeldLogLines& operator=(const CHeldLogLines&) = delete;

    // How many lines were held so far: a mark for WriteUpTo.
    std::size_t Size() const { return m_lines.size(); }
    // Writes the held lines not yet written before `mark`, in their order.
    void WriteUpTo(std::size_t mark);
    void WriteAll() { WriteUpTo(m_lines.size()); }

    // The logger's side: one line as it was written.
    void Keep(LogLevel level, const char* logger, const log4cxx::spi::LocationInfo& location, std::string text);

private:
    struct LineStruct {
        LogLevel level;
        std::string logger;
        log4cxx::spi::LocationInfo location;
        std::string text;
    };

    std::vector<LineStruct> m_lines;
    std::size_t m_written = 0;
};

// While it lives, the lines its thread writes go into `lines` instead of
// out. Scopes nest; the innermost one holds.
class CLogLineHold {
public:
    explicit CLogLineHold(CHeldLogLines& lines);
    ~CLogLineHold();
    CLogLineHold(const CLogLineHold&) = delete;
    CLogLineHold& operator=(const CLogLineHold&) = delete;

private:
    CHeldLogLines* const m_outer;  // the scope this one hides, if any
};

}  // namespace Base
}  // namespace Wren
