#pragma once
// Visitors: persons registered with the platform's visitor service for a
// limited time, in visitor groups. The criteria and results of the visitor
// searches that the person-group manager runs; visitors themselves travel as
// PersonInfor records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Person/PersonRecordAccessors.h"
#include "Resource/Entity/Person/PersonStruct.h"

namespace Inventory {

// Criteria of the visitor-group search.
struct VisitorGroupParam {
    std::string group_name;  // sent as the name criterion, also when empty
};

class CVisitorGroupParam : public CWrapperRecord<VisitorGroupParam> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(group_name)
};

// Criteria of the visitor search; the page values are sent as they stand.
struct VisitorParam {
    ID group_id = INVALID_ID;
    std::string visitor_name;
    std::int32_t i_page_index = -1;
    std::int32_t i_page_size = -1;
};

class CVisitorParam : public CWrapperRecord<VisitorParam> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(group_id)
    INVENTORY_RECORD_FIELD(visitor_name)
    INVENTORY_RECORD_FIELD(i_page_index)
    INVENTORY_RECORD_FIELD(i_page_size)
};

struct VisitorGroup {
    ID id = INVALID_ID;
    std::string group_name;
};

class CVisitorGroup : public CWrapperRecord<VisitorGroup> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(group_name)
};

// One page of visitors.
struct SearchVisitorResult {
    VisitorParam search_param;
    std::int32_t total_num = 0;  // as the server reported it
    std::vector<PersonInfor> vs_persons;
};

class CSearchVisitorResult : public CWrapperRecord<SearchVisitorResult> {
public:
    using CWrapperRecord::CWrapperRecord;
    INVENTORY_RECORD_WRAPPED_FIELD(CVisitorParam, search_param)
    INVENTORY_RECORD_FIELD(total_num)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CPersonInfor, vs_persons)
};

}  // namespace Inventory
