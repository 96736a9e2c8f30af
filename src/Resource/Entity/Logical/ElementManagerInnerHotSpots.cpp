// The element store's hot spots (per site) and the inverted index that tells
// which hot spots show a resource, both under one lock; and the listing of
// every element of one resource type.

#include <utility>

#include <boost/thread/locks.hpp>

#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElementStore.h"

namespace Inventory {

namespace details {
namespace {

using ResourcesOnMap = std::map<std::int32_t, std::map<ID, std::set<ID>>>;

template <typename Kind>
struct KindTag {
    using type = Kind;
};

void ShowOnMap(ResourcesOnMap& index, const HotSpotsInfo& hotSpot) {
    index[hotSpot.resource_type][hotSpot.resource_id].insert(hotSpot.id);
}

// Drops the entries that become empty, so that the index only holds
// resources some hot spot still shows.
void HideFromMap(ResourcesOnMap& index, const HotSpotsInfo& hotSpot) {
    const auto type = index.find(hotSpot.resource_type);
    if (type == index.end()) {
        return;
    }
    const auto resource = type->second.find(hotSpot.resource_id);
    if (resource == type->second.end()) {
        return;
    }
    resource->second.erase(hotSpot.id);
    if (resource->second.empty()) {
        type->second.erase(resource);
        if (type->second.empty()) {
            index.erase(type);
        }
    }
}

// Appends the elements of `elements` that pass the filter.
template <typename Kind>
void AppendPassing(const std::map<ID, Wren::Base::CScopedRefptr<Kind>>& elements,
                   const std::shared_ptr<CFilterElementParam>& filter,
                   std::vector<Wren::Base::CScopedRefptr<CElement>>& out) {
    for (const auto& entry : elements) {
        if (entry.second->CheckMeetFilter(filter)) {
            out.emplace_back(entry.second);
        }
    }
}

}  // namespace
}  // namespace details

void CElementManagerInner::AddHotSpotsData(ID site, const std::map<ID, HotSpotsInfo>& hotSpots) {
    boost::unique_lock<boost::shared_mutex> lock(m_hotSpotMutex);
    for (const auto& entry : hotSpots) {
        const HotSpotsInfo& hotSpot = entry.second;
        switch (hotSpot.method) {
            case RECORD_METHOD_ADD:
                details::ShowOnMap(m_resourcesOnMap, hotSpot);
                m_hotSpots[site][entry.first] = hotSpot;
                break;
            case RECORD_METHOD_MODIFY:
                m_hotSpots[site][entry.first] = hotSpot;
                break;
            case RECORD_METHOD_DELETE: {
                details::HideFromMap(m_resourcesOnMap, hotSpot);
                const auto held = m_hotSpots.find(site);
                if (held != m_hotSpots.end()) {
                    held->second.erase(entry.first);
                }
                break;
            }
            default:
                break;  // an operation this store does not know
        }
    }
}

void CElementManagerInner::DeleteHotSpotsByMapID(ID site, const std::set<ID>& emaps) {
    boost::unique_lock<boost::shared_mutex> lock(m_hotSpotMutex);
    const auto held = m_hotSpots.find(site);
    if (held == m_hotSpots.end()) {
        return;
    }
    std::vector<HotSpotsInfo> removed;
    for (auto it = held->second.begin(); it != held->second.end();) {
        if (emaps.count(it->second.emap_id) != 0) {
            removed.push_back(std::move(it->second));
            it = held->second.erase(it);
        } else {
            ++it;
        }
    }
    for (const HotSpotsInfo& hotSpot : removed) {
        details::HideFromMap(m_resourcesOnMap, hotSpot);
    }
}

bool CElementManagerInner::IsResourceOnMap(comm_method::ResourceType type, ID resource) const {
    if (!CDownloadInventory::Instance().IsResourceAllDownloadMode()) {
        return true;
    }
    boost::shared_lock<boost::shared_mutex> lock(m_hotSpotMutex);
    const auto byType = m_resourcesOnMap.find(static_cast<std::int32_t>(type));
    if (byType == m_resourcesOnMap.end()) {
        return false;
    }
    const auto shown = byType->second.find(resource);
    return shown != byType->second.end() && !shown->second.empty();
}

void CElementManagerInner::GetAllSiteResource(RefList<CElement>& out, comm_method::ResourceType type,
                                              const std::shared_ptr<CFilterElementParam>& filter) const {
    // The index is copied under its lock and filtered without it: the filter
    // asks the device manager about each element's device.
    const auto appendKind = [&](auto kind) {
        using Kind = typename decltype(kind)::type;
        RefMap<Kind> elements;
        m_store->Index<Kind>().CopyAll(elements);
        details::AppendPassing(elements, filter, out);
    };
    switch (type) {
        case comm_method::RESOURCE_CAMERA:
            appendKind(details::KindTag<CCameraElement>());
            break;
        case comm_method::RESOURCE_DOOR:
            appendKind(details::KindTag<CDoorElement>());
            break;
        case comm_method::RESOURCE_ALARM_INPUT:
            appendKind(details::KindTag<CAlarmInputElement>());
            break;
        case comm_method::RESOURCE_ELEVATOR:
            appendKind(details::KindTag<CElevatorElement>());
            break;
        case comm_method::RESOURCE_RADAR:
            appendKind(details::KindTag<CRadarElement>());
            break;
        case comm_method::RESOURCE_THIRD_PARTY_ELEMENT:
            appendKind(details::KindTag<CThirdPartyElement>());
            break;
        default: {
            RefList<COtherElement> others;
            GetAllOtherElementByType(others, type);
            for (const Ref<COtherElement>& other : others) {
                if (other->CheckMeetFilter(filter)) {
                    out.emplace_back(other);
                }
            }
            break;
        }
    }
}

void CElementManagerInner::UninitCameraSerialsAndHotSpots() {
    {
        boost::unique_lock<boost::shared_mutex> lock(m_cameraSerialMutex);
        m_cameraSerials.clear();
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(m_hotSpotMutex);
        m_hotSpots.clear();
        m_resourcesOnMap.clear();
    }
    // The stopping flag is already raised; taking the mutex before waking
    // makes sure a fetch about to wait sees it.
    { std::lock_guard<std::mutex> lock(m_serialRetryMutex); }
    m_serialRetryWake.notify_all();
}

}  // namespace Inventory
