// Keeps this library mapped until the process ends.
//
// Threads of leaked singletons (the notification loop above all) outlive any
// unload of the plug-in that brought this library in, so their code must stay
// in memory: a dlclose that dropped the last reference would unmap it under a
// waiting thread. Done once at load time, while no lock of ours is held.

#include <dlfcn.h>

namespace Wren {
namespace Base {
namespace details {
namespace {

int g_anchor = 0;  // any symbol of this library locates it

bool PinThisLibrary() {
    Dl_info info{};
    if (dladdr(&g_anchor, &info) == 0 || info.dli_fname == nullptr) {
        return false;
    }
    // RTLD_NOLOAD only takes a reference on the copy already mapped; the
    // handle is kept for ever on purpose.
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

const bool g_pinned = PinThisLibrary();

}  // namespace
}  // namespace details
}  // namespace Base
}  // namespace Wren
