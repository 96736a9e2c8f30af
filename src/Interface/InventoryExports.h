#pragma once
// The eight entry points through which the client framework drives the
// plug-in. They carry plain, unmangled names (the framework looks them up by
// name) and take their strings by reference. No exception ever leaves them:
// one that reaches an entry point is logged, and the entry point returns what
// its contract allows (true for the calls that always succeed, false for
// UpdateFrame).

#include <string>

#define INVENTORY_EXPORT __attribute__((visibility("default")))

extern "C" {

// Starts the plug-in with the configuration text; always true.
INVENTORY_EXPORT bool Init(const std::string& config);
// Always true.
INVENTORY_EXPORT bool Start();
// Stops the plug-in and forgets its registrations; always true.
INVENTORY_EXPORT bool UnInit();
// After a login or site switch; then tells every plug-in that resources were
// refreshed, whatever the update gave. False when a sub-library refused.
INVENTORY_EXPORT bool UpdateFrame(int n);
// Always true.
INVENTORY_EXPORT bool StopWorking(int n);
// Stores the language for the next UpdateFrame.
INVENTORY_EXPORT void UpdateCurrentLangType(const std::string& code);
// The text of the last failed UpdateFrame.
INVENTORY_EXPORT void GetLastErrorInfo(std::string& out);
// The framework's general configuration changed.
INVENTORY_EXPORT void GeneralConfigChanged(const std::string& configJson);

}  // extern "C"
