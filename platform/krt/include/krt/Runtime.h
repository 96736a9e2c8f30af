#pragma once
// Sleeping, the runtime's per-thread last error and debug output.

#include <functional>
#include <string>

// Values of KRT_GetLastError().
enum : int {
    KRT_ERR_NONE = 0,
    KRT_ERR_INVALID_ARGUMENT = 1,
    KRT_ERR_HOST_NOT_FOUND = 2,
    KRT_ERR_TRY_AGAIN = 3,
    KRT_ERR_RESOLVER = 4,
    KRT_ERR_NO_MEMORY = 5,
};

extern "C" {

void KRT_Sleep(unsigned int milliseconds);

// The last error a runtime call reported on the calling thread; other threads
// never see it. Calls that succeed leave it unchanged.
int KRT_GetLastError(void);
void KRT_SetLastError(int error);

// printf-style debug output, cut at 1023 characters. Like a debugger channel
// it is silent by default: the text goes to the sink set below, or to stderr
// when the environment variable KRT_DEBUG_OUTPUT is set to anything but "0".
void KRT_OutputDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // extern "C"

namespace krt {

using DebugOutputSink = std::function<void(const std::string& text)>;

// Test hook: receive every KRT_OutputDebug text. An empty sink restores the
// default output. The sink runs under a lock and must not call KRT_OutputDebug.
void SetDebugOutputSink(DebugOutputSink sink);

}  // namespace krt
