// CFloorElement: a floor's fixed record.

#include "Resource/Entity/Logical/FloorElement.h"

namespace Inventory {

CFloorElement::CFloorElement(const FloorElementStruct& record)
    : Keystone::CEntity(record.id), m_record(std::make_shared<const FloorElementStruct>(record)) {}

CFloorElement::~CFloorElement() = default;

void CFloorElement::GetPermission(std::vector<ID>& out) const {
    out.assign(m_record->permission.begin(), m_record->permission.end());
}

}  // namespace Inventory
