#include "krt/BoundsKit.h"

#include <cstdio>
#include <cstring>

extern "C" {

int KRT_Vsprintf_s(char* dest, size_t destMax, const char* format, va_list args) {
    if (dest == nullptr || destMax == 0 || destMax > KRT_MEM_MAX_LEN) {
        return -1;
    }
    if (format == nullptr) {
        dest[0] = '\0';
        return -1;
    }
    const int wanted = std::vsnprintf(dest, destMax, format, args);
    if (wanted < 0) {
        dest[0] = '\0';
        return -1;
    }
    if (static_cast<size_t>(wanted) >= destMax) {
        return -1;  // vsnprintf already cut at destMax - 1 and terminated
    }
    return wanted;
}

int KRT_Sprintf_s(char* dest, size_t destMax, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = KRT_Vsprintf_s(dest, destMax, format, args);
    va_end(args);
    return written;
}

int KRT_Memset_s(void* dest, size_t destMax, int c, size_t count) {
    if (dest == nullptr) {
        return KRT_EINVAL;
    }
    if (destMax == 0 || destMax > KRT_MEM_MAX_LEN) {
        return KRT_ERANGE;
    }
    const bool cut = count > destMax;
    std::memset(dest, c, cut ? destMax : count);
    // Tell the optimiser the bytes are read afterwards, so the fill of a
    // buffer that dies next stays in the program.
    __asm__ __volatile__("" : : "r"(dest) : "memory");
    return cut ? KRT_ERANGE_AND_RESET : KRT_EOK;
}

}  // extern "C"
