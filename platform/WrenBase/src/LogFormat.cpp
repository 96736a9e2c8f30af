#include "WrenBase/LogFormat.h"

#include <cstring>

#include "krt/BoundsKit.h"

namespace Wren {
namespace Base {
namespace details {
namespace {

// A zeroed buffer of the given size; the text written into it is what lies
// before the first NUL once the write is done.
std::string& TrimAtTerminator(std::string& buffer) {
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

}  // namespace

std::string FormatLogLine(const LogLimits& limits, const char* function, const char* format,
                          va_list args) {
    std::string message(limits.messageBuffer, '\0');
    if (!message.empty()) {
        KRT_Vsprintf_s(&message[0], message.size(), format, args);
    }
    TrimAtTerminator(message);

    std::string line(limits.lineBuffer, '\0');
    if (!line.empty()) {
        KRT_Sprintf_s(&line[0], line.size(), "[%s]%s", function != nullptr ? function : "",
                      message.c_str());
    }
    return TrimAtTerminator(line);
}

std::string FormatLogLine(const LogLimits& limits, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatLogLine(limits, function, format, args);
    va_end(args);
    return line;
}

std::vector<std::string> SplitIntoPieces(std::string_view text, size_t pieceSize) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (pieceSize == 0) {
        pieceSize = text.size();
    }
    pieces.reserve((text.size() + pieceSize - 1) / pieceSize);
    for (size_t offset = 0; offset < text.size(); offset += pieceSize) {
        pieces.emplace_back(text.substr(offset, pieceSize));
    }
    return pieces;
}

}  // namespace details
}  // namespace Base
}  // namespace Wren
