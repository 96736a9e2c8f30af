#pragma once
// Runs the plug-in's initial download (sites, areas, elements, remote sites)
// and waits, bounded, until the download manager reports it a success.

#include <chrono>

namespace InventoryTest {

bool RunInitialDownload(std::chrono::milliseconds limit);

}  // namespace InventoryTest
