/*
 * Keeps pushed messages until a sink is set and then delivers them in push order, holding the
 * delivery mutex across sink calls for that order and the inner mutex only around the sink and the
 * queue.
 */
#include "central_sim/Push.h"

namespace CentralSim {

void CPushQueue::SetSink(SinkFn sink) {
    std::lock_guard deliver(deliverMutex_);
    std::vector<PushedMessageStruct> pending;
    {
        std::lock_guard lock(mutex_);
        sink_ = std::move(sink);
        if (sink_) {
            pending.swap(queued_);
        }
    }
    for (const PushedMessageStruct& message : pending) {
        sink_(message);
    }
}

void CPushQueue::Push(PushedMessageStruct message) {
    std::lock_guard deliver(deliverMutex_);
    SinkFn sink;
    {
        std::lock_guard lock(mutex_);
        if (!sink_) {
            queued_.push_back(std::move(message));
            return;
        }
        sink = sink_;
    }
    sink(message);
}

std::vector<PushedMessageStruct> CPushQueue::Drain() {
    // Skips the delivery mutex, so a running sink does not block it.
    std::lock_guard lock(mutex_);
    std::vector<PushedMessageStruct> drained;
    drained.swap(queued_);
    return drained;
}

}  // namespace CentralSim
