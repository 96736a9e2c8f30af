// CCameraElement: the fisheye place-type request.

#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"
#include "Wirelink/NetlibWrapper.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {

// Runs `work` on a thread of its own and returns when it has finished. The
// thread is joined before this returns, whatever happens; when no thread can
// be started the work runs here, as the caller would have waited for it
// anyway.
template <typename Work>
void RunOnOwnThreadAndWait(Work work) {
    std::thread worker;
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        work();
        return;
    }
    worker.join();
}

}  // namespace details

void CCameraElement::AsynRequestFECPlaceType() {
    details::RunOnOwnThreadAndWait([this] { RequestFECPlaceTypeEIT(); });
}

void CCameraElement::TellFECPlaceTypeFailed(const Wren::Base::Error::ErrorCode& error) {
    CameraObserverParam notice = NewNotice(CameraObserverStates::FEC_PLACE_TYPE_FAILED);
    notice.error_code_ = error;
    PostNotice(notice);
}

void CCameraElement::RequestFECPlaceTypeEIT() {
    // A camera of a remote site is known there by its remote id.
    const ID site = GetWorkStationID();
    const unsigned int cameraKey = site != kHostWorkstationID ? GetRemoteChannelID() : GetChannelID();

    auto send = std::make_shared<Wirelink::CClientSendInfo>();
    send->SetVal_Method("GET");
    send->SetVal_URL("/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/" + Wren::Base::StringUtil::T2String(cameraKey) +
                     "/FishEyePlaceType");
    send->SetVal_Pattern(Wirelink::NetlibWrapper::kRequestPatternStandard);
    auto recv = std::make_shared<Wirelink::CClientRecvInfo>();

    if (!Keystone::CNetCommManager::Instance().ClientSynSend(recv, send, site)) {
        const Wren::Base::Error::ErrorCode error = recv->GetVal_Error_code();
        TellFECPlaceTypeFailed(error);
        INVENTORY_LOG_ERROR("Failed, [MainError: %d],[SubError: %d]", error.GetMainError(), error.GetSubError());
        return;
    }
    const std::string& raw = recv->GetVal_Receive_Data();
    if (raw.empty()) {
        INVENTORY_LOG_ERROR("Failed, strRawData empty");
        TellFECPlaceTypeFailed(Wren::Base::Error::ErrorCode(2, 20, 2001));
        return;
    }

    // A text that does not parse reads as an answer without envelope.
    auto document = std::make_shared<Wirelink::CRapidJsonProto>();
    document->parse(raw);
    Wren::Base::Error::ErrorCode error;
    details::ParseError(error, document);
    recv->SetVal_Error_code(error);
    if (!details::IsServerSuccess(error)) {
        INVENTORY_LOG_ERROR("Get FECPlaceType Error: %d", error.GetSubError());
        TellFECPlaceTypeFailed(error);
        return;
    }

    const std::int32_t placeType = document->get_int("/ResponseStatus/Data/FishEyePlaceTypeResponse/FECPlaceType", -1);
    m_camera.Edit([placeType](CameraAttributeStruct& camera) {
        camera.fec_place_type = placeType;
        camera.b_fec_place_type_downloaded = true;
        return true;
    });
    PostState(CameraObserverStates::FEC_PLACE_TYPE_OBTAINED);
}

}  // namespace Inventory
