#pragma once
// CSQLite3Value: one value bound to a `?` placeholder of a statement, or read
// back from a result: NULL, a 64-bit integer, a real or a text.
//
// Texts are kept whole, embedded NUL bytes included, and are bound with
// their length, so a value never changes the statement it is bound to.
// An unsigned 32-bit id is stored as the signed 32-bit value with the same
// bits (0xFFFFFFFF is stored as -1), which is how "%d" writes it; pass
// std::int64_t to store its unsigned value instead.

#include <cstdint>
#include <string>
#include <utility>

namespace TableStore {

class CSQLite3Value {
public:
    enum class Kind { kNull, kInteger, kReal, kText };

    CSQLite3Value() = default;  // NULL
    CSQLite3Value(std::nullptr_t) {}  // NOLINT: implicit, for parameter lists
    CSQLite3Value(int value) : m_kind(Kind::kInteger), m_integer(value) {}  // NOLINT
    CSQLite3Value(unsigned int value)  // NOLINT
        : m_kind(Kind::kInteger), m_integer(static_cast<std::int32_t>(value)) {}
    CSQLite3Value(long value) : m_kind(Kind::kInteger), m_integer(value) {}  // NOLINT
    CSQLite3Value(long long value) : m_kind(Kind::kInteger), m_integer(value) {}  // NOLINT
    CSQLite3Value(double value) : m_kind(Kind::kReal), m_real(value) {}  // NOLINT
    CSQLite3Value(std::string text) : m_kind(Kind::kText), m_text(std::move(text)) {}  // NOLINT
    CSQLite3Value(const char* text)  // NOLINT: a null pointer is NULL
        : m_kind(text != nullptr ? Kind::kText : Kind::kNull), m_text(text != nullptr ? text : "") {}

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::kNull; }
    std::int64_t GetInteger() const { return m_integer; }
    double GetReal() const { return m_real; }
    const std::string& GetText() const { return m_text; }

private:
    Kind m_kind = Kind::kNull;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
};

}  // namespace TableStore
