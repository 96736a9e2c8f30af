/*
 * Builds transport errors that share one sub-system and main error and differ in the sub error,
 * and names body setters, with an empty string for None or an unlisted value.
 */
#include "Keystone/NetTransport.h"

namespace Keystone {

Wren::Base::Error::ErrorCode TransportError::Make(int subError) {
    return Wren::Base::Error::ErrorCode(kSubSystem, kMainError, subError);
}

const char* BodySetterName(Wirelink::CClientSendInfo::BodySetter setter) {
    switch (setter) {
        case Wirelink::CClientSendInfo::BodySetter::RequestData:
            return "request_data";
        case Wirelink::CClientSendInfo::BodySetter::SendData:
            return "send_data";
        case Wirelink::CClientSendInfo::BodySetter::None:
            break;
    }
    return "";
}

}  // namespace Keystone
