#pragma once
// Accessor pairs of the person wrappers beyond those of WrapperRecord.h: the
// list fields that the other plug-ins read into containers of their own.
//
//   INVENTORY_RECORD_ID_LIST_FIELD(field)
//       bool GetVal_field(std::vector<unsigned int>& out) const   out = field
//       void SetVal_field(const std::vector<unsigned int>&) &     field = value
//   INVENTORY_RECORD_WRAPPED_LIST_FIELD(Wrapper, field)
//       bool GetVal_field(std::vector<std::shared_ptr<Wrapper>>& out) const
//           empties out, then one new wrapper around a copy of each record
//       void SetVal_field(const std::vector<std::shared_ptr<Wrapper>>&) &
//           empties the field, then a copy of each wrapper's record, in order
//
// Getters hand out copies: a changed element wrapper changes the owner only
// once the changed list is written back with the setter.

#include <memory>
#include <type_traits>
#include <vector>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

#define INVENTORY_RECORD_ID_LIST_FIELD(field)                                               \
    bool GetVal_##field(std::vector<unsigned int>& out) const {                             \
        out.assign(this->Data().field.begin(), this->Data().field.end());                  \
        return true;                                                                        \
    }                                                                                       \
    void SetVal_##field(const std::vector<unsigned int>& value) & {                         \
        this->Data().field.assign(value.begin(), value.end());                             \
    }

#define INVENTORY_RECORD_WRAPPED_LIST_FIELD(Wrapper, field)                                         \
    static_assert(std::is_same<Wrapper::RecordType,                                                 \
                               decltype(RecordType::field)::value_type>::value,                     \
                  #Wrapper " does not wrap the elements of " #field);                               \
    bool GetVal_##field(std::vector<std::shared_ptr<Wrapper>>& out) const {                         \
        out.clear();                                                                                \
        ::Inventory::details::AppendWrappedCopies(this->Data().field, out);                         \
        return true;                                                                                \
    }                                                                                               \
    void SetVal_##field(const std::vector<std::shared_ptr<Wrapper>>& wrappers) & {                  \
        this->Data().field.clear();                                                                 \
        ::Inventory::details::AppendRecordCopies(wrappers, this->Data().field);                     \
    }
