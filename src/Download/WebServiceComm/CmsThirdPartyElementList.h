#pragma once
// The elements of external platforms (element type 15000) that the
// integration module serves, with the operations a user can run on them.
//
// GetCmsThirdPartyElementList sends the third-party element request to the
// central server and pages on while pages come back full and fewer records
// are held than "TotalNum" says. A negative or missing total counts as "not
// known": paging then goes on while pages are full. Paging stops with false
// and an own error (Download/DownloadErrors.h: kIncompleteAnswer) when a
// full page brings no record not already held or the pages run past a hard
// bound, so that a server that ignores the page index cannot keep the
// download thread paging for ever.
//
// An error envelope is a failure: false with the envelope in error_code, the
// records of earlier pages kept. An empty answer ends the request with true
// and what it holds (the integration module answers nothing when it has
// nothing to say); after a page that asked for more, the list is then marked
// incomplete in error_code's detail map, as is a page shorter than the page
// size while the total says more are to come (see WebServicePaging.h). An
// empty first answer is marked unproven: no elements, but the site's
// elements are not recorded as downloaded from it.

#include <cstdint>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/Logical/ThirdPartyElementStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

// One external-platform element as the list reports it, with its change
// operation ("Method"; 2 marks a deleted element).
struct CmsThirdPartyElement : ThirdPartyElementStruct {
    std::int32_t method = RECORD_METHOD_ADD;
};

class CmsThirdPartyElementList {
public:
    // Records asked for per page when the caller lets the request page.
    static constexpr int kPageSize = 300;
    // Pages a request asks for at most, whatever the total says.
    static constexpr int kMaxPages = details::MaxPagesFor(kPageSize);

    // The elements `request` asks for (its element type is replaced by
    // 15000), from the central server.
    static bool GetCmsThirdPartyElementList(CmsThirdPartyElementList& list, const ElementRequest& request);

    std::vector<CmsThirdPartyElement> element_list;
    Wren::Base::Error::ErrorCode error_code;
    // Kept for the callers that read it; the request keeps each page's total
    // to itself.
    std::uint32_t total_num = 0;
};

namespace details {

// One page: reads the envelope into list.error_code (false when it is not a
// success); otherwise sets `total` from "TotalNum" (-1 when missing),
// appends the page's elements and returns true. Every element belongs to the
// central site and has no encoding device.
bool ParseThirdPartySearchResultRawData(CmsThirdPartyElementList& list, int& total, const std::string& raw);

}  // namespace details
}  // namespace Inventory
