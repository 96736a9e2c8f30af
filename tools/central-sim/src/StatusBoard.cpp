#include "central_sim/StatusBoard.h"

#include "central_sim/Json.h"
#include "central_sim/Push.h"

namespace CentralSim {

int CStatusBoard::Version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

void CStatusBoard::Set(int type, std::uint32_t id, bool online) {
    std::lock_guard lock(mutex_);
    states_[type][id] = online;
    ++version_;
}

std::map<int, CStatusBoard::ListsStruct> CStatusBoard::Lists() const {
    std::lock_guard lock(mutex_);
    std::map<int, ListsStruct> lists;
    for (const auto& [type, states] : states_) {
        ListsStruct& target = lists[type];
        for (const auto& [id, online] : states) {
            (online ? target.online : target.offline).push_back(id);
        }
    }
    return lists;
}

std::string JoinIds(const std::vector<std::uint32_t>& ids) {
    std::string text;
    for (std::uint32_t id : ids) {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

void PushStatusChange(CPushQueue& push, const CStatusBoard& board, int type, const std::vector<std::uint32_t>& online,
                      const std::vector<std::uint32_t>& offline) {
    rapidjson::Document message(rapidjson::kObjectType);
    JsonAllocator& alloc = message.GetAllocator();
    SetInt(message, "Msg/Data/StatusVersion/GlobalVersion", board.Version(), alloc);
    rapidjson::Value item(rapidjson::kObjectType);
    SetInt(item, "Type", type, alloc);
    SetString(item, "OnlineIDs", JoinIds(online), alloc);
    SetString(item, "OfflineIDs", JoinIds(offline), alloc);
    rapidjson::Value items(rapidjson::kArrayType);
    items.PushBack(std::move(item), alloc);
    SetValue(message, "Msg/Data/StatusVersion/StatusInfo", std::move(items), alloc);
    push.Push(PushedMessageStruct{ToJsonText(message), 4, 1});
}

}  // namespace CentralSim
