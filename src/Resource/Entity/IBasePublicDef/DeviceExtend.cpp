#include "Resource/Entity/IBasePublicDef/DeviceExtend.h"

namespace Inventory {

void CVideoIntercomExtend::GetVal_vs_relation_indoors(RelationIndoorList& out) const {
    details::AppendWrappedCopies(Data().vs_relation_indoors, out);
}

void CVideoIntercomExtend::SetVal_vs_relation_indoors(const RelationIndoorList& indoors) & {
    details::AppendRecordCopies(indoors, Data().vs_relation_indoors);
}

}  // namespace Inventory
