#pragma once
// The record settings of cameras, fetched page by page (600 a page) from the
// central server's video service: of every camera of a site, or of one
// camera. The server is always the central one; a remote site's settings are
// asked for with "IsRSM" in the body.

#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/VideoResource/RecordSetting/RecordSettingStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsRecordSettingList {
public:
    static constexpr const char* kRecordConfigPath = "/OPCAL/Hornbeam/BaseVideo/V0/RecordSetting/RecordConfig";
    static constexpr int kPageSize = 600;
    static constexpr unsigned int kTimeoutMs = 60000;

    // Appends the settings of `query`'s site (and camera) to `out`, page by
    // page. True when the last page fetched kept at least one record; the
    // records of every page fetched stay in `out` whatever the result, and
    // out.error_code holds the last page's answer. A list that ends short of
    // the announced total (a later page empty, or shorter than the page
    // size) is marked incomplete in out.error_code's detail map
    // (WebServicePaging.h). False, with an own error (2, 20, 2001), when the
    // pages never reach the total the server announced (full pages that
    // bring nothing new, more pages than the total can fill, or past the
    // hard page limit).
    static bool GetPlayBackRecordSetting(CmsRecordSettingList& out, const RecordSettingQueryParam& query);

    Wren::Base::Error::ErrorCode error_code;
    std::vector<RecordSettingStruct> record_settings;
};

namespace details {

// Parses one answer page into `out`: the envelope into out.error_code, and
// the records of `site` appended to out.record_settings (the others are
// dropped). `goOn` is set when the page was full and the announced total
// exceeds the records held. True when the page kept at least one record.
bool ParseRecordSettingRawData(CmsRecordSettingList& out, bool& goOn, const std::string& text, ID site);

// The body of page `pageIndex` of `query`.
std::string RecordSettingRequestBody(const RecordSettingQueryParam& query, int pageIndex);

}  // namespace details
}  // namespace Inventory
