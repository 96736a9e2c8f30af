#include "support/InitialDownload.h"

#include <thread>

#include "Download/DownloadInventory.h"

namespace InventoryTest {

bool RunInitialDownload(std::chrono::milliseconds limit) {
    Inventory::CDownloadInventory& manager = Inventory::CDownloadInventory::Instance();
    manager.InitManager();
    manager.AsynStartInitDownload();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!manager.IsResourceInitDownloadSuccess()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace InventoryTest
