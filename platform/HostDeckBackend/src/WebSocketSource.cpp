#include "HostDeckBackend/WebSocketSource.h"

#include <exception>
#include <utility>

#include "WrenBase/Log.h"

namespace WrenHostDeck {

void CWebSocketSource::SetDeliveryCallback(DeliveryCallback callback) {
    std::shared_ptr<const DeliveryCallback> installed;
    if (callback) {
        installed = std::make_shared<const DeliveryCallback>(std::move(callback));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback.swap(installed);
    // The replaced callback is released here, after the lock, unless a
    // delivery still holds it.
}

void CWebSocketSource::ClearDeliveryCallback() { SetDeliveryCallback(DeliveryCallback()); }

bool CWebSocketSource::HasDeliveryCallback() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback != nullptr;
}

bool CWebSocketSource::PushMessage(const std::string& rawMessage, int msgType, int wsMsgType) {
    std::shared_ptr<const DeliveryCallback> callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
    }
    if (!callback) {
        return false;
    }
    try {
        (*callback)(rawMessage, msgType, wsMsgType);
    } catch (const std::exception& error) {
        // The pushing side is the framework's thread: nothing may escape to it.
        WREN_LOG(Error, Wren::Base::LoggerName::kHostDeck, "websocket receiver threw: %s", error.what());
    } catch (...) {
        WREN_LOG(Error, Wren::Base::LoggerName::kHostDeck, "websocket receiver threw");
    }
    return true;
}

}  // namespace WrenHostDeck
