#pragma once
// SIGINT and SIGTERM ask the host to stop: it leaves its wait, shuts the
// library down in order and removes its temporary files, instead of dying
// in the middle with a password file left behind.

namespace InventoryHost {

// Installs the handlers (and ignores SIGPIPE). Safe to call more than once.
void InstallStopSignalHandlers();
bool StopRequested();

}  // namespace InventoryHost
