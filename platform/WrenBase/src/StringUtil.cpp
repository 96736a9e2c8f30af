#include "WrenBase/StringUtil.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace Wren {
namespace Base {
namespace StringUtil {
namespace details {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

unsigned long long ParseUnsignedWrapped(const std::string& text) noexcept {
    // strtoull itself: it is the rule, and it neither throws nor allocates.
    return std::strtoull(text.c_str(), nullptr, 10);
}

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDecimalPiece(std::string_view piece) noexcept {
    piece = TrimBlanks(piece);
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return false;
    }
    for (char c : piece) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace details

std::string str_fmt(const char* format, ...) {
    if (format == nullptr) {
        return std::string();
    }
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);

    std::string text;
    if (length > 0) {
        try {
            text.resize(static_cast<size_t>(length));
            // The terminator lands on the string's own terminator slot.
            std::vsnprintf(&text[0], text.size() + 1, format, args);
        } catch (const std::bad_alloc&) {
            text.clear();
        }
    }
    va_end(args);
    return text;
}

std::string StringReplace(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return text;
    }
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

}  // namespace StringUtil
}  // namespace Base
}  // namespace Wren
