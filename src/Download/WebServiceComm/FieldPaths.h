#pragma once
// CFieldPaths: the paths of the fields under one prefix, built in one buffer
// that keeps its capacity, so that reading the dozens of fields of each
// listed element allocates no path text.
//
//   CFieldPaths at(prefix);                    // "/.../Element[7]/"
//   const int site = doc.get_int(at("SiteID"), 0);
//
// The text a call returns is good until the next call on the same object:
// use it for one read at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace Inventory {
namespace details {

class CFieldPaths {
public:
    // One allocation: the room for the tails is taken before the prefix
    // goes in.
    explicit CFieldPaths(std::string_view prefix) : m_prefixLength(prefix.size()) {
        m_text.reserve(m_prefixLength + kTailReserve);
        m_text.assign(prefix.data(), prefix.size());
    }

    const std::string& operator()(std::string_view tail) {
        m_text.resize(m_prefixLength);
        m_text.append(tail.data(), tail.size());
        return m_text;
    }

    std::string_view Prefix() const { return std::string_view(m_text.data(), m_prefixLength); }

private:
    static constexpr std::size_t kTailReserve = 48;

    std::string m_text;
    const std::size_t m_prefixLength;
};

}  // namespace details
}  // namespace Inventory
