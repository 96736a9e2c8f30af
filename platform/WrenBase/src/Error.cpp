#include "WrenBase/Error.h"

namespace Wren {
namespace Base {
namespace Error {

ErrorCode::ErrorCode(int mainError, int subError) : m_mainError(mainError), m_subError(subError) {}

ErrorCode::ErrorCode(int subSystemCode, int mainError, int subError)
    : m_subSystemCode(subSystemCode), m_mainError(mainError), m_subError(subError) {}

std::string ErrorCode::GetDetail(const std::string& key) const {
    auto it = m_details.find(key);
    return it == m_details.end() ? std::string() : it->second;
}

void ErrorCode::Clear() { *this = ErrorCode(); }

std::string ErrorCode::ToString() const {
    std::string text = std::to_string(m_subSystemCode) + ":" + std::to_string(m_mainError) + ":" +
                       std::to_string(m_subError);
    if (!m_cascadingInfo.empty()) {
        text += " " + m_cascadingInfo;
    }
    return text;
}

bool ErrorCode::operator==(const ErrorCode& other) const {
    return m_subSystemCode == other.m_subSystemCode && m_mainError == other.m_mainError &&
           m_subError == other.m_subError && m_cascadingInfo == other.m_cascadingInfo &&
           m_details == other.m_details;
}

namespace {
ErrorCode& ThreadLastError() {
    thread_local ErrorCode lastError;
    return lastError;
}
}  // namespace

void SetLastError(const ErrorCode& error) { ThreadLastError() = error; }
const ErrorCode& GetLastError() { return ThreadLastError(); }
void ClearLastError() { ThreadLastError().Clear(); }

}  // namespace Error
}  // namespace Base
}  // namespace Wren
