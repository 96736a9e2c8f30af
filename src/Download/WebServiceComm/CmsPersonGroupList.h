#pragma once
// The person groups of the platform: the groups under a parent group,
// optionally filtered by name on the server, with or without the deeper
// sub-groups, fetched in one request from the central server.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Person/PersonGroupStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

struct CmsPersonGroupList {
    static constexpr const char* kPersonGroupsPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/PersonGroups";

    // True when the server answered with sub error 0 and the groups were
    // read (appended to result.person_groups). One request whatever
    // "TotalNum" says. `parent_group_id` INVALID_ID asks from the top.
    static bool GetPersonGroupList(CmsPersonGroupList& result, ID parent_group_id, std::string name,
                                   bool depth_traversal);

    Wren::Base::Error::ErrorCode error;
    // "TotalNum" widened with its sign: all bits set when it is missing.
    std::uint64_t total_num = 0;
    std::vector<PersonGroupInfor> person_groups;
};

namespace details {

// Replaces `body` with the request body.
void SearchPersonGroupsParamTOXML(std::string& body, ID parent_group_id, std::string name, bool depth_traversal);

// Reads one answer: the envelope into result.error, then (on sub error 0)
// the total into `total_num` and the groups appended to the result. True on
// sub error 0.
bool ParsePersonGroupListRawData(CmsPersonGroupList& result, std::uint64_t& total_num, const std::string& raw);

// Reads one group whose keys lie under `prefix`; false only for a null
// document.
bool ParsePersonGroupRawData(PersonGroupInfor& group, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc,
                             const std::string& prefix);

}  // namespace details
}  // namespace Inventory
