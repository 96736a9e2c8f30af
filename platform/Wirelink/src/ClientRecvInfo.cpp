/*
 * Drops the body, error and HTTP status of an earlier answer.
 */
#include "Wirelink/ClientRecvInfo.h"

namespace Wirelink {

void CClientRecvInfo::Clear() {
    m_body.clear();
    m_error.Clear();
    m_httpStatus = 0;
}

}  // namespace Wirelink
