#pragma once
// CArea: one node of the area tree of a site.
//
// An area holds its own record (AreaStruct), its child areas and the list of
// its observers. Its elements are not stored here: the element store keeps
// each element's host area id and answers the area's questions. Areas of the
// tree are made by CAreaManager and by their parent (CreateChildArea); the
// download engine and the searches also build stand-alone areas, which belong
// to no tree and no index.
//
// Every change is told twice: a notice queued for the area's observers (they
// run later, on the notification loop) and a resource-update record handed
// at once, on the calling thread, to the plug-ins registered with
// CResourceUpdateManager for the area. Both leave after the area has
// released its locks, so an observer may call back into the area or the
// area manager.
//
// Locks (see AreaData.h): the record lock guards the AreaStruct, the children
// lock the child list, the announced lock the announced elements. No
// operation holds two of them at once or calls out while it holds one; a
// deep listing holds each children lock shared while it descends (parent
// before child). Upward walks (paths, ancestry tests) go through the area
// manager's index, one area at a time, and stop at the first area they meet
// twice, so a damaged tree cannot make them endless.
//
// Memory: areas come from the class-wide pool memory_pool_; an area leaves
// the tree at once but is released late, by a destroy task on the
// notification loop, so observers told of the removal can still read it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/AreaCustomField.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AreaFilterParam.h"
#include "Resource/Entity/Logical/AreaObserver.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/MemoryPool.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

struct AreaData;
class CAlarmInputElement;
class CCameraElement;
class CDoorElement;
class CElevatorElement;
class CEmapElement;
class COtherElement;
class CRadarElement;
class CThirdPartyElement;

// Orders cameras by name, ascending byte by byte (upper case before lower
// case, a name before the longer names it begins); null cameras come first.
// Meant for a stable sort, so cameras of equal names keep their order.
struct CCameraElementDescendingSort {
    bool operator()(const Wren::Base::CScopedRefptr<CCameraElement>& a,
                    const Wren::Base::CScopedRefptr<CCameraElement>& b) const;
};

class CArea : public Keystone::CEntity,
              public Wren::Base::CObserverableWrap<CArea, CAreaObserver>,
              private Wren::Base::CNonThreadSafe {
    WREN_BASE_POOLED_ALLOCATION(CArea);

public:
    using Ref = Wren::Base::CScopedRefptr<CArea>;

    // An area known by its id only: every other field at its default.
    explicit CArea(ID id);
    // An area built from a downloaded record; the entity id is the record's id.
    explicit CArea(const AreaStruct& record);
    ~CArea() override;

    // ---- The record (copies, read under the record lock) ------------------
    ID GetWorkStationID() const;
    ID GetParentID() const;
    AreaType GetType() const;
    std::string GetName() const;
    std::string GetGuid() const;
    AreaStruct ToStruct() const;
    // Replaces `out` by the custom-field list; the fields are shared.
    void GetCustomField(std::vector<std::shared_ptr<CAreaCustomField>>& out) const;

    // Renames the area: false, with last error (20, 2), once the area has left
    // the model; true and nothing sent when the name is unchanged.
    bool SetName(const std::string& name);
    // Replaces the whole record (the entity id stays): the name change is
    // told first, then the replaced record. A change of parent is the area
    // manager's business (ModifyArea), which moves the area around this call.
    void ModofyAreaInfo(AreaStruct record);
    // As ModofyAreaInfo, for a record that names the area's current parent:
    // the record is replaced only while the parent is still that one (a
    // concurrent move may have replaced it since the caller looked); false,
    // with only the name change applied, when it is not.
    bool ModifyInfoKeepingParent(const AreaStruct& record);
    // Applies a changed custom-field definition to the first field with its
    // id: method 2 removes it, method 1 renames it; other methods do nothing.
    void SetCustomField(AreaCustomField& field);

    // ---- E-maps ---------------------------------------------------------------
    // Whether an e-map is related to this area (the area itself, not its
    // sub-areas).
    bool ISRelateMap() const;
    // Tells the registered plug-ins that an e-map was related to the area
    // (true) or unrelated from it; stores nothing, notifies no observer.
    void SetRelateEmap(bool related);

    // ---- Notices asked for by others -------------------------------------------
    // The result of an incremental download of this area: a sub error other
    // than 0 is a failure.
    void SendResourceDownloadMessage(const Wren::Base::Error::ErrorCode& error, bool deep);
    void SendCameraElementAbilityChanged(const ID& camera);

    // Runs on the notification loop: calls every observer's UpdateAreaState.
    void NotifyObserversEIT(const CAreaObserver::Param& param);

    // ---- Child areas ---------------------------------------------------------
    // Makes a child from a record naming this area as parent, appends it and
    // enters it into the manager's index; null for a record of another
    // parent. With `notify` the child's arrival is told.
    Ref CreateChildArea(const AreaStruct& record, bool notify);
    // Removes a child of this area with its whole sub-tree; false when it is
    // not a child of this area.
    bool DeleteChildArea(Ref& child);
    // The part of a deletion done once the child has left the list: its
    // sub-tree goes, its release is scheduled, the removal is told. Takes no
    // lock of this area.
    void DeleteChildAreaNTS(const Ref& child);
    // Attaches (true) or detaches (false) an existing area that names this
    // area as its parent. An attach that would put the area below itself is
    // refused with an error log.
    void ModifyChildAreaParent(Ref& child, bool attach);
    // Removes every area below this one from the tree and the index; the area
    // itself stays as it is.
    void ClearResource();

    // Appends the children (with `deep`, the whole sub-tree in pre-order).
    bool GetAllChildAreas(std::vector<Ref>& out, bool deep) const;
    // As above, but only direct children that the filter does not find empty
    // enter the list; below such a child every descendant is listed.
    bool GetAllChildAreas(std::vector<Ref>& out, bool deep, const std::shared_ptr<CFilterAreaParam>& filter) const;
    std::uint32_t GetChildAreaCount() const;

    // ---- Elements (held by the element store, which knows each one's area) ------
    // Each list appends the elements of one kind whose host is this area, in
    // the order they entered it, and with `deep` those of the whole sub-tree
    // in pre-order. An element of another class than the list's is logged and
    // left out. All return true.
    template <typename Kind>
    using ElementList = std::vector<Wren::Base::CScopedRefptr<Kind>>;

    bool GetCamerasOfCurrentArea(ElementList<CCameraElement>& out, bool deep) const;
    bool GetDoorStructOfCurrentArea(ElementList<CDoorElement>& out, bool deep) const;
    bool GetAllAlarmInputElements(ElementList<CAlarmInputElement>& out, bool deep) const;
    bool GetAllElevatorElements(ElementList<CElevatorElement>& out, bool deep) const;
    bool GetAllRadarElements(ElementList<CRadarElement>& out, bool deep) const;
    bool GetAllThirdPartyElements(ElementList<CThirdPartyElement>& out, bool deep) const;
    bool GetAllOtherElementsByType(ElementList<COtherElement>& out, comm_method::ResourceType type, bool deep) const;
    // The alarm inputs whose device type is one of `deviceTypes` (every one
    // when it is empty).
    void GetAlarmInputElementsByDeviceType(ElementList<CAlarmInputElement>& out,
                                           const std::vector<comm_method::ResourceType>& deviceTypes,
                                           bool deep) const;
    // Appends the area's own cameras, then sorts the whole of `out` stably
    // with CCameraElementDescendingSort; false (nothing sorted) when `out`
    // is still empty.
    bool GetSortedCamerasOfCurrentArea(ElementList<CCameraElement>& out) const;
    // The e-maps placed under this area (with `deep`, under its sub-areas too).
    bool GetAllEmapElements(ElementList<CEmapElement>& out, bool deep) const;

    // The number of cameras, doors and alarm inputs of this area itself.
    std::uint32_t GetCameraTotalNum() const;
    std::uint32_t GetDoorTotalNum() const;
    std::uint32_t GetAlarmInputTotalNum() const;

    // Marks an element as announced by this area (`add`) or no longer.
    // Adding: true when it was not announced yet. Removing: true when the
    // area has announced elements of the type at all.
    bool SetSendElementMsg(comm_method::ResourceType type, ID id, bool add);
    // Tells that an element entered this area, once until it leaves again.
    void SendAddElementMsg(ID id, comm_method::ResourceType type);
    // Tells that an element left this area, announced or not.
    void SendDeleteElementMsg(ID id, comm_method::ResourceType type);

    // ---- Paths (through the area manager's index) ------------------------------
    // Inserts the ancestors in front of `out`, from the top of the site down
    // to the parent; a top area inserts nothing.
    void GetParentAreaPath(std::vector<Ref>& out) const;
    // Inserts (id, name) of the ancestors and of this area in front of `out`,
    // from the top of the site down to this area.
    void GetAreaPath(std::vector<std::pair<ID, std::string>>& out) const;
    // True when `area` is this area or one of its ancestors.
    // As above, each entry with a new brief of the area's name and type.
    void GetAreaPath(AreaLinkList& out) const;
    bool IsWithinSubTreeOf(ID area) const;

    // ---- Element counts --------------------------------------------------------
    // The live count of the elements of the filter's types in this area and
    // its sub-areas: (-1, -1) while a type is not downloaded; a null filter
    // leaves `out` as it was.
    void GetElementCount(const std::shared_ptr<CFilterAreaParam>& filter, std::shared_ptr<CElementCount>& out) const;
    // True when the area holds nothing of the filter's types; a null filter
    // or one without types finds no area empty.
    bool FilterEmptyArea(const std::shared_ptr<CFilterAreaParam>& filter) const;

    // The stored count of one type (as the server reported it and element
    // changes kept it); a type without one is counted from the placements of
    // the area's sub-tree.
    void GetElementCount(comm_method::ResourceType type, std::shared_ptr<CElementCount>& out) const;
    // The stored counts of the types, summed; (-1, -1) while the area has no
    // stored counts at all.
    void GetElementCounts(const std::vector<comm_method::ResourceType>& types,
                          std::shared_ptr<CElementCount>& out) const;
    // Replaces the stored counts, or (`incremental`) adds the changes to this
    // area's and every ancestor's, never leaving a count below 0 or more
    // online than total. Each changed area tells it, the top area first.
    void SetElementCount(const std::map<comm_method::ResourceType, ElementCount>& counts, bool incremental);

private:
    // Queues a notice of this area for the observers.
    void PostNotice(const AreaObserverParam& notice);
    // Hands a resource-update record about this area (type 1010) to the
    // registered plug-ins, on this thread. `child` is the second text.
    void SendResourceRecord(std::int32_t change, const std::string& name, const std::string& child,
                            std::int32_t childType, const std::string& otherInfo) const;
    // The notice and record of a child area that arrived or left.
    void TellChildAdded(ID child);
    void TellChildRemoved(ID child);
    // The notice and record of a replaced record (or changed counts).
    void TellInfoChanged();
    // The notice and record of an element that entered (`added`) or left.
    void TellElement(ID id, comm_method::ResourceType type, bool added);

    // Appends this area's elements of `type` that are of class Kind and that
    // `keep` accepts, then with `deep` those of every area below in
    // pre-order, holding each area's children lock shared while it descends.
    template <typename Kind, typename Keep>
    void ListElements(ElementList<Kind>& out, comm_method::ResourceType type, bool deep, const Keep& keep) const;
    // The incremental part of SetElementCount, for this area and then (first)
    // its ancestors; appends each area it reaches to `reached`, this one
    // first, and reaches no area twice.
    void AddToElementCounts(const std::map<comm_method::ResourceType, ElementCount>& changes,
                            std::vector<Ref>& reached);

    const std::shared_ptr<AreaData> m_data;
};

}  // namespace Inventory
