#pragma once
// Paths of the exchanges this project defines between its transport and its
// server (docs/standin-protocol.md), apart from the server's own web services.

namespace Keystone {
namespace StandInPaths {

// POST, {"LoginRequest":{"UserName":..,"Password":..}}; the one request
// that travels without a session token.
inline constexpr const char* kLogin = "/OPCAL/Hornbeam/StandIn/V0/Login";
// GET, {"ClientResourceVersion": V}.
inline constexpr const char* kResourceChanges = "/OPCAL/Hornbeam/StandIn/V0/ResourceChanges";

}  // namespace StandInPaths
}  // namespace Keystone
