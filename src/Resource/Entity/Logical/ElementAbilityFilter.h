#pragma once
// The ability part of the element filters: required ability codes with
// operator 1 (all of them), 2 (any of them) or 3 (a custom expression of
// parenthesised groups, such as "(1||2)&&(3&4)").

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/ElementFilter.h"

namespace Inventory {

// The ability operators of FilterElementParam and FilterAreaParam.
enum AbilityLogicalOperator : std::int32_t {
    ABILITY_OPERATOR_AND = 1,
    ABILITY_OPERATOR_OR = 2,
    ABILITY_OPERATOR_CUSTOM = 3,
};

namespace details {

// True when the element's abilities satisfy the required codes: no required
// code passes; AND needs every code, OR at least one; any other operator
// passes.
bool SimpleAbilityFilter(const std::vector<std::uint32_t>& required, std::int32_t logicalOperator,
                         const std::vector<std::uint32_t>& abilities);

// Splits a custom expression into its parenthesised groups (appended to
// `groups`, without the parentheses). The two characters after a group's
// closing parenthesis set `logicalOperator`: exactly "||" gives OR, anything
// else AND; the last such pair decides. An expression without "(" yields no
// group, and a "(" without ")" ends the decoding.
void DecodeCustomAbilityFilter(std::vector<std::string>& groups, std::int32_t& logicalOperator,
                               const std::string& expression);

// The ability test of a filter: the simple test for operators other than 3,
// else the custom expression group by group (a group holding "||" needs any
// of its codes, any other group all of its "&"-separated codes). An empty
// expression, or one without groups, passes.
bool AbilityFilter(const FilterElementParam& filter, const std::vector<std::uint32_t>& abilities);

}  // namespace details
}  // namespace Inventory
