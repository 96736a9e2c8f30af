// CArea: the element lists of an area and its sub-tree, and the numbers of
// its own elements. The element store knows each element's host area; the
// area only asks it, once per area and type, and keeps nothing.

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaData.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/EmapElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

using ElementRef = Wren::Base::CScopedRefptr<CElement>;

// The elements of the type whose host is the area, in the order they
// entered it.
std::vector<ElementRef> ElementsHostedBy(ID area, comm_method::ResourceType type) {
    std::vector<ElementRef> hosted;
    CElementManagerInner::Instance().GetElementsByAreaID(area, type, hosted);
    return hosted;
}

// Appends the area's elements of `type` that are of class Kind and that
// `keep` accepts; an element of another class is logged and left out.
template <typename Kind, typename Keep>
void AppendHosted(const CArea& area, comm_method::ResourceType type, const Keep& keep,
                  CArea::ElementList<Kind>& out) {
    for (const ElementRef& element : ElementsHostedBy(area.GetID(), type)) {
        if (!element || !keep(*element)) {
            continue;
        }
        Kind* const kind = dynamic_cast<Kind*>(element.get());
        if (kind == nullptr) {
            INVENTORY_LOG_ERROR("element type switch false, ID:%d, name:%s, type:%d",
                                static_cast<int>(element->GetID()), element->GetName().c_str(),
                                static_cast<int>(element->GetElementType()));
            continue;
        }
        out.emplace_back(kind);
    }
}

const auto kEveryElement = [](const CElement&) { return true; };

}  // namespace
}  // namespace details

template <typename Kind, typename Keep>
void CArea::ListElements(ElementList<Kind>& out, comm_method::ResourceType type, bool deep,
                         const Keep& keep) const {
    details::AppendHosted(*this, type, keep, out);
    if (!deep) {
        return;
    }
    std::shared_lock<std::shared_mutex> lock(m_data->children_mutex);
    for (const Ref& child : m_data->children) {
        child->ListElements(out, type, true, keep);
    }
}

bool CArea::GetCamerasOfCurrentArea(ElementList<CCameraElement>& out, bool deep) const {
    ListElements(out, comm_method::RESOURCE_CAMERA, deep, details::kEveryElement);
    return true;
}

bool CArea::GetDoorStructOfCurrentArea(ElementList<CDoorElement>& out, bool deep) const {
    ListElements(out, comm_method::RESOURCE_DOOR, deep, details::kEveryElement);
    return true;
}

bool CArea::GetAllAlarmInputElements(ElementList<CAlarmInputElement>& out, bool deep) const {
    ListElements(out, comm_method::RESOURCE_ALARM_INPUT, deep, details::kEveryElement);
    return true;
}

bool CArea::GetAllElevatorElements(ElementList<CElevatorElement>& out, bool deep) const {
    ListElements(out, comm_method::RESOURCE_ELEVATOR, deep, details::kEveryElement);
    return true;
}

bool CArea::GetAllRadarElements(ElementList<CRadarElement>& out, bool deep) const {
    ListElements(out, comm_method::RESOURCE_RADAR, deep, details::kEveryElement);
    return true;
}

bool CArea::GetAllThirdPartyElements(ElementList<CThirdPartyElement>& out, bool deep) const {
    ListElements(out, comm_method::RESOURCE_THIRD_PARTY_ELEMENT, deep, details::kEveryElement);
    return true;
}

bool CArea::GetAllOtherElementsByType(ElementList<COtherElement>& out, comm_method::ResourceType type,
                                      bool deep) const {
    ListElements(out, type, deep, details::kEveryElement);
    return true;
}

void CArea::GetAlarmInputElementsByDeviceType(ElementList<CAlarmInputElement>& out,
                                              const std::vector<comm_method::ResourceType>& deviceTypes,
                                              bool deep) const {
    const auto ofDeviceType = [&deviceTypes](const CElement& element) {
        return deviceTypes.empty() ||
               std::find(deviceTypes.begin(), deviceTypes.end(), element.GetDeviceType()) != deviceTypes.end();
    };
    ListElements(out, comm_method::RESOURCE_ALARM_INPUT, deep, ofDeviceType);
}

bool CArea::GetSortedCamerasOfCurrentArea(ElementList<CCameraElement>& out) const {
    GetCamerasOfCurrentArea(out, false);
    if (out.empty()) {
        return false;
    }
    std::stable_sort(out.begin(), out.end(), CCameraElementDescendingSort());
    return true;
}

bool CArea::GetAllEmapElements(ElementList<CEmapElement>& out, bool deep) const {
    return CElementManagerInner::Instance().GetEmapElementsByAreaIDs(out, GetID(), deep);
}

std::uint32_t CArea::GetCameraTotalNum() const {
    return static_cast<std::uint32_t>(details::ElementsHostedBy(GetID(), comm_method::RESOURCE_CAMERA).size());
}

std::uint32_t CArea::GetDoorTotalNum() const {
    return static_cast<std::uint32_t>(details::ElementsHostedBy(GetID(), comm_method::RESOURCE_DOOR).size());
}

std::uint32_t CArea::GetAlarmInputTotalNum() const {
    return static_cast<std::uint32_t>(details::ElementsHostedBy(GetID(), comm_method::RESOURCE_ALARM_INPUT).size());
}

}  // namespace Inventory
