/*
 * Keeps formatted log lines in order until WriteUpTo passes them to the logger. A CLogLineHold
 * diverts its thread's lines into such a list and restores the outer one when destroyed, so holds
 * must end in reverse order.
 */
#include "WrenBase/LogHold.h"

#include <utility>

namespace Wren {
namespace Base {

void CHeldLogLines::Keep(LogLevel level, const char* logger, const log4cxx::spi::LocationInfo& location,
                         std::string text) {
    m_lines.push_back(LineStruct{level, logger, location, std::move(text)});
}

void CHeldLogLines::WriteUpTo(std::size_t mark) {
    details::CLog& log = details::CLog::Instance();
    for (; m_written < mark && m_written < m_lines.size(); ++m_written) {
        const LineStruct& line = m_lines[m_written];
        log.WriteFormatted(line.level, line.logger.c_str(), line.location, line.text);
    }
}

CLogLineHold::CLogLineHold(CHeldLogLines& lines) : m_outer(details::CLog::HoldThisThreadsLines(&lines)) {}

CLogLineHold::~CLogLineHold() { details::CLog::HoldThisThreadsLines(m_outer); }

}  // namespace Base
}  // namespace Wren
