#pragma once
// The definitions of the custom person fields, with their preset values,
// from the central server's person-credential service, page by page.

#include <string>
#include <vector>

#include "Resource/Entity/Person/PersonStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsGetCustomFieldList {
public:
    static constexpr const char* kCustomFieldsPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/CustomFields";
    static constexpr int kPageSize = 20;
    // A bound on the pages asked for, against a server that never sends a
    // short page.
    static constexpr int kMaxPages = 50;

    // Every definition, in the order of the answers: pages of 20 are asked
    // for while the last page was full. True when every page was answered
    // with sub error 0 and the list ended with a short page; a failed page
    // fails the request, and the definitions of earlier pages stay in
    // custom_field_list. A full page that brings no definition not held yet
    // (the server ignores the page index), or a full page kMaxPages, fails
    // with the own error (2, 20, 2001): the list would be cut short.
    static bool GetCmsGetCustomFieldList(CmsGetCustomFieldList& result);

    Wren::Base::Error::ErrorCode error;
    std::vector<CustomFieldInfor> custom_field_list;
};

namespace details {

// The body asking for page `pageIndex` (from 1).
std::string CustomFieldListRequestBody(int pageIndex);

// Reads one answer: the envelope into result.error, then the definitions,
// appended to result.custom_field_list. True when the sub error is 0.
bool ParseCustomFieldListRawData(CmsGetCustomFieldList& result, const std::string& raw);

}  // namespace details
}  // namespace Inventory
