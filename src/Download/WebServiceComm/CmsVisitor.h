#pragma once
// The visitor service: the visitor groups matching a name and one page of
// visitors of a group, both from the central server, and one visitor by id
// from any site (CmsGetPersons::GetVisitorByID, defined here). Visitors come as
// PersonInfor records whose personal texts are deciphered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Person/PersonStruct.h"
#include "Resource/Entity/Person/VisitorStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

class CmsGetPersons;

struct CmsVisitorPaths {
    static constexpr const char* kVisitorGroupsPath = "/OPCAL/Hornbeam/VisitorPlugin/V1/VisitorGroups";
    static constexpr const char* kVisitorsPath = "/OPCAL/Hornbeam/VisitorPlugin/V1/Visitors";
    static constexpr const char* kModule = "visitor.s";
};

struct CmsGetVisitorGroup {
    // The groups matching param.group_name, appended to result.group_list in
    // the answer's order. False when the exchange failed or the server
    // refused (its error in result.error).
    static bool GetCmsCmsGetVisitorGroup(CmsGetVisitorGroup& result, const VisitorGroupParam& param);

    Wren::Base::Error::ErrorCode error;
    std::vector<VisitorGroup> group_list;
};

struct CmsGetVisitor {
    // One page of the visitors of param.group_id into result.visitor_page
    // (whose search_param becomes `param`). False when the exchange failed or
    // the server refused.
    static bool GetCmsCmsGetVisitor(CmsGetVisitor& result, const VisitorParam& param);

    Wren::Base::Error::ErrorCode error;
    SearchVisitorResult visitor_page;
};

namespace details {

// Which of the two visitor answers a visitor entry belongs to: the list of
// a visitor search, or the answer to a query by id (which names the group
// under another key and adds custom fields).
enum class VisitorAnswer { kSearch, kById };

// Reads the visitor whose keys lie under `prefix` into `visitor` (fields not
// in the answer keep their value); personal texts deciphered for `site`.
void ParseVisitorRawData(PersonInfor& visitor, Wirelink::CRapidJsonProto& doc, const std::string& prefix, ID site,
                         VisitorAnswer answer);

// Reads the answer to a visitor by id (CmsGetPersons::GetVisitorByID): the
// envelope into result.error, then, on sub error 0, the total into
// `total_num` and the visitors with their custom fields appended to
// result.persons. True on sub error 0, also when no visitor came back.
bool ParseVisitorResultRawDataPersons(CmsGetPersons& result, int& total_num, const std::string& raw,
                                      unsigned int site_id);

// Reads the bodies of the visitor service's two searches. Both read the
// envelope into the result's error first and return false, reading nothing
// more, on a sub error other than 0.
bool ParseVisitorGroupListRawData(CmsGetVisitorGroup& result, const std::string& raw);
bool ParseVisitorListRawData(CmsGetVisitor& result, const std::string& raw);

}  // namespace details
}  // namespace Inventory
