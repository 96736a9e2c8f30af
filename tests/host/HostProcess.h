#pragma once
// Runs the built inventory-host as a child process with its output captured,
// as a user or a script would run it.

#include <chrono>
#include <string>
#include <vector>

namespace HostTest {

struct HostRunStruct {
    int exitCode = -1;      // the exit status; -1 when the child did not exit by itself
    bool timedOut = false;  // killed after the time-out
    std::string out;
    std::string err;

    // The line of `err` holding `fragment`, or "" when none does.
    std::string ErrLineWith(const std::string& fragment) const;
    // What the run printed, for failure messages.
    std::string Transcript() const;
};

// `environment` entries ("NAME=value") are added to the test's own, replacing
// those of the same name.
HostRunStruct RunHostProgram(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The program under test (built beside the tests).
const char* HostProgramPath();

}  // namespace HostTest
