// inventory-host: the client framework's stand-in as a program. It loads
// libInventory.so, drives its entry points, and prints what the model holds.

#include <unistd.h>

#include <iostream>

#include "InventoryHost/Host.h"
#include "InventoryHost/StopSignals.h"

int main(int argc, char** argv) {
    InventoryHost::InstallStopSignalHandlers();
    const InventoryHost::HostConsoleStruct console{std::cout, std::cerr, isatty(STDOUT_FILENO) == 1};
    return InventoryHost::RunHost(argc, argv, console);
}
