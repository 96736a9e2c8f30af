#pragma once
// The two-stage formatting of every log line: the message is printf-formatted
// into a first buffer, then written as "[function]message" into a second.
// Both stages are bounded and cut at byte boundaries; bytes of the arguments
// pass unchanged (no re-encoding).

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Wren {
namespace Base {

// Buffer sizes, terminator included: a buffer of N bytes keeps at most N - 1
// characters.
struct LogLimits {
    size_t messageBuffer;
    size_t lineBuffer;
};

// The limits of most of the library.
inline constexpr LogLimits kStandardLogLimits{960, 1024};
// The limits of the logical-request and download code.
inline constexpr LogLimits kNarrowLogLimits{959, 1023};

// Long raw bodies are logged in consecutive pieces of this many bytes.
inline constexpr size_t kLogPieceSize = 1024;

namespace details {

std::string FormatLogLine(const LogLimits& limits, const char* function, const char* format,
                          va_list args) __attribute__((format(printf, 3, 0)));
std::string FormatLogLine(const LogLimits& limits, const char* function, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// text cut into consecutive pieces of pieceSize bytes, the last one shorter;
// no piece for an empty text. A pieceSize of 0 gives the whole text as one piece.
std::vector<std::string> SplitIntoPieces(std::string_view text, size_t pieceSize);

}  // namespace details
}  // namespace Base
}  // namespace Wren
