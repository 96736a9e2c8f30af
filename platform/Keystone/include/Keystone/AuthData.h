#pragma once
// Authorisation types of the business library.

namespace Keystone {
namespace AuthData {
namespace ControlPermission {

// A control-permission item of the logged-in user, by its server code. Codes
// the client does not name are valid values too (cast the code).
enum ControlPermissionType : int {
    kEmapControl = 10,  // guards the e-map request
};

}  // namespace ControlPermission
}  // namespace AuthData
}  // namespace Keystone
