#pragma once
// The answer envelope every web service of the server uses:
//   {"ResponseStatus":{"ErrorModule":int,"ErrorCode":int,
//                      "CascadingErrorInfo":"text","Data":{...}}}
// ErrorCode 0 is success; the payload lies under "/ResponseStatus/Data/".

#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "central_sim/Json.h"

namespace CentralSim {

// Error values the simulated server itself answers with. Module 20 and the
// 4001/4002 codes are the login conventions of docs/standin-protocol.md; the
// others extend them for the server's own refusals.
namespace ErrorValues {
constexpr int kModule = 20;
constexpr int kWrongLogin = 4001;     // wrong user name or password (HTTP 401)
constexpr int kNoSession = 4002;      // missing or unknown X-Session-Token (HTTP 401)
constexpr int kBadRequest = 4003;     // body not JSON, or a field of the wrong kind (HTTP 400)
constexpr int kNotFound = 4004;       // no such path, or no such record (HTTP 404)
constexpr int kTooLarge = 4005;       // body or header over the limit (HTTP 413 / 431)
constexpr int kNoPermission = 4006;   // the session's user lacks the right (HTTP 403)
constexpr int kInternal = 4007;       // the server could not answer (HTTP 500)
}  // namespace ErrorValues

class CEnvelope {
public:
    // A success envelope (0, 0, "") with an empty Data object.
    CEnvelope();
    CEnvelope(const CEnvelope&) = delete;
    CEnvelope& operator=(const CEnvelope&) = delete;

    // Replaces the status; Data is kept.
    void SetStatus(int errorModule, int errorCode, std::string_view cascadingInfo = {});
    int ErrorModule() const;
    int ErrorCode() const;

    // The Data object, for handlers that fill the payload.
    rapidjson::Value& Data();
    JsonAllocator& Allocator();
    rapidjson::Document& Document();

    // Drops the "ErrorCode" key entirely (a fault the client must survive).
    void RemoveErrorCode();

    std::string ToString() const;

private:
    rapidjson::Document doc_;
};

// A complete error envelope text with an empty Data object.
std::string ErrorEnvelopeText(int errorModule, int errorCode, std::string_view cascadingInfo = {});

}  // namespace CentralSim
