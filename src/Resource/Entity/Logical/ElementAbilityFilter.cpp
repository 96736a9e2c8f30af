#include "Resource/Entity/Logical/ElementAbilityFilter.h"

#include <algorithm>

#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

bool Holds(const std::vector<std::uint32_t>& abilities, std::uint32_t code) {
    return std::find(abilities.begin(), abilities.end(), code) != abilities.end();
}

// One group of a custom expression: "1||2" needs any code, "3&4" all codes.
bool GroupPasses(const std::string& group, const std::vector<std::uint32_t>& abilities) {
    const bool anyOf = group.find("||") != std::string::npos;
    std::vector<std::uint32_t> codes;
    Wren::Base::StringUtil::String2Array(group, anyOf ? '|' : '&', codes);
    return SimpleAbilityFilter(codes, anyOf ? ABILITY_OPERATOR_OR : ABILITY_OPERATOR_AND, abilities);
}

}  // namespace

bool SimpleAbilityFilter(const std::vector<std::uint32_t>& required, std::int32_t logicalOperator,
                         const std::vector<std::uint32_t>& abilities) {
    if (required.empty()) {
        return true;
    }
    const auto held = [&abilities](std::uint32_t code) { return Holds(abilities, code); };
    switch (logicalOperator) {
        case ABILITY_OPERATOR_AND:
            return std::all_of(required.begin(), required.end(), held);
        case ABILITY_OPERATOR_OR:
            return std::any_of(required.begin(), required.end(), held);
        default:
            return true;
    }
}

void DecodeCustomAbilityFilter(std::vector<std::string>& groups, std::int32_t& logicalOperator,
                               const std::string& expression) {
    std::size_t open = expression.find('(');
    while (open != std::string::npos) {
        const std::size_t close = expression.find(')', open);
        if (close == std::string::npos) {
            return;
        }
        groups.push_back(expression.substr(open + 1, close - open - 1));
        open = expression.find('(', close);
        if (open == std::string::npos) {
            return;
        }
        // Only an operator between two groups counts.
        logicalOperator = expression.compare(close + 1, 2, "||") == 0 ? ABILITY_OPERATOR_OR : ABILITY_OPERATOR_AND;
    }
}

bool AbilityFilter(const FilterElementParam& filter, const std::vector<std::uint32_t>& abilities) {
    if (filter.ability_logical_operator != ABILITY_OPERATOR_CUSTOM) {
        return SimpleAbilityFilter(filter.vc_ability, filter.ability_logical_operator, abilities);
    }
    if (filter.custom_ability_set.empty()) {
        return true;
    }
    std::vector<std::string> groups;
    std::int32_t logicalOperator = ABILITY_OPERATOR_AND;
    DecodeCustomAbilityFilter(groups, logicalOperator, filter.custom_ability_set);
    if (groups.empty()) {
        return true;
    }
    const auto passes = [&abilities](const std::string& group) { return GroupPasses(group, abilities); };
    if (logicalOperator == ABILITY_OPERATOR_OR) {
        return std::any_of(groups.begin(), groups.end(), passes);
    }
    return std::all_of(groups.begin(), groups.end(), passes);
}

}  // namespace details
}  // namespace Inventory
