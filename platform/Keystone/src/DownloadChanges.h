#pragma once
// The client side of the project's change exchange
// (docs/standin-protocol.md, "What changed since a version"):
//   GET /OPCAL/Hornbeam/StandIn/V0/ResourceChanges {"ClientResourceVersion": V}
//   -> ServerResourceVersion S, ChangedTypes "1001,1010"
// sent to the central server.

#include <vector>

#include "WrenBase/Error.h"

namespace Keystone {
namespace details {

struct ResourceChangesStruct {
    int serverVersion = -1;
    std::vector<int> changedTypes;  // as the server lists them
};

// False when no usable answer came: the transport's error, the server's
// envelope (sub-system 1), or kBadChangeAnswer for an answer without a
// version of 0 or more.
bool FetchResourceChanges(int clientVersion, ResourceChangesStruct& changes, Wren::Base::Error::ErrorCode& error);

}  // namespace details
}  // namespace Keystone
