#pragma once
// Bounded formatting and memory filling. Neither function ever writes past
// the destination size it is given.

#include <cstdarg>
#include <cstddef>

// Results of KRT_Memset_s.
enum : int {
    KRT_EOK = 0,
    KRT_EINVAL = 22,                 // null destination; nothing written
    KRT_ERANGE = 34,                 // destMax is 0 or above KRT_MEM_MAX_LEN; nothing written
    KRT_ERANGE_AND_RESET = 34 | 128  // count above destMax; all destMax bytes were filled
};

// Largest destination the bounded functions accept; a larger size is taken
// for a miscomputed (for example negative) length.
constexpr size_t KRT_MEM_MAX_LEN = 0x7FFFFFFFu;

extern "C" {

// Formats into dest, writing at most destMax - 1 characters and always a
// terminator. Returns the number of characters written when the whole text
// fit; -1 when it was cut (dest holds the cut text) or when dest, destMax or
// format is unusable (dest, when writable, holds "").
int KRT_Sprintf_s(char* dest, size_t destMax, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int KRT_Vsprintf_s(char* dest, size_t destMax, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// Fills count bytes of dest with the byte value c, never more than destMax.
// The fill is not removed by the optimiser, so it can wipe secrets in
// buffers that are about to be released.
int KRT_Memset_s(void* dest, size_t destMax, int c, size_t count);

}  // extern "C"
