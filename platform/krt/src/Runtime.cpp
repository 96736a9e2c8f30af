#include "krt/Runtime.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "krt/BoundsKit.h"

namespace krt {
namespace {

thread_local int t_lastError = KRT_ERR_NONE;

struct DebugOutput {
    std::mutex mutex;
    DebugOutputSink sink;
};

DebugOutput& TheDebugOutput() {
    // Leaked on purpose: may be used during static destruction.
    static DebugOutput* output = new DebugOutput();
    return *output;
}

bool DebugOutputToStderr() {
    static const bool enabled = [] {
        const char* value = std::getenv("KRT_DEBUG_OUTPUT");
        return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

}  // namespace

void SetDebugOutputSink(DebugOutputSink sink) {
    DebugOutput& output = TheDebugOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    output.sink = std::move(sink);
}

}  // namespace krt

extern "C" {

void KRT_Sleep(unsigned int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int KRT_GetLastError(void) { return krt::t_lastError; }

void KRT_SetLastError(int error) { krt::t_lastError = error; }

void KRT_OutputDebug(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    KRT_Vsprintf_s(text, sizeof text, format, args);
    va_end(args);

    krt::DebugOutput& output = krt::TheDebugOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    if (output.sink) {
        try {
            output.sink(text);
        } catch (...) {
            // A throwing test sink must not escape a C entry point.
        }
    } else if (krt::DebugOutputToStderr()) {
        std::fputs(text, stderr);
    }
}

}  // extern "C"
