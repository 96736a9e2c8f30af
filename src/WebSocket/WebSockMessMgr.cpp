/*
 * Turns each pushed message into a task for the update loop, using a constant table keyed by
 * message type. The constructor hooks the manager to the websocket source; from then on a delivery
 * passes the websocket type filter, then the table lookup, and then Route, which builds the task
 * and posts it. A message with no table row, or whose task the loop refuses, ends as a log line
 * and is not retried here.
 */
#include "WebSocket/WebSockMessMgr.h"

#include <memory>

#include "HostDeckBackend/WebSocketSource.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"
#include "WebSocket/MessageLoopForUpdate.h"
#include "WrenBase/Log.h"

namespace Inventory {

const char* const kplugin_id = "inventory.c";
const std::vector<int> ktype_list = {3, 4, 16, 17, 220003, 102};

namespace details {
namespace {

using TaskPtr = std::shared_ptr<Wren::Base::CTask>;

template <typename Task>
TaskPtr MakeMessageTask(const std::string& raw) {
    return std::make_shared<Task>(raw);
}

// Drops the message text, since this task is built without it; the unused parameter keeps the
// signature that the table's function pointer needs.
TaskPtr MakeResourceUpdateTask(const std::string&) { return std::make_shared<CResourceUpdateTask>(); }

struct MessageRouteStruct {
    int msg_type;
    TaskPtr (*make)(const std::string& raw);
    bool priority;
};

// Resource changes jump the queue: the synchronisation they start makes the
// tasks behind them act on the current model.
constexpr MessageRouteStruct kRoutes[] = {
    {3, &MakeResourceUpdateTask, true},
    {4, &MakeMessageTask<CStateUpdateTask>, false},
    {16, &MakeMessageTask<CThermometryUpdateTask>, false},
    {17, &MakeMessageTask<CThermometryUpdateTask>, false},
    {102, &MakeMessageTask<CWakeupStateUpdateTask>, false},
    {103, &MakeMessageTask<CResourceDeleteUpdateTask>, false},
    {210400, &MakeMessageTask<CIntrusionUpdateTask>, false},
    {220003, &MakeMessageTask<CThirdPartyUpdateTask>, false},
    {240003, &MakeMessageTask<CEmapResourceUpdateTask>, false},
};

constexpr int kWakeupMessageType = 102;

const MessageRouteStruct* FindRoute(int msg_type) {
    // The first matching row wins, so a second row for the same type would never be reached.
    for (const MessageRouteStruct& route : kRoutes) {
        if (route.msg_type == msg_type) {
            return &route;
        }
    }
    return nullptr;
}

void Route(const MessageRouteStruct& route, const std::string& raw) {
    if (route.msg_type == kWakeupMessageType) {
        INVENTORY_LOG_WEBSOCKET(
            "std::shared_ptr<CTask> pTask = std::shared_ptr<CTask>(new CWakeupStateUpdateTask(str_raw_msg));");
    }
    TaskPtr task = route.make(raw);
    CMessageLoopForUpdate& loop = CMessageLoopForUpdate::Instance();
    // Only the chosen branch runs, so the task is moved once. It may be empty afterwards, which is
    // why the failure log takes its type from the route.
    const bool posted = route.priority ? loop.PostPriorityTask(std::move(task)) : loop.PostTask(std::move(task));
    if (!posted) {
        WREN_LOG(Error, Wren::Base::LoggerName::kInventoryWebsocket,
                 "msg_type:%d dropped: the update loop takes no tasks", route.msg_type);
    }
}

}  // namespace
}  // namespace details

CWebSockMessMgr::CWebSockMessMgr() {
    WrenHostDeck::CWebSocketSource::Instance().SetDeliveryCallback(
        [this](const std::string& raw, int msg_type, int websocket_msg_type) {
            OnWebSocketMessageCallback(raw, msg_type, websocket_msg_type);
        });
}

// The callback holds a bare pointer to this object, so it must be cleared before the object is
// gone.
CWebSockMessMgr::~CWebSockMessMgr() { WrenHostDeck::CWebSocketSource::Instance().ClearDeliveryCallback(); }

bool CWebSockMessMgr::InitManager() { return true; }

void CWebSockMessMgr::UnInitManager() {}

void CWebSockMessMgr::OnWebSocketMessageCallback(const std::string& str_raw_msg, int msg_type,
                                                 int websocket_msg_type) {
    INVENTORY_LOG_WEBSOCKET("start msg_type:%d, raw_msg: %s, websocket_msg_type:%d.", msg_type, str_raw_msg.c_str(),
                            websocket_msg_type);
    // This test comes before the lookup: websocket type 2 with message type 3 queues nothing,
    // although 3 has a route. The early return also skips the closing log line.
    if (websocket_msg_type == kIgnoredWebsocketType) {
        return;
    }
    if (const details::MessageRouteStruct* route = details::FindRoute(msg_type)) {
        details::Route(*route, str_raw_msg);
    } else {
        INVENTORY_LOG_WEBSOCKET("msg_type:%d has no handler, dropped.", msg_type);
    }
    INVENTORY_LOG_WEBSOCKET("end msg_type:%d, raw_msg: %s, websocket_msg_type:%d.", msg_type, str_raw_msg.c_str(),
                            websocket_msg_type);
}

}  // namespace Inventory
