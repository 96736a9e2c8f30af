#pragma once
// Messages the server pushes over the websocket channel. The simulated server
// only produces them; the framework layer that delivers them to the client
// drains this queue or installs a sink. Thread safe.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace CentralSim {

struct PushedMessageStruct {
    std::string text;     // the raw JSON text
    int messageType = 0;  // e.g. 3 resource update, 4 status change, 103 deletion
    int websocketMessageType = 1;
};

class CPushQueue {
public:
    using SinkFn = std::function<void(const PushedMessageStruct&)>;

    // With a sink, every message goes to it at once on the pushing thread
    // (after the messages still queued); without one, messages queue up.
    void SetSink(SinkFn sink);
    void Push(PushedMessageStruct message);
    std::vector<PushedMessageStruct> Drain();

private:
    std::mutex mutex_;
    std::mutex deliverMutex_;  // keeps deliveries in push order
    SinkFn sink_;
    std::vector<PushedMessageStruct> queued_;
};

}  // namespace CentralSim
