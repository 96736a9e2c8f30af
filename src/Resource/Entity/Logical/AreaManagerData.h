#pragma once
// The private tables of CAreaManager, each with its lock. Internal to the
// manager's source files (and its tests); the lock order is in AreaManager.h.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Resource/Entity/IBasePublicDef/AreaCustomField.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaDirectory.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "Util/OrderedDelivery.h"

namespace Inventory {

// The download flags of one area of one site, per type.
struct ResourceDownload {
    std::map<comm_method::ResourceType, bool> area_alone;       // the area's own resources
    std::map<comm_method::ResourceType, bool> with_sub_areas;  // the area's and all below it
};

struct AreaManagerData {
    using AreaRef = Wren::Base::CScopedRefptr<CArea>;

    boost::mutex create_mutex;
    // The records CreateArea sends under the create lock, told after it.
    COrderedDelivery create_records{"CAreaManager::CreateArea"};
    std::recursive_mutex move_mutex;

    mutable boost::shared_mutex pending_mutex;
    std::set<ID> pending_updates;  // areas changed since the last area-update message

    mutable boost::shared_mutex custom_field_mutex;
    std::map<ID, std::shared_ptr<CAreaCustomField>> area_custom_fields;

    mutable boost::shared_mutex directory_mutex;
    CAreaDirectory directory;

    // Every element the download makes looks its host area up here, so finds
    // take a lock whose readers share no word.
    mutable CElementIndexLock index_mutex;
    std::unordered_map<ID, AreaRef> area_index;          // every area of every site
    // The area HoldsArea last found held, or kNoAreaHeld: set under the
    // shared index lock, forgotten under the exclusive one before any
    // area leaves the index, so no answer from it outlives a removal.
    static constexpr std::uint64_t kNoAreaHeld = ~std::uint64_t{0};
    mutable std::atomic<std::uint64_t> last_held{kNoAreaHeld};
    void ForgetHeldAreaNTS() { last_held.store(kNoAreaHeld, std::memory_order_seq_cst); }
    std::map<ID, std::vector<TopAreaStruct>> top_areas;  // per site, as received

    mutable boost::shared_mutex roots_mutex;
    std::map<ID, std::vector<AreaRef>> root_lists;  // per site, in the order they became roots

    mutable boost::shared_mutex flags_mutex;
    std::map<ID, std::map<ID, ResourceDownload>> download_flags;  // site, area (INVALID_ID: the site)

    mutable boost::shared_mutex custom_resource_mutex;
    // area, type, resource ids
    std::map<ID, std::map<comm_method::ResourceType, std::set<ID>>> custom_resources;
};

namespace details {
using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;
using IndexReadLock = std::shared_lock<CElementIndexLock>;
using IndexWriteLock = std::unique_lock<CElementIndexLock>;

// The indexed areas in ascending id (the caller holds the index lock).
inline std::vector<AreaManagerData::AreaRef> AreasInIdOrder(
    const std::unordered_map<ID, AreaManagerData::AreaRef>& index) {
    std::vector<std::pair<ID, AreaManagerData::AreaRef>> entries(index.begin(), index.end());
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<AreaManagerData::AreaRef> areas;
    areas.reserve(entries.size());
    for (auto& entry : entries) {
        areas.push_back(std::move(entry.second));
    }
    return areas;
}
}  // namespace details

}  // namespace Inventory
