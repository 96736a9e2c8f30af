#include "Download/WebServiceComm/CameraElementPages.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "Download/WebServiceComm/CameraAttributeAbility.h"
#include "Download/WebServiceComm/CmsFaceAttributes.h"
#include "Download/WebServiceComm/CmsHumanAttributes.h"
#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/PageFullRead.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Keystone/MultiResourceKey.h"
#include "Keystone/TimeZoneManager.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

constexpr const char* kParseFunction = "ParseRawCameraElementData";

// Copies the attributes of each answered camera key into the record the
// page holds under it; keys the page does not hold add nothing.
template <typename Result, typename Map, typename Attribute>
void AttachAttributes(CameraPageRecordsStruct& page, const CameraKeysBySite& keys,
                      bool (*request)(Result&, ID, const std::vector<ID>&), Map Result::*answers,
                      Attribute CameraAttributeStruct::*field) {
    for (const auto& [site, cameraKeys] : keys) {
        Result result;
        if (!request(result, site, cameraKeys)) {
            continue;  // the request logged why; the lists stay empty
        }
        for (const auto& [key, attributes] : result.*answers) {
            if (CameraStruct* const record = page.Find(site, key)) {
                record->camera_attribute.*field = attributes;
            }
        }
    }
}

// Asks the sites for the attributes of the page's cameras that support
// them: faces first, then humans.
void AttachPageAttributes(ReadCameraPageStruct& read) {
    AttachAttributes(read.page, read.faceKeys, &CmsFaceAttributes::GetCmsFaceAttributes,
                     &CmsFaceAttributes::face_attributes, &CameraAttributeStruct::face_attribute);
    AttachAttributes(read.page, read.humanKeys, &CmsHumanAttributes::GetCmsHumanAttributes,
                     &CmsHumanAttributes::human_attributes, &CameraAttributeStruct::human_attribute);
}

// Appends the page's records to the list by their placements.
void PlaceCameraRecords(CmsCameraElementList& list, CameraPageRecordsStruct& page) {
    if (list.element_list.empty() && page.InAnswerOrder()) {
        list.element_list.swap(page.records);  // the usual page: already in order, no key twice
        return;
    }
    list.element_list.reserve(list.element_list.size() + page.placed.size());
    for (const CameraPlacementStruct& placed : page.placed) {
        list.element_list.push_back(std::move(page.records[placed.record]));
    }
}

// Hands the time-zone keys of the list's encoding devices to the business
// library once for the whole page.
void RequestTimeZones(const std::vector<CameraStruct>& cameras) {
    std::set<Keystone::MultiResourceKey> keys;
    Keystone::MultiResourceKey last;
    for (const CameraStruct& camera : cameras) {
        const EncodeDeviceAttribute& device = camera.device_attribute;
        const Keystone::MultiResourceKey key(device.workstation_id, device.device_id, INVALID_ID, -1,
                                             device.device_category);
        // The cameras of one device come together: a key is looked up (and
        // a node made) once per run of them, not once per camera.
        if (keys.empty() || key != last) {
            keys.insert(key);
            last = key;
        }
    }
    Wren::Base::Error::ErrorCode ignored;
    Keystone::CTimeZoneManager::Instance().SynBatchGetTimeZone(keys, ignored);
}

// Room for the records of a page of `n` elements.
void ReserveCameraRecords(CameraPageRecordsStruct& page, int n) {
    page.records.reserve(static_cast<std::size_t>(std::max(n, 0)));
    page.placed.reserve(page.records.capacity());
}

// The list's array, found once for all its items (the list's object is
// small: each item read by the view would scan it again).
enum ListKey : std::size_t { kElements };
const Wirelink::CJsonKeys kListKeys = {kElementName};

// The members of an element the count reads, as XmlElementAttribute and the
// full read read them.
enum CountKey : std::size_t { kSiteID, kID, kType, kMethod, kAbilitySet, kRemoteChannelNo };
const Wirelink::CJsonKeys kCountKeys = {"SiteID", "ID", "Type", "Method", "AbilitySet", "RsmChannel/No"};

}  // namespace

bool CameraPlacementStruct::operator<(const CameraPlacementStruct& other) const {
    return std::tie(first, second, record) < std::tie(other.first, other.second, other.record);
}

CameraPlacementStruct PlaceCameraRecord(ID site, ID key, ID elementId, std::int32_t method, std::size_t record) {
    if (method == RECORD_METHOD_DELETE) {
        return {elementId, elementId, record};
    }
    return {site, key, record};
}

void SettleCameraPlacements(std::vector<CameraPlacementStruct>& placed) {
    const auto notBefore = [](const CameraPlacementStruct& a, const CameraPlacementStruct& b) {
        return std::tie(a.first, a.second) >= std::tie(b.first, b.second);
    };
    if (std::adjacent_find(placed.begin(), placed.end(), notBefore) == placed.end()) {
        return;  // the usual page: keys rising in answer order, none twice
    }
    std::sort(placed.begin(), placed.end());
    std::vector<CameraPlacementStruct> kept;
    kept.reserve(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const bool last = i + 1 == placed.size() || placed[i + 1].first != placed[i].first ||
                          placed[i + 1].second != placed[i].second;
        if (last) {
            kept.push_back(placed[i]);
        }
    }
    placed.swap(kept);
}

namespace {

// Empties each of the lists `Lists` of `part` in place; written out by the
// compiler, so that a renewal costs a few instructions a list.
template <auto... Lists, typename Part>
void EmptyLists(Part& part) {
    static_assert(sizeof(Part) == sizeof...(Lists) * sizeof(std::vector<std::int32_t>), "empty every list of the part");
    (..., (part.*Lists).clear());
}

void EmptyAttributeLists(CameraAttributeStruct& camera) {
    EmptyLists<&BodyAttribute::vs_age_group, &BodyAttribute::vs_gender, &BodyAttribute::vs_jacket_type,
               &BodyAttribute::vs_jacket_color, &BodyAttribute::vs_trousers_type, &BodyAttribute::vs_trousers_color,
               &BodyAttribute::vs_hair_style, &BodyAttribute::vs_wear_glasses, &BodyAttribute::vs_carrying_pack,
               &BodyAttribute::vs_cycling, &BodyAttribute::vs_carrying_something, &BodyAttribute::vs_hat,
               &BodyAttribute::vs_direction>(camera.human_attribute);
    EmptyLists<&FaceAttribute::vs_mask, &FaceAttribute::temperature_state, &FaceAttribute::vs_age_group,
               &FaceAttribute::vs_gender, &FaceAttribute::vs_wear_glasses, &FaceAttribute::vc_smile>(
        camera.face_attribute);
}

// Member by member, as RenewElementAttribute renews the element part: a
// new part assigned over it would give up its texts' and lists' storage
// and build and destroy a whole part for it. A member added to the part
// must be renewed here too.
static_assert(sizeof(EncodeDeviceAttribute) == 216, "renew every member of EncodeDeviceAttribute below");

void RenewDeviceAttribute(EncodeDeviceAttribute& device) {
    static const EncodeDeviceAttribute kNew;
    WipeSecretText(device.stream_secret_key);
    device.device_id = kNew.device_id;
    device.workstation_id = kNew.workstation_id;
    device.device_class = kNew.device_class;
    device.protocol_type_category = kNew.protocol_type_category;
    device.device_category = kNew.device_category;
    device.device_sub_category = kNew.device_sub_category;
    device.ovlink_protocol_version.clear();
    device.ip_version = kNew.ip_version;
    device.login_address.clear();
    device.tovik_sub_serial.clear();
    device.alias.clear();
    device.device_permission.clear();
}

static_assert(sizeof(CameraAttributeStruct) == 480, "renew every member of CameraAttributeStruct below");

// Makes a camera part what a new one is, its lists emptied in place.
void RenewCameraAttribute(CameraAttributeStruct& camera) {
    static const CameraAttributeStruct kNew;
    camera.multi_stream_proto = kNew.multi_stream_proto;
    EmptyAttributeLists(camera);
    camera.preview_adaptive_stream = kNew.preview_adaptive_stream;
    camera.b_support_playback_adaptive_stream = kNew.b_support_playback_adaptive_stream;
    camera.playback_limit_time = kNew.playback_limit_time;
    camera.fec_place_type = kNew.fec_place_type;
    camera.b_fec_place_type_downloaded = kNew.b_fec_place_type_downloaded;
}

}  // namespace

// A member added to the record must be renewed below too.
static_assert(sizeof(CameraStruct) == 1048, "renew every member of CameraStruct below");

void RenewCameraRecord(CameraStruct& record) {
    // A text or list emptied keeps its storage for the reads that fill it
    // again; every other member is as a new record has it.
    static const std::int32_t kNewMethod = CameraStruct().method;
    RenewDeviceAttribute(record.device_attribute);
    RenewElementAttribute(record.element_attribute);
    RenewCameraAttribute(record.camera_attribute);
    record.method = kNewMethod;
}

void CameraPageRecordsStruct::ReuseRecords(std::vector<CameraStruct>&& spent) {
    records = std::move(spent);
    m_added = 0;
}

CameraStruct& CameraPageRecordsStruct::AddRecord() {
    if (m_added < records.size()) {
        CameraStruct& record = records[m_added++];
        RenewCameraRecord(record);
        return record;
    }
    ++m_added;
    return records.emplace_back();
}

void CameraPageRecordsStruct::EndRecords() {
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(m_added), records.end());
}

bool CameraPageRecordsStruct::InAnswerOrder() const {
    if (placed.size() != records.size()) {
        return false;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].record != i) {
            return false;
        }
    }
    return true;
}

CameraStruct* CameraPageRecordsStruct::Find(ID first, ID second) {
    const auto it = std::lower_bound(placed.begin(), placed.end(), CameraPlacementStruct{first, second, 0});
    return it != placed.end() && it->first == first && it->second == second ? &records[it->record] : nullptr;
}

void ReadCameraPage(ReadCameraPageStruct& read, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc,
                    std::vector<CameraStruct> spent) {
    ParseError(read.envelope, doc);
    if (!IsServerSuccess(read.envelope)) {
        return;
    }
    read.page.ReuseRecords(std::move(spent));
    read.total = doc->get_int(kElementTotalPath, -1);
    const int n = doc->get_count(kElementArrayPath);
    ReserveCameraRecords(read.page, n);
    const Wirelink::CJsonObjectView list(*doc, kElementListPrefix);
    const Wirelink::CJsonMembers elements(list, kListKeys);
    for (int i = 1; i <= n; ++i) {
        ReadCameraElement(read, elements.Item(kElements, i));
    }
    read.page.EndRecords();
    SettleCameraPlacements(read.page.placed);
}

void ReadCameraElement(ReadCameraPageStruct& read, const Wirelink::CJsonObjectView& at) {
    CameraPageRecordsStruct& page = read.page;
    CameraStruct& record = page.AddRecord();
    ParseCameraElementStruct(record, at);
    record.method = at.Int("Method", RECORD_METHOD_ADD);
    const ElementAttributeStruct& element = record.element_attribute;
    const ID site = record.device_attribute.workstation_id;
    const ID key = CameraKey(record);
    if (!AcceptElementType(comm_method::RESOURCE_CAMERA, element.element_type, record.method, kParseFunction)) {
        page.DropLastRecord();
        return;
    }
    if (HasAbility(element.ability, kHumanAttributeAbility)) {
        read.humanKeys[site].push_back(key);
    }
    if (HasAbility(element.ability, kFaceAttributeAbility)) {
        read.faceKeys[site].push_back(key);
    }
    page.placed.push_back(PlaceCameraRecord(site, key, element.element_id, record.method, page.AddedRecords() - 1));
}

bool TakeCameraPage(CmsCameraElementList& list, int& total, ReadCameraPageStruct& read) {
    CopyEnvelope(list.error_code, read.envelope);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    total = read.total;
    list.announced_total = total;
    AttachPageAttributes(read);
    PlaceCameraRecords(list, read.page);
    RequestTimeZones(list.element_list);
    return true;
}

// A page counted with its answer, and its full read. A page fetched on a
// thread of its own is read in full on another (`full`), which its take or
// complete step (or the page's end) waits for.
struct CCameraElementPages::CountedPageStruct {
    CountedPageStruct(const ElementReader& reader, CSpentCameraRecords& spent)
        : full([this, &reader, &spent] { ReadInFull(reader, spent); }, [this] { ReleaseAnswer(); }) {}

    // Reads the envelope, the total and the records the page adds, silently
    // (the type check's line comes with the full read).
    void Count(std::shared_ptr<Wirelink::CRapidJsonProto> answer);
    // Reads every element (the full read's lines held by `full`), over the
    // records of a page applied before when there are some.
    void ReadInFull(const ElementReader& reader, CSpentCameraRecords& spent);
    // All read: the answer's memory goes back where it was read.
    void ReleaseAnswer();

    std::shared_ptr<Wirelink::CRapidJsonProto> doc;  // until read in full
    // Every element's view, made by the count and read again by the full
    // read (on one thread after the other), so that each element's object
    // is found and fitted once.
    std::vector<Wirelink::CJsonObjectView> elements;
    Wren::Base::Error::ErrorCode envelope;           // as ParseError read it
    int total = -1;
    std::vector<CountedRecordStruct> counted;  // the records the page adds, as placed
    bool asks_attributes = false;              // a kept camera supports face or human attributes

    ReadCameraPageStruct read;  // its records, once read in full
    bool placed = false;        // its records are in the list
    CPageFullRead full;         // last: its read uses the members above
};

void CCameraElementPages::CountedPageStruct::Count(std::shared_ptr<Wirelink::CRapidJsonProto> answer) {
    doc = std::move(answer);
    ParseError(envelope, doc);
    if (!IsServerSuccess(envelope)) {
        return;
    }
    total = doc->get_int(kElementTotalPath, -1);
    const int n = doc->get_count(kElementArrayPath);
    const std::size_t size = static_cast<std::size_t>(std::max(n, 0));
    std::vector<CountedRecordStruct> kept;
    kept.reserve(size);
    std::vector<CameraPlacementStruct> placements;
    placements.reserve(size);
    std::vector<unsigned int> abilities;
    std::string spare;
    elements.reserve(size);
    const Wirelink::CJsonObjectView list(*doc, kElementListPrefix);
    const Wirelink::CJsonMembers listed(list, kListKeys);
    for (int i = 1; i <= n; ++i) {
        const Wirelink::CJsonObjectView& at = elements.emplace_back(listed.Item(kElements, i));
        const Wirelink::CJsonMembers e(at, kCountKeys);
        const ID site = static_cast<ID>(e.Int(kSiteID, 0));
        const ID id = static_cast<ID>(e.Int(kID, -1));
        const auto type = static_cast<comm_method::ResourceType>(e.Int(kType, -1));
        const std::int32_t method = e.Int(kMethod, RECORD_METHOD_ADD);
        if (!KeepsElementType(comm_method::RESOURCE_CAMERA, type, method)) {
            continue;
        }
        // The camera key as CameraKey reads it: the channel number on a
        // remote site.
        const ID key = site == kHostWorkstationID ? id : static_cast<ID>(e.Int(kRemoteChannelNo, -1));
        placements.push_back(PlaceCameraRecord(site, key, id, method, kept.size()));
        kept.push_back({site, id});
        if (!asks_attributes) {
            const std::string_view codes = e.StringView(kAbilitySet, spare);
            if (!codes.empty()) {  // most elements list none
                Wren::Base::StringUtil::String2Array(codes, ',', abilities);
                asks_attributes = AsksAttributes(abilities);
            }
        }
    }
    SettleCameraPlacements(placements);
    counted.reserve(placements.size());
    for (const CameraPlacementStruct& placement : placements) {
        counted.push_back(kept[placement.record]);
    }
}

void CCameraElementPages::CountedPageStruct::ReadInFull(const ElementReader& reader, CSpentCameraRecords& spent) {
    read.page.ReuseRecords(spent.Take());
    ReserveCameraRecords(read.page, static_cast<int>(elements.size()));
    for (const Wirelink::CJsonObjectView& at : elements) {
        reader(read, at);
    }
    read.page.EndRecords();
    SettleCameraPlacements(read.page.placed);
}

void CCameraElementPages::CountedPageStruct::ReleaseAnswer() {
    elements.clear();
    elements.shrink_to_fit();
    doc.reset();
}

CCameraElementPages::CCameraElementPages(ElementReader reader) : m_reader(std::move(reader)) {}
CCameraElementPages::~CCameraElementPages() = default;

void CCameraElementPages::Into(ElementListKind<CmsCameraElementList>& kind) {
    kind.read = [this](std::string&& raw) { return Read(std::move(raw), false); };
    kind.read_ahead = [this](std::string&& raw) { return Read(std::move(raw), true); };
    kind.complete_page = [this](CmsCameraElementList& list) { Complete(list); };
    kind.counted = [this]() -> const std::vector<CountedRecordStruct>& { return Counted(); };
}

// Runs where the page was fetched: touches nothing but the page. A page
// read ahead goes on to be read in full on a thread of its own, so that the
// next request goes out once the page is counted.
PageTakeOf<CmsCameraElementList> CCameraElementPages::Read(std::string&& raw, bool ahead) {
    auto page = std::make_shared<CountedPageStruct>(m_reader, m_spent);
    page->Count(ParseAnswer(std::move(raw)));
    m_lastQuiet = !page->asks_attributes;
    if (ahead && IsServerSuccess(page->envelope)) {
        page->full.Start();
    }
    return [this, page](CmsCameraElementList& list, std::int32_t& total) { return Take(list, total, page); };
}

bool CCameraElementPages::Take(CmsCameraElementList& list, std::int32_t& total,
                               const std::shared_ptr<CountedPageStruct>& page) {
    CopyEnvelope(list.error_code, page->envelope);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    total = page->total;
    list.announced_total = total;
    if (page->asks_attributes) {
        // The attribute requests go out before the next page's, after the
        // lines of the elements they are for.
        page->full.Finish();
        AttachPageAttributes(page->read);
        PlaceCameraRecords(list, page->read.page);
        page->placed = true;
    }
    m_pending = page;
    return true;
}

const std::vector<CountedRecordStruct>& CCameraElementPages::Counted() const {
    static const std::vector<CountedRecordStruct> kNone;
    return m_pending && !m_pending->placed ? m_pending->counted : kNone;
}

void CCameraElementPages::Complete(CmsCameraElementList& list) {
    const std::shared_ptr<CountedPageStruct> page = std::exchange(m_pending, nullptr);
    if (!page) {
        return;
    }
    if (!page->placed) {
        page->full.Finish();
        PlaceCameraRecords(list, page->read.page);
        page->placed = true;
    }
    RequestTimeZones(list.element_list);
}

}  // namespace details
}  // namespace Inventory
