#pragma once
// Error values carried by every operation, and the per-thread last error.
//
// Layout, fixed for the whole code base:
//   ErrorCode(main, sub)                 sub-system code 0
//   ErrorCode(subSystem, main, sub)      e.g. ErrorCode(2, 20, 2115)
// Sub-system code 1 marks an error reported by the server's envelope.
// A default-constructed value means "no error" (main 0, sub 0).

#include <map>
#include <string>

namespace Wren {
namespace Base {
namespace Error {

class ErrorCode {
public:
    ErrorCode() = default;
    ErrorCode(int mainError, int subError);
    ErrorCode(int subSystemCode, int mainError, int subError);

    int GetMainError() const { return m_mainError; }
    int GetSubError() const { return m_subError; }
    int GetSubSystemErrorCode() const { return m_subSystemCode; }
    const std::string& GetCasadingErrorInfo() const { return m_cascadingInfo; }

    void SetMainError(int mainError) { m_mainError = mainError; }
    void SetSubError(int subError) { m_subError = subError; }
    void SetSubSystemErrorCode(int code) { m_subSystemCode = code; }
    void SetCasadingErrorInfo(const std::string& info) { m_cascadingInfo = info; }

    // Free-form details ("description" is set by the download objects).
    void SetDetail(const std::string& key, const std::string& value) { m_details[key] = value; }
    std::string GetDetail(const std::string& key) const;
    const std::map<std::string, std::string>& GetDetails() const { return m_details; }

    // True when main and sub error are both 0.
    bool IsSuccess() const { return m_mainError == 0 && m_subError == 0; }
    // Back to "no error": every field cleared.
    void Clear();

    // "subsystem:main:sub" followed by the cascading text when there is one.
    std::string ToString() const;

    bool operator==(const ErrorCode& other) const;
    bool operator!=(const ErrorCode& other) const { return !(*this == other); }

private:
    int m_subSystemCode = 0;
    int m_mainError = 0;
    int m_subError = 0;
    std::string m_cascadingInfo;
    std::map<std::string, std::string> m_details;
};

// The calling thread's last error; other threads never see it.
void SetLastError(const ErrorCode& error);
const ErrorCode& GetLastError();
void ClearLastError();

}  // namespace Error
}  // namespace Base
}  // namespace Wren
