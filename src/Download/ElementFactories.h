#pragma once
// The element factories: each applies one downloaded element list to the
// element store. One class per kind, each with one static function and no
// state; every function returns true.
//
// A record's "Method" says what to do with it: 0 creates the element (its
// area announces it when `announce` is set), 1 modifies it, 2 deletes it;
// other values leave the record ignored. The store turns a creation of a
// held id into a modification and a modification of an unknown id into an
// announced creation, so that neither is lost. Deletions are collected and
// made in one batch after all records.
//
// The areas a list touched (a held element's current area and the area a
// record names) make the area-update message for the kind's source type.
// It is written into `areaMessage`, which stays as it was when none of the
// areas is known, and sent when `sendAreaMessage` is set; the download
// objects pass false and send it themselves after marking what they
// downloaded.
//
// The door, radar, elevator and other-element lists bring the cameras their
// records point to (`camera_list`). Those go through the camera factory,
// never announced, which writes and sends its own message for the cameras;
// the caller's text is not touched by it.
//
// The alarm-input, elevator and other-element factories are declared with
// their lists (they share the record loop of ElementListFamily.h); this
// header gathers the whole family.
//
// Threads: a factory runs on its caller's thread (a download worker) and
// takes no lock of its own; the store and the area manager lock their
// indexes. `areaMessage` belongs to the caller for the call.

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAlarmInputElementList.h"
#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Download/WebServiceComm/CmsOtherElementList.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Download/WebServiceComm/CmsThirdPartyElementList.h"
#include "Resource/Entity/Logical/CameraStruct.h"

namespace Inventory {

// Cameras; source type 1001. The camera request applies every complete page
// itself, so a download's list holds at most the records of a short last
// page: those are what this applies.
class CCameraElementFactory {
public:
    static bool CreateCameraElementsFromRawData(const CmsCameraElementList* list, bool announce,
                                                std::string& areaMessage, bool sendAreaMessage);
};

// Doors, with their related cameras; source type 1002.
class CDoorElementFactory {
public:
    static bool CreateDoorElementsFromRawData(const CmsDoorElementList* list, bool announce, std::string& areaMessage,
                                              bool sendAreaMessage);
};

// Radars, with their related cameras; source type 1006.
class CRadarElementFactory {
public:
    static bool CreateRadarElementsFromRawData(const CmsRadarElementList* list, bool announce, std::string& areaMessage,
                                               bool sendAreaMessage);
};

// Elements of external platforms; source type 15000.
class CThirdPartyElementFactory {
public:
    static bool CreateThirdPartyElementFromRawData(const CmsThirdPartyElementList* list, bool announce,
                                                   std::string& areaMessage, bool sendAreaMessage);
};

namespace details {

// The cameras that came with a list of another kind: through the camera
// factory, not announced, with a text of their own that the factory sends.
void CreateRelatedCameras(const std::vector<CameraStruct>& cameras);

}  // namespace details
}  // namespace Inventory
