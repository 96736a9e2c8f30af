#pragma once
// The server's live status: per resource type code, which resources are
// online, with a global status version that every change advances. The
// status poll answers from it, and a change can be pushed to the clients as
// a status-change message (type 4) naming only what changed. Thread safe.
//
//   CStatusBoard& board = server.Model(0)->Status();
//   board.Set(1001, 12, true);                      // camera 12 online
//   PushStatusChange(server.Push(), board, 1001, {12}, {});

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace CentralSim {

class CPushQueue;

class CStatusBoard {
public:
    struct ListsStruct {
        std::vector<std::uint32_t> online;
        std::vector<std::uint32_t> offline;
    };

    // 0 before the first change; one more after each Set.
    int Version() const;
    // Records the state and advances the version.
    void Set(int type, std::uint32_t id, bool online);
    // Every type with a recorded resource, ascending; ids ascending.
    std::map<int, ListsStruct> Lists() const;

private:
    mutable std::mutex mutex_;
    int version_ = 0;
    std::map<int, std::map<std::uint32_t, bool>> states_;
};

// "1,2,3" (ids in the given order); "" for none.
std::string JoinIds(const std::vector<std::uint32_t>& ids);

// Pushes a status-change message (type 4) carrying the board's version and
// one list item for `type`.
void PushStatusChange(CPushQueue& push, const CStatusBoard& board, int type, const std::vector<std::uint32_t>& online,
                      const std::vector<std::uint32_t>& offline);

}  // namespace CentralSim
