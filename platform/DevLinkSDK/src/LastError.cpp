#include "LastError.h"

#include "DevLinkSDK/DevLinkSDK.h"

namespace DevLinkSim {
namespace details {

namespace {
thread_local uint32_t t_lastError = DLK_DEV_NOERROR;
}

uint32_t LastError() { return t_lastError; }

void SetLastError(uint32_t code) { t_lastError = code; }

}  // namespace details
}  // namespace DevLinkSim
