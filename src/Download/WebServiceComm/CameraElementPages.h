#pragma once
// The camera pages: one page read and taken into the camera list, at once
// (ReadCameraPage, TakeCameraPage) or in the paging loop's steps
// (CCameraElementPages, ElementListRequest.h).
//
// What the loop needs of a camera page to ask for the next one is its
// envelope, "TotalNum" and the records it adds: one for each (site, camera
// key) among the elements the type check keeps, deletions one for each
// element id, each with its site and element id. That much is counted with
// the answer, on the thread that fetched it (the JSON and five members an
// element; nothing but the page is touched, no line is written), and a page
// fetched on a thread of its own (every page after the first) is then read
// in full on a thread of its own too, its lines held (WrenBase/LogHold.h).
// Taking the page hands the loop the count, so that the next request goes
// out at once; completing it, while that request is in flight and before
// the page is applied, waits for the full read, writes its lines and puts
// its records into the list as TakeCameraPage does, then hands the business
// library the time zones of their devices. The first page is read in full
// when it is completed.
//
// A page with cameras that support face or human attributes asks for them
// before the next page is asked for, and after its elements' lines: its take
// waits for the full read, asks, and puts the records in with their
// attributes. Any other page is taken quietly (no line, no request), which
// lets the loop take it before the page before it is applied, when the
// kind's apply asks nothing of a server either (ElementListKind::quiet_take).
//
//   details::CCameraElementPages pages;
//   details::ElementListKind<CmsCameraElementList> kind;
//   ...
//   pages.Into(kind);
//   details::RunElementListRequest(list, request, kind);
//
// An exception of the full read reaches the caller once the lines written
// before it are, and none of that page's records reach the list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/SpentPageVector.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

// Where a page files one of the records it keeps: by (site, camera key), a
// deletion by (element id, element id). `record` is its place among the
// kept records, in answer order.
struct CameraPlacementStruct {
    ID first;
    ID second;
    std::size_t record;

    bool operator<(const CameraPlacementStruct& other) const;
};

// The placement of a record (`record` among the kept ones).
CameraPlacementStruct PlaceCameraRecord(ID site, ID key, ID elementId, std::int32_t method, std::size_t record);

// Orders the placements and keeps, of equal keys, the latest record.
void SettleCameraPlacements(std::vector<CameraPlacementStruct>& placed);

// Makes a spent record of an earlier page what a new record is, keeping
// the storage of its texts and lists; its stream key is wiped as a record's
// end wipes it.
void RenewCameraRecord(CameraStruct& record);

// One page's records, read in answer order, and their placements.
struct CameraPageRecordsStruct {
    // While the page is read, the records past those added so far are
    // spent ones of an earlier page (ReuseRecords), renewed as they are
    // added; EndRecords drops those left over.
    std::vector<CameraStruct> records;
    std::vector<CameraPlacementStruct> placed;  // settled once read

    // Hands the page the records of a page before, to be written over.
    void ReuseRecords(std::vector<CameraStruct>&& spent);
    // The next record, as a new record is; its place is AddedRecords() - 1.
    CameraStruct& AddRecord();
    // Takes back the record added last (the type check skipped it).
    void DropLastRecord() { --m_added; }
    std::size_t AddedRecords() const { return m_added; }
    // Once the page is read: the records are those added.
    void EndRecords();

    // Whether the placements keep every record, in answer order.
    bool InAnswerOrder() const;
    CameraStruct* Find(ID first, ID second);

private:
    std::size_t m_added = 0;
};

// The records of the camera pages applied last, kept for the next pages read
// in full: those pages write their records over them, so that their storage
// (about 1.5 MB a page, and their texts) is neither freed where a page was
// applied nor taken afresh where the next one is read. Two are kept: a page
// read ahead starts its read before the page before is applied, and with one
// it often found none. Shared by the thread that applies the pages and those
// that read them.
using CSpentCameraRecords = CSpentPageVector<CameraStruct, 2>;

// Camera keys per site, in answer order, duplicates kept.
using CameraKeysBySite = std::map<ID, std::vector<ID>>;

// A camera page as its answer reads, before the attributes of its cameras
// are asked for.
struct ReadCameraPageStruct {
    Wren::Base::Error::ErrorCode envelope;  // as ParseError read it
    int total = -1;
    CameraPageRecordsStruct page;
    CameraKeysBySite humanKeys;
    CameraKeysBySite faceKeys;
};

// Reads the answer alone: nothing but `read` is touched, so it may run on
// another thread while an earlier page is applied. The page's records are
// written over `spent` (the records of a page before, see
// CSpentCameraRecords), which reads as new records would.
void ReadCameraPage(ReadCameraPageStruct& read, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc,
                    std::vector<CameraStruct> spent = {});
// One element of the page, read in full: its record kept with its placement
// and attribute keys, or skipped with the type check's line. The page's
// placements are settled once its last element is read.
void ReadCameraElement(ReadCameraPageStruct& read, const Wirelink::CJsonObjectView& at);

// Puts what the answer said into the list: the envelope, and on success the
// page's cameras with their attributes; asks for those attributes and the
// devices' time zones on the way.
bool TakeCameraPage(CmsCameraElementList& list, int& total, ReadCameraPageStruct& read);

// The camera pages in the paging loop's steps (see the top of this file).
class CCameraElementPages {
public:
    // How an element is read in full: ReadCameraElement, or a test's
    // stand-in around it.
    using ElementReader = std::function<void(ReadCameraPageStruct& read, const Wirelink::CJsonObjectView& at)>;

    explicit CCameraElementPages(ElementReader reader = ReadCameraElement);
    ~CCameraElementPages();
    CCameraElementPages(const CCameraElementPages&) = delete;
    CCameraElementPages& operator=(const CCameraElementPages&) = delete;

    // Gives `kind` the read, take, count and complete steps of these pages;
    // `kind` must not outlive this object.
    void Into(ElementListKind<CmsCameraElementList>& kind);

    // Takes the records of a page once applied: the next page read in full
    // writes its records over them. Leaves `spent` empty.
    void Recycle(std::vector<CameraStruct>& spent) { m_spent.Keep(spent); }

    // Whether the page read last is taken quietly: it asks for no
    // attributes (ElementListKind::quiet_take). Asked on the caller's thread
    // once the page is read.
    bool TakesQuietly() const { return m_lastQuiet; }

private:
    struct CountedPageStruct;

    PageTakeOf<CmsCameraElementList> Read(std::string&& raw, bool ahead);
    bool Take(CmsCameraElementList& list, std::int32_t& total, const std::shared_ptr<CountedPageStruct>& page);
    const std::vector<CountedRecordStruct>& Counted() const;
    void Complete(CmsCameraElementList& list);

    const ElementReader m_reader;
    CSpentCameraRecords m_spent;
    std::shared_ptr<CountedPageStruct> m_pending;  // taken, not yet completed
    // Of the page read last; written where it was read, which the caller
    // waits for before it asks.
    bool m_lastQuiet = false;
};

}  // namespace details
}  // namespace Inventory
