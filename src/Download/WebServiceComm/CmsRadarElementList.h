#pragma once
// The radar list (element type 1006) of the central server. A radar comes in
// two halves from two services: the element list gives its common parts, its
// arming state and its related cameras; the intrusion-alarm module's radar
// details give its zones and alarm lines.
//
// GetCmsRadarElementList pages the element list, fetches the missing related
// cameras in one by-id camera request (as the door list does), then asks the
// details of every radar not marked deleted in one request and attaches them
// by radar id. Its result is the details request's: a details answer that
// fails (no answer, or an error envelope) fails the whole request, with the
// radars and cameras kept in the list and the cause in error_code, so that a
// radar is never applied without the zones the server would have given it.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/RadarStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

// One radar as the radar list reports it, with its change operation
// ("Method"; 2 marks a deleted radar). A parsed record's guard status is the
// server's arming value, -1 when it sent none.
struct CmsRadar : RadarStruct {
    std::int32_t method = RECORD_METHOD_ADD;
};

class CmsRadarElementList {
public:
    static constexpr unsigned int kDetailsTimeoutMs = 30000;

    // The radars `request` asks for (its element type is replaced by 1006),
    // from the central server, with their missing related cameras and their
    // zones and alarm lines.
    static bool GetCmsRadarElementList(CmsRadarElementList& list, const ElementRequest& request);

    // The zones and alarm lines of the radars already in element_list, in one
    // request; true without sending when every radar is marked deleted.
    static bool GetCmsRadarDetails(CmsRadarElementList& list);

    std::vector<CmsRadar> element_list;
    // The related cameras fetched after the last page; empty when none was
    // missing or the camera request failed.
    std::vector<CameraStruct> camera_list;
    Wren::Base::Error::ErrorCode error_code;
    // "TotalNum" of the last parsed page; 0xFFFFFFFF when it had none.
    std::uint32_t total_num = 0;
};

namespace details {

// One page of the radar list: reads the envelope into list.error_code (false
// when it is not a success) and total_num, appends the page's radars, and
// adds their related cameras that the store lacks to `missing`. An element
// of another type is skipped (and logged) unless it is marked deleted.
bool ParseRawRadarElementData(CmsRadarElementList& list, const std::string& raw, std::set<ID>& missing);

// The radar details answer: reads the envelope into list.error_code (false
// when it is not a success); otherwise replaces the zones and alarm lines of
// every record whose element id an entry names (a later entry for the same
// radar wins) and returns true.
bool ParseRawRadarDetailData(CmsRadarElementList& list, const std::string& raw);

}  // namespace details
}  // namespace Inventory
