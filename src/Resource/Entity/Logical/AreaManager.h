#pragma once
// CAreaManager: the process-wide store of the area trees of all sites.
//
// It owns the index of every area by id, a directory of the areas by site and
// name (name lookups and per-site totals without a walk), the root areas of
// each site, and four side tables: the top-area lists the server reports, the
// download flags per site, area and type, the placement of custom resources
// (e-maps) in areas, and the area custom-field definitions. It also collects
// the ids of the areas changed since the last area-update message.
//
// The download engine creates, modifies and deletes areas here; areas, sites,
// the element store and other plug-ins look them up from any thread.
//
// Lock order. Each table has its own lock. Where two are held at once they
// are always taken in this order, and nothing else nests:
//
//   1. create lock (CreateArea, its whole run) or move lock (the parent
//      change of ModifyArea, recursive so that a plug-in reacting on this
//      thread may move again); never both.
//   2. pending lock (the set of changed areas; the message is built under it).
//   3. custom-field lock (SetAreaCustomFields applies the definitions to the
//      areas while it holds it).
//   4. directory lock (kept in step with the index: it looks the area up in
//      the index, then reads the area's record, one after the other).
//   5. index lock (area index and top-area lists), then
//   6. roots lock (CreateArea of a root appends it while holding the index).
//   7. an area's children locks (parent before child while a listing
//      descends), record lock, announced lock.
//   8. flags lock and custom-resource lock: leaves; nothing is taken under
//      them (descendants are listed before they are taken).
//
// One nesting runs against this list and is allowed: an area changing its
// element counts holds its record lock while it looks its parent up in the
// index (child before parent, upward). So no code may take an area's record
// lock while it holds the index lock; the index is always released first.
//
// No lock of the manager is held while an area's child operation runs, while
// an area is filtered, or while a site or another plug-in is told anything.
// Observers are never called under a lock: notices are queued for the
// notification loop, and the records CreateArea sends under the create lock
// are queued in creation order and handed over once it is released (an
// observer may create or change areas from its callback; the records of a
// creation it makes then follow those of the creation that called it).

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/AreaCustomField.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaFilterParam.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct AreaManagerData;

class CAreaManager : public Wren::Base::CSingleton<CAreaManager>, private Wren::Base::CNonThreadSafe {
public:
    using AreaRef = Wren::Base::CScopedRefptr<CArea>;

    // ---- The tree --------------------------------------------------------------
    // Creates a root area, or a child through its indexed parent; an id
    // already indexed returns that area unchanged. Null for the id INVALID_ID
    // or a parent not indexed (yet). With `notify` the site or the parent's
    // observers are told and the area joins the next area-update message.
    AreaRef CreateArea(const AreaStruct& record, bool notify);
    // Deletes an area and everything below it; false when it is not indexed.
    bool DeleteArea(ID id);
    // Creates the area when its id is not indexed; else updates it and moves
    // it to its new parent (an area whose new parent is not indexed is
    // dropped). A move below the area itself or one of its descendants is
    // refused: false, nothing changes.
    bool ModifyArea(AreaStruct record);

    AreaRef FindAreaByID(ID id) const;
    // Whether an area of that id is held (what FindAreaByID answers, without
    // the reference). The elements of a download ask it for their area one
    // after the other, mostly for the same area: the area last found is
    // answered without the lock.
    bool HoldsArea(ID id) const;
    // The area of the site with the lowest id whose name equals `name` byte
    // for byte.
    AreaRef FindAreaByName(const std::string& name, ID site) const;
    // Appends every area of the site: each root, then its sub-tree in
    // pre-order. Always true.
    bool GetAllAreas(std::vector<AreaRef>& out, ID site) const;
    // Appends the site's root areas in the order they became roots. Always true.
    bool GetAllNoParentsAreas(std::vector<AreaRef>& out, ID site) const;
    // As above, leaving out the roots the filter finds empty. Always true.
    bool GetAllNoParentsAreas(std::vector<AreaRef>& out, const std::shared_ptr<CFilterAreaParam>& filter,
                              ID site) const;
    // The number of indexed areas of the site.
    std::uint32_t GetAreaTotalNum(ID site) const;

    // Index edits made by the areas themselves (CArea's child operations).
    // False, keeping the indexed area, when the id is taken or the area null.
    bool AddAreaToIndex(const AreaRef& area);
    void RemoveAreaFromIndex(ID id);

    // ---- The area-update message -------------------------------------------------
    // Queues an area for the next message built from the changed set.
    void AddtoAreaSendMsg(ID id);
    // Builds the message from the areas changed since the last one and
    // empties that set. `out` is untouched when nothing is to be told.
    void GetAreaSendMsg(std::string& out, const std::vector<int>& sourceTypes);
    // Builds the message for the given areas; the changed set is untouched.
    void GetAreaSendMsg(std::string& out, const std::vector<int>& sourceTypes, const std::set<ID>& ids) const;

    // ---- Top areas as the server lists them ----------------------------------------
    // Replaces the site's list (every list for INVALID_ID) by the entries, each
    // filed under its own site, and tells the sites concerned. Always true.
    bool SetTopAreaInfo(ID site, const std::vector<TopAreaStruct>& topAreas);
    // Replaces `out` by the site's list; false, `out` untouched, when the site
    // has none.
    bool GetTopAreas(ID site, std::vector<TopAreaStruct>& out) const;
    // Appends the id of every listed top area, sites ascending. Always true.
    bool GetAllTopAreas(std::vector<ID>& out) const;

    // ---- Download flags ------------------------------------------------------------
    // Marks the type downloaded for the area (INVALID_ID: the whole site) and,
    // with `deep`, for every area below it.
    void SetSiteResourceDown(ID site, ID area, comm_method::ResourceType type, bool deep);
    bool GetSiteResourceIsDown(ID site, ID area, comm_method::ResourceType type, bool deep) const;

    // ---- Custom resources placed in areas ----------------------------------------------
    // Applies the placements (add, move, remove) and, when the batch asks for
    // it, sends an area-update message for the areas touched.
    void SetCustomResourceInfoInArea(const std::shared_ptr<CCustomResourceInArea>& placements);
    // The number of custom resources of the type in the area (with `deep`,
    // also below it); for 7001, the number of those areas that hold an e-map.
    std::uint32_t GetCustomResourceCounts(ID area, comm_method::ResourceType type, bool deep) const;

    // ---- Area custom-field definitions --------------------------------------------------
    // Stores, replaces or removes definitions; changed and removed ones are
    // applied to every indexed area.
    void SetAreaCustomFields(const std::vector<AreaCustomField>& fields);
    void GetAreaCustomFields(std::map<ID, std::shared_ptr<CAreaCustomField>>& out) const;

    // Empties every table (at shutdown); the manager stays usable.
    void UnInit();

private:
    friend class Wren::Base::CSingleton<CAreaManager>;
    friend class CArea;                   // keeps the directory in step with renames
    friend class CAreaManagerTestAccess;  // tests reach the private tables

    CAreaManager();
    virtual ~CAreaManager();

    // Brings the directory entry of `id` in line with the indexed area (its
    // current site and name), or drops it when the id is not indexed. Called
    // with no lock of the manager or of an area held.
    void RefreshDirectory(ID id) const;
    // Appends the area to its site's root list.
    void AppendRoot(ID site, const AreaRef& area);
    // Removes the first root of the site with that id.
    void RemoveRoot(ID site, ID id);
    // The site's root list, copied under the roots lock.
    std::vector<AreaRef> CopyRoots(ID site) const;

    const std::shared_ptr<AreaManagerData> m_data;
};

}  // namespace Inventory
