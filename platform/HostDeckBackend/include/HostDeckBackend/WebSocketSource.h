#pragma once
// CWebSocketSource: the framework's channel of pushed websocket messages.
//
// One receiver (the resource plug-in's websocket manager) installs its
// delivery callback; the host, or a test, pushes messages, each delivered on
// the pushing thread, synchronously, whatever its message types are. Pushes
// from several threads may be delivered at the same time.
//
// Replacing or clearing the callback does not wait for deliveries already
// under way: they finish with the callback they started with.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "WrenBase/Singleton.h"

namespace WrenHostDeck {

class CWebSocketSource : public Wren::Base::CSingleton<CWebSocketSource> {
public:
    using DeliveryCallback = std::function<void(const std::string& rawMessage, int msgType, int wsMsgType)>;

    // Installs the receiver, replacing any earlier one (an empty function
    // clears it).
    void SetDeliveryCallback(DeliveryCallback callback);
    void ClearDeliveryCallback();
    bool HasDeliveryCallback() const;

    // Delivers one message on the calling thread; false when no receiver is
    // installed (the message is then dropped).
    bool PushMessage(const std::string& rawMessage, int msgType, int wsMsgType);

private:
    friend class Wren::Base::CSingleton<CWebSocketSource>;
    CWebSocketSource() = default;
    virtual ~CWebSocketSource() = default;

    mutable std::mutex m_mutex;
    std::shared_ptr<const DeliveryCallback> m_callback;
};

}  // namespace WrenHostDeck
