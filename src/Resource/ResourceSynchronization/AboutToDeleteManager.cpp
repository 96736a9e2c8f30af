/*
 * Keeps elements that are about to be deleted alive, announces them, and later hands them over for
 * destruction. A deletion replaces the pending list of its kind, queues a notice for the observers
 * and, for some kinds, a JSON text for the registered callbacks. Elements leave the lists through
 * a newer deletion, ExhaustiveDeleteResource or UninitManager, and then go to a delayed destroy
 * task. Kinds without a list of their own are filed by type code in one map. Callbacks run with
 * none of this manager's mutexes held, one text at a time, on a thread that added a deletion.
 */
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

using ElementRef = Wren::Base::CScopedRefptr<CElement>;
using PendingElements = std::vector<ElementRef>;
using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;
using State = AboutToDeleteObserverData::State;

// The kinds with a list of their own, in the order the stop releases them
// (other elements come between the elevators and the third-party elements).
enum PendingKind : std::size_t { kCameras, kAlarmInputs, kDoors, kRadars, kElevators, kThirdParty, kKindCount };

// What sets one kind apart from another, so that AddPending and the listing can share their code.
// A kind with `callbacks` false, such as the alarm inputs, gets only the observers' notice.
struct PendingKindRow {
    comm_method::ResourceType code;
    State state;
    bool callbacks;        // the registered callbacks hear of the deletion
    bool keyCarriesSite;   // GetDeleteResourceByType gives the site, else 0
};

// Indexed directly by PendingKind, so the rows must stay in the order of the enumerators. With two
// rows exchanged, AddPending would announce one kind under the state and code of the other.
constexpr std::array<PendingKindRow, kKindCount> kKinds = {{
    {comm_method::RESOURCE_CAMERA, State::CAMERA_ABOUT_TO_DELETE, true, true},
    {comm_method::RESOURCE_ALARM_INPUT, State::ALARM_INPUT_ABOUT_TO_DELETE, false, true},
    {comm_method::RESOURCE_DOOR, State::DOOR_ABOUT_TO_DELETE, true, true},
    {comm_method::RESOURCE_RADAR, State::RADAR_ABOUT_TO_DELETE, true, false},
    {comm_method::RESOURCE_ELEVATOR, State::ELEVATOR_ABOUT_TO_DELETE, true, false},
    {comm_method::RESOURCE_THIRD_PARTY_ELEMENT, State::THIRD_PARTY_ELEMENT_ABOUT_TO_DELETE, true, false},
}};

// A code the server answers with no list of its own; nothing is filed under it.
constexpr comm_method::ResourceType kListedEmptyCode = static_cast<comm_method::ResourceType>(2004);

// The result indexes both kKinds and the manager's `kinds` array. No value means that the code has
// no list of its own, and most callers then look in the map of other elements.
std::optional<std::size_t> KindOfCode(comm_method::ResourceType code) {
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
        if (kKinds[kind].code == code) {
            return kind;
        }
    }
    return std::nullopt;
}

// {"Elements":{"Type":1001,"IDs":"12,15,40"}}
std::string DeletionText(comm_method::ResourceType code, const PendingElements& elements) {
    std::string ids;
    for (const ElementRef& element : elements) {
        if (!element) {
            continue;
        }
        // The comma goes in front of each ID but the first one written, so skipped null entries
        // leave no gap: 12, null, 15 gives "12,15".
        if (!ids.empty()) {
            ids += ',';
        }
        ids += std::to_string(element->GetID());
    }
    Wirelink::CRapidJsonProto document;
    document.set_v("/Elements/Type", static_cast<int>(code));
    document.set_v("/Elements/IDs", ids);
    return document.get_str(Wirelink::CRapidJsonProto::kCompact);
}

// `otherType` matters for other elements, whose single state does not tell the type; the kinds
// with their own state pass RESOURCE_NONE. The notice names no elements.
CAboutToDeleteObserver::Param NewNotice(State state, comm_method::ResourceType otherType) {
    auto notice = std::make_shared<CAboutToDeleteObserverData>();
    notice->SetValstate_type(state);
    notice->SetResource_type(otherType);
    return notice;
}

// Puts `elements` in the place of `slot` and gives back what was pending
// before and is not any more.
PendingElements Replace(PendingElements& slot, PendingElements elements) {
    // An element in both the old and the new list must not be given back, or the caller would send
    // it to destruction while it is pending again. With A, B pending and B, C coming in, the slot
    // ends up with B, C and only A is returned. Objects are compared by address, not by ID, so a
    // new object with an old ID does not keep the old object. The set is built before the swap,
    // while `elements` still holds the new list.
    const std::set<const CElement*> stillPending = [&elements] {
        std::set<const CElement*> pending;
        for (const ElementRef& element : elements) {
            pending.insert(element.get());
        }
        return pending;
    }();
    slot.swap(elements);
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [&stillPending](const ElementRef& element) {
                                      return stillPending.count(element.get()) > 0;
                                  }),
                   elements.end());
    return elements;
}

// Hands each element to a delayed destroy task on the notification loop, so
// that notices already queued for it still find it alive.
void ReleaseLate(PendingElements& elements) {
    for (ElementRef& element : elements) {
        if (element) {
            Keystone::PostDestroyEntity(std::move(element));
        }
    }
    elements.clear();
}

}  // namespace
}  // namespace details

// Each kind has its own mutex, so work on cameras does not hold up doors. AddPending takes
// delivery_mutex while it holds a list's mutex; to rule out a deadlock, never take them the other
// way round.
class CAboutToDeleteManagerData {
public:
    struct PendingList {
        mutable boost::shared_mutex mutex;
        details::PendingElements elements;
    };
    std::array<PendingList, details::kKindCount> kinds;

    mutable boost::shared_mutex other_mutex;
    std::map<comm_method::ResourceType, details::PendingElements> others;  // by the elements' type code

    // Callbacks by user pointer (ascending: the order they are called in).
    mutable boost::shared_mutex callback_mutex;
    std::map<void*, CAboutToDeleteManager::DeleteCallback> callbacks;
    // Which callbacks are being called, and on which thread, so that a
    // removal from another thread waits for the call in progress.
    Wren::Base::details::CObserverList calls;

    // Texts waiting for the callbacks, in the order of the deletions.
    std::mutex delivery_mutex;
    std::deque<std::string> texts;
    bool delivering = false;
};

CAboutToDeleteManager::CAboutToDeleteManager() : m_data(std::make_shared<CAboutToDeleteManagerData>()) {}

CAboutToDeleteManager::~CAboutToDeleteManager() {
    // Deliver what is queued (with a bound: the loop may be gone at exit),
    // then revoke.
    WaitForPendingNotices();
    RevokeNotices();
}

void CAboutToDeleteManager::NotifyObserversEIT(const CAboutToDeleteObserver::Param& param) {
    Notify(&CAboutToDeleteObserver::UpdateAboutToDeleteState, param);
}

// ---- Deletions --------------------------------------------------------------------

template <typename Kind>
void CAboutToDeleteManager::AddPending(std::size_t kind, const ElementList<Kind>& elements) {
    // The new list replaces the pending one rather than extending it. An empty list therefore
    // clears the kind and releases what was pending, with neither notice nor text. The notice is
    // queued under the list's lock, so two threads deleting the same kind queue their notices in
    // the order their lists took effect.
    const details::PendingKindRow& row = details::kKinds[kind];
    CAboutToDeleteManagerData::PendingList& list = m_data->kinds[kind];
    details::PendingElements droppedOut;
    bool announced = false;
    {
        details::WriteLock lock(list.mutex);
        droppedOut = details::Replace(list.elements, details::PendingElements(elements.begin(), elements.end()));
        if (!list.elements.empty()) {
            announced = true;
            AddToNotifyQueue(details::NewNotice(row.state, comm_method::RESOURCE_NONE));
            if (row.callbacks) {
                // Queued while the list is held, so that texts keep the order
                // of the deletions.
                const std::string text = details::DeletionText(row.code, list.elements);
                std::lock_guard<std::mutex> queue(m_data->delivery_mutex);
                m_data->texts.push_back(text);
            }
        }
    }
    // The elements and texts are dealt with after the list's lock is gone, so a callback may call
    // GetDeleteResourceByType for the same kind without blocking on this thread. By then another
    // deletion may already have replaced the list the text describes.
    details::ReleaseLate(droppedOut);
    if (announced && row.callbacks) {
        DeliverQueuedTexts();
    }
}

void CAboutToDeleteManager::AddAboutToDeleteCameraElements(const ElementList<CCameraElement>& elements) {
    AddPending(details::kCameras, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteAlarmInputElements(const ElementList<CAlarmInputElement>& elements) {
    AddPending(details::kAlarmInputs, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteDoorElements(const ElementList<CDoorElement>& elements) {
    AddPending(details::kDoors, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteRadarElements(const ElementList<CRadarElement>& elements) {
    AddPending(details::kRadars, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteElevatorElements(const ElementList<CElevatorElement>& elements) {
    AddPending(details::kElevators, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteThirdPartyElements(const ElementList<CThirdPartyElement>& elements) {
    AddPending(details::kThirdParty, elements);
}

void CAboutToDeleteManager::AddAboutToDeleteOtherElements(comm_method::ResourceType type,
                                                          const ElementList<COtherElement>& elements) {
    details::PendingElements droppedOut;
    {
        details::WriteLock lock(m_data->other_mutex);
        // Creates the entry on first use, and an empty list leaves an empty entry behind. `type`
        // should be a code that kKinds does not have: ExhaustiveDeleteResource and PendingCount
        // look for those codes in the lists by kind and would not find elements filed here.
        details::PendingElements& pending = m_data->others[type];
        droppedOut = details::Replace(pending, details::PendingElements(elements.begin(), elements.end()));
        if (!pending.empty()) {
            AddToNotifyQueue(details::NewNotice(details::State::OTHER_ELEMENT_ABOUT_TO_DELETE, type));
        }
    }
    details::ReleaseLate(droppedOut);
}

// ---- Destruction ------------------------------------------------------------------

void CAboutToDeleteManager::ExhaustiveDeleteResource(comm_method::ResourceType type) {
    // Swapping the list out keeps the time under the lock short; the destroy tasks are posted once
    // it is released. A type with nothing filed is ignored, and a second call for the same type
    // finds nothing left to release.
    details::PendingElements released;
    if (const auto kind = details::KindOfCode(type)) {
        CAboutToDeleteManagerData::PendingList& list = m_data->kinds[*kind];
        details::WriteLock lock(list.mutex);
        released.swap(list.elements);
    } else {
        details::WriteLock lock(m_data->other_mutex);
        const auto found = m_data->others.find(type);
        if (found == m_data->others.end()) {
            return;
        }
        released.swap(found->second);
        m_data->others.erase(found);
    }
    details::ReleaseLate(released);
}

void CAboutToDeleteManager::UninitManager() {
    const auto releaseKind = [this](std::size_t kind) {
        details::PendingElements released;
        {
            details::WriteLock lock(m_data->kinds[kind].mutex);
            released.swap(m_data->kinds[kind].elements);
        }
        details::ReleaseLate(released);
    };
    // Relies on the enumerator order: this covers cameras to elevators, 0 to 4, and leaves
    // kThirdParty, 5, for after the other elements. A kind added between them is released here
    // without further change.
    for (std::size_t kind = details::kCameras; kind <= details::kElevators; ++kind) {
        releaseKind(kind);
    }
    std::map<comm_method::ResourceType, details::PendingElements> others;
    {
        details::WriteLock lock(m_data->other_mutex);
        others.swap(m_data->others);
    }
    for (auto& ofType : others) {
        details::ReleaseLate(ofType.second);
    }
    releaseKind(details::kThirdParty);
}

// ---- Listing ----------------------------------------------------------------------

bool CAboutToDeleteManager::GetDeleteResourceByType(comm_method::ResourceType type, ResourceKeyList& out) const {
    // Appends to `out` without clearing it. True means the code is known, even if nothing is
    // pending; false is also the answer for types held in the map of other elements, whose
    // elements this method does not list.
    const auto kind = details::KindOfCode(type);
    if (!kind) {
        return type == details::kListedEmptyCode;
    }
    const bool keyCarriesSite = details::kKinds[*kind].keyCarriesSite;
    const CAboutToDeleteManagerData::PendingList& list = m_data->kinds[*kind];
    details::ReadLock lock(list.mutex);
    for (const details::ElementRef& element : list.elements) {
        if (element) {
            out.emplace_back(keyCarriesSite ? element->GetWorkStationID() : 0u, element->GetID());
        }
    }
    return true;
}

// Counts list entries, null ones included, so the number can exceed the keys that
// GetDeleteResourceByType gives. Unlike that method, it also covers the other elements.
std::size_t CAboutToDeleteManager::PendingCount(comm_method::ResourceType type) const {
    if (const auto kind = details::KindOfCode(type)) {
        const CAboutToDeleteManagerData::PendingList& list = m_data->kinds[*kind];
        details::ReadLock lock(list.mutex);
        return list.elements.size();
    }
    details::ReadLock lock(m_data->other_mutex);
    const auto found = m_data->others.find(type);
    return found == m_data->others.end() ? 0 : found->second.size();
}

// ---- Callbacks --------------------------------------------------------------------

void CAboutToDeleteManager::RegisterResourceDelete(DeleteCallback callback, void* user) {
    // The user pointer is the key, so null is refused and a second registration under the same
    // pointer replaces the callback. A null callback removes the entry. That removal must wait
    // outside callback_mutex: the delivering thread takes this mutex between BeginCall and
    // EndCall, and each would otherwise wait for the other.
    if (user == nullptr) {
        return;
    }
    {
        details::WriteLock lock(m_data->callback_mutex);
        if (callback != nullptr) {
            m_data->callbacks[user] = callback;
            m_data->calls.Add(user);
            return;
        }
        m_data->callbacks.erase(user);
    }
    // Returns once no other thread is calling the removed callback.
    m_data->calls.Remove(user);
}

void CAboutToDeleteManager::ClearRegisterResourceDelete() {
    // Emptying the map first keeps further callbacks from being looked up; the waiting for calls
    // in progress then happens without callback_mutex, as in a single removal.
    std::map<void*, DeleteCallback> removed;
    {
        details::WriteLock lock(m_data->callback_mutex);
        removed.swap(m_data->callbacks);
    }
    for (const auto& entry : removed) {
        m_data->calls.Remove(entry.first);
    }
}

std::size_t CAboutToDeleteManager::RegisteredCallbackCount() const {
    details::ReadLock lock(m_data->callback_mutex);
    return m_data->callbacks.size();
}

// One thread at a time delivers, which keeps the texts in order. A caller that finds delivery
// under way returns at once, possibly before its own text has gone out. This also covers a
// callback that adds a deletion itself: its text is queued, and the loop already running picks it
// up instead of recursing.
void CAboutToDeleteManager::DeliverQueuedTexts() {
    {
        std::lock_guard<std::mutex> queue(m_data->delivery_mutex);
        if (m_data->delivering) {
            return;  // the thread at it delivers ours after its own
        }
        m_data->delivering = true;
    }
    // Should a callback throw, the next deletion takes the delivery over.
    bool finished = false;
    // `finished` keeps a normal return from clearing the flag a second time, since another thread
    // may have claimed the delivery by then.
    struct EndDelivery {
        CAboutToDeleteManagerData& data;
        const bool& finished;
        ~EndDelivery() {
            if (!finished) {
                std::lock_guard<std::mutex> queue(data.delivery_mutex);
                data.delivering = false;
            }
        }
    } endDelivery{*m_data, finished};

    for (;;) {
        std::string text;
        {
            std::lock_guard<std::mutex> queue(m_data->delivery_mutex);
            // The empty check and the clearing of `delivering` share one lock, so no text is
            // stranded. A text pushed before it is seen here; the thread of one pushed after it
            // finds the flag down and delivers itself.
            if (m_data->texts.empty()) {
                m_data->delivering = false;
                finished = true;
                return;
            }
            text = std::move(m_data->texts.front());
            m_data->texts.pop_front();
        }
        // Only the keys are copied, and anew for each text, so that callbacks run without
        // callback_mutex and may register or remove callbacks. One registered while a text is
        // going out first hears the next text.
        std::vector<void*> users;
        {
            details::ReadLock lock(m_data->callback_mutex);
            for (const auto& entry : m_data->callbacks) {
                users.push_back(entry.first);
            }
        }
        for (void* user : users) {
            if (!m_data->calls.BeginCall(user)) {
                continue;  // removed meanwhile
            }
            // Looked up again because the callback may have been replaced since the keys were
            // copied. It stays null when a removal has already erased the entry but not yet
            // reached calls.Remove.
            DeleteCallback callback = nullptr;
            {
                details::ReadLock lock(m_data->callback_mutex);
                const auto found = m_data->callbacks.find(user);
                if (found != m_data->callbacks.end()) {
                    callback = found->second;
                }
            }
            // Pairs with the successful BeginCall on each way out, including a null callback and
            // one that throws; without it, a removal from another thread would go on waiting.
            struct EndCall {
                Wren::Base::details::CObserverList& calls;
                void* user;
                ~EndCall() { calls.EndCall(user); }
            } endCall{m_data->calls, user};
            if (callback != nullptr) {
                callback(text, user);
            }
        }
    }
}

}  // namespace Inventory
