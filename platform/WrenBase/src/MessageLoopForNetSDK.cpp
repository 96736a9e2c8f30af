/*
 * Names a work-thread loop whose constructor starts no thread; Start does that.
 */
#include "WrenBase/MessageLoopForNetSDK.h"

namespace Wren {
namespace Base {

CMessageLoopForNetSDK::CMessageLoopForNetSDK() : CMessageLoopWorkThread("CMessageLoopForNetSDK") {}

CMessageLoopForNetSDK::~CMessageLoopForNetSDK() = default;

}  // namespace Base
}  // namespace Wren
