#pragma once
// The initial download's state as the library's download manager reports it.

#include "InventoryHost/ViewApi.h"

namespace InventoryHost {
namespace View {

InventoryHostDownloadStateStruct QueryDownloadState();

}  // namespace View
}  // namespace InventoryHost
