#pragma once
// Person groups as the person-group manager hands them out: one group, the
// criteria and results of a group search and of a person search in groups,
// and the manager's notice with the interface through which the other
// plug-ins receive it.
//
// Each plain record has an exported wrapper named with a C in front
// (WrapperRecord.h); results handed out by the manager are wrappers around
// copies, so a later search never changes what a caller holds.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Person/PersonRecordAccessors.h"
#include "Resource/Entity/Person/PersonStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

namespace PersonnelPoolStatus {
// The server's group type code, carried unchanged (-1 when the answer lacks
// it).
enum GroupType : std::int32_t {};
}  // namespace PersonnelPoolStatus

struct PersonGroupInfor {
    ID id = INVALID_ID;
    std::string name;
    std::string description;
    PersonnelPoolStatus::GroupType enum_group_type = PersonnelPoolStatus::GroupType(0);
    ID parent_id = INVALID_ID;
    bool has_permission = true;
    bool has_sub_group = false;
};

class CPersonGroupInfor : public CWrapperRecord<PersonGroupInfor> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(description)
    INVENTORY_RECORD_FIELD(enum_group_type)
    INVENTORY_RECORD_FIELD(parent_id)
    INVENTORY_RECORD_FIELD(has_permission)
    INVENTORY_RECORD_FIELD(has_sub_group)
};

struct SearchPersonGroupTypes {
    enum SearchGroupType : std::int32_t {
        SEARCH_GROUP_BY_NAME = 0,    // every group whose name holds filter_name
        SEARCH_GROUP_BY_PARENT = 1,  // the sub-groups of parent_group_id
    };
};

struct SearchPersonGroupParam : SearchPersonGroupTypes {
    SearchGroupType search_type = SEARCH_GROUP_BY_NAME;
    std::string filter_name;
    ID parent_group_id = INVALID_ID;
    std::int32_t page_index = 0;
    std::int32_t page_size = 0;  // the result's total_pages is derived from it
    bool b_depth_traversal = false;
};

class CSearchPersonGroupParam : public CWrapperRecord<SearchPersonGroupParam>, public SearchPersonGroupTypes {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(search_type)
    INVENTORY_RECORD_FIELD(filter_name)
    INVENTORY_RECORD_FIELD(parent_group_id)
    INVENTORY_RECORD_FIELD(page_index)
    INVENTORY_RECORD_FIELD(page_size)
    INVENTORY_RECORD_FIELD(b_depth_traversal)
};

struct SearchGroupResult {
    SearchPersonGroupParam search_param;
    std::uint64_t total_num = 0;
    std::uint64_t total_pages = 0;
    std::vector<PersonGroupInfor> vs_person_groups_;
};

class CSearchGroupResult : public CWrapperRecord<SearchGroupResult> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_WRAPPED_FIELD(CSearchPersonGroupParam, search_param)
    INVENTORY_RECORD_FIELD(total_num)
    INVENTORY_RECORD_FIELD(total_pages)

    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CPersonGroupInfor, vs_person_groups_)
};

struct SearchPersonTypes {
    // Which name criteria filter_name goes to.
    enum SearchPersonType : std::int32_t {
        SEARCH_PERSON_BY_NAME = 0,
        SEARCH_PERSON_WITHOUT_NAME = 1,
        SEARCH_PERSON_BY_FULL_NAME = 2,
        SEARCH_PERSON_BY_INDOOR = 3,  // the indoor name and the indoor location
    };
};

struct SearchPersonParam : SearchPersonTypes {
    SearchPersonType search_type = SEARCH_PERSON_BY_NAME;
    std::int32_t page_index = 0;
    std::int32_t page_size = 0;
    std::string filter_name;
    std::vector<unsigned int> vs_group_ids;
    bool b_depth_traversal = false;
    std::vector<CustomFieldInfor> custom_field_infos;
    std::string addtiondal_info_field = "4,6,10,11,74";
    bool b_logical_operator = false;
};

class CSearchPersonParam : public CWrapperRecord<SearchPersonParam>, public SearchPersonTypes {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(search_type)
    INVENTORY_RECORD_FIELD(page_index)
    INVENTORY_RECORD_FIELD(page_size)
    INVENTORY_RECORD_FIELD(filter_name)
    INVENTORY_RECORD_ID_LIST_FIELD(vs_group_ids)
    INVENTORY_RECORD_FIELD(b_depth_traversal)
    INVENTORY_RECORD_FIELD(addtiondal_info_field)
    INVENTORY_RECORD_FIELD(b_logical_operator)

    // Both append, without emptying first: plug-ins gather the criteria
    // field by field.
    bool GetVal_custom_field_infos(std::vector<std::shared_ptr<CCustomFieldInfor>>& out) const {
        details::AppendWrappedCopies(Data().custom_field_infos, out);
        return true;
    }
    void SetVal_custom_field_infos(const std::vector<std::shared_ptr<CCustomFieldInfor>>& fields) & {
        details::AppendRecordCopies(fields, Data().custom_field_infos);
    }
};

struct SearchPersonResult {
    SearchPersonParam search_param;
    std::int32_t total_num = 0;
    std::int32_t total_pages = 0;
    std::vector<PersonInfor> vs_persons_;
};

class CSearchPersonResult : public CWrapperRecord<SearchPersonResult> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_WRAPPED_FIELD(CSearchPersonParam, search_param)
    INVENTORY_RECORD_FIELD(total_num)
    INVENTORY_RECORD_FIELD(total_pages)
    INVENTORY_RECORD_WRAPPED_LIST_FIELD(CPersonInfor, vs_persons_)
};

struct PersonGroupManagerObserverStates {
    enum State : std::int32_t {
        PERSON_GROUP_MANAGER_NONE = 0,
        GROUP_SEARCH_FINISHED = 1,
        GROUP_SEARCH_FAILED = 2,
        PERSON_SEARCH_FINISHED = 3,
        PERSON_SEARCH_FAILED = 4,
        GROUP_AND_PERSON_SEARCH_FINISHED = 6,
        GROUP_AND_PERSON_SEARCH_FAILED = 7,
        VISITOR_GROUP_SEARCH_FINISHED = 8,
        VISITOR_GROUP_SEARCH_FAILED = 9,
        VISITOR_SEARCH_FINISHED = 10,
        VISITOR_SEARCH_FAILED = 11,
    };
};

struct PersonGroupManagerObserverParam : PersonGroupManagerObserverStates {
    Wren::Base::Error::ErrorCode error_code_;
    State enum_state_ = PERSON_GROUP_MANAGER_NONE;
    ID group_id_ = INVALID_ID;

    PersonGroupManagerObserverParam() = default;
    PersonGroupManagerObserverParam(State state, ID groupId, Wren::Base::Error::ErrorCode error)
        : error_code_(std::move(error)), enum_state_(state), group_id_(groupId) {}
};

class CPersonGroupManagerObserverParam : public CWrapperRecord<PersonGroupManagerObserverParam>,
                                         public PersonGroupManagerObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(error_code_)
    INVENTORY_RECORD_FIELD(enum_state_)
    INVENTORY_RECORD_FIELD(group_id_)
};

// Implemented by the other plug-ins; called on the notification loop, one
// notice per finished search, in the order the searches were started.
class CPersonGroupManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CPersonGroupManagerObserverParam>;
    virtual void UpdatePersonGroupManagerState(const Param& param) = 0;

protected:
    ~CPersonGroupManagerObserver() = default;
};

}  // namespace Inventory
