#pragma once
// The server's inventory: generic JSON records per resource type code, a
// resource version that every edit advances, and the change log that answers
// "what changed since version V".
//
// Records are the objects the server answers with (the keys of each kind's
// list item, without "Method"), so an endpoint pages over a type's records
// without knowing their fields. Thread safe: readers get immutable snapshots.

#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "central_sim/Json.h"
#include "central_sim/StatusBoard.h"

namespace CentralSim {

// Resource type codes of the records the model keeps.
namespace ResourceTypes {
constexpr int kCamera = 1001;
constexpr int kDoor = 1002;
constexpr int kAlarmInput = 1003;
constexpr int kElevator = 1005;
constexpr int kRadar = 1006;
constexpr int kArea = 1010;
constexpr int kAreaCustomField = 1104;
constexpr int kEncodeDevice = 2001;
constexpr int kRecordServer = 3001;
constexpr int kStreamMediaServer = 3002;
constexpr int kIntelligentServer = 3004;
// Audit servers have no code of the client's; the server files them here.
constexpr int kAuditSystemServer = 3010;
// E-maps are filed under the code the change synchronisation plans for them
// (7000 names them only in the initial and on-demand downloads).
constexpr int kEmap = 7001;
// Sites are filed under the code the change synchronisation plans for them.
constexpr int kSite = 11001;
constexpr int kThirdParty = 15000;
constexpr int kIcon = 14004;
constexpr int kRecordSetting = 18001;
constexpr int kDeployControlGroup = 32101;
// Persons of the person-credential service (uploads add to them), their
// groups, face-match groups, and the visitor service's groups and visitors.
// The client downloads none of them; the server files them under codes of
// its own.
constexpr int kPerson = 31001;
constexpr int kPersonGroup = 31002;
constexpr int kFaceMatchGroup = 31003;
constexpr int kVisitorGroup = 31011;
constexpr int kVisitor = 31012;
// Definitions of the custom person fields, with their preset values.
constexpr int kPersonCustomField = 31004;
}  // namespace ResourceTypes

// The "Method" of a change record.
enum class ChangeMethod : int { kAdded = 0, kModified = 1, kDeleted = 2 };

// One record as a list answer sees it.
struct RecordEntryStruct {
    std::uint32_t id = 0;
    RecordPtr record;                              // a deleted record keeps its last content
    ChangeMethod method = ChangeMethod::kAdded;
    int version = 0;                               // the version of its last change
};

// One edit of a batch.
struct EditStruct {
    enum class Op { kAdd, kReplace, kModify, kRemove };
    Op op = Op::kAdd;
    int type = 0;
    std::uint32_t id = 0;
    // kAdd, kReplace: the whole record; kModify: an object whose members
    // replace the record's members of the same name. Unused for kRemove.
    std::shared_ptr<rapidjson::Document> record;
};

class CInventoryModel {
public:
    // `localSiteId` is the site this model serves: 0 for the central server,
    // the site's id for a remote site's own listener.
    explicit CInventoryModel(std::uint32_t localSiteId = 0);
    CInventoryModel(const CInventoryModel&) = delete;
    CInventoryModel& operator=(const CInventoryModel&) = delete;

    std::uint32_t LocalSiteId() const { return localSiteId_; }

    // The live status of the site's resources, for the status poll.
    CStatusBoard& Status() { return status_; }
    const CStatusBoard& Status() const { return status_; }

    // The server resource version: 0 for an empty model, one more after each
    // successful Apply.
    int Version() const;

    // Applies all edits or none, as one version step. Fails (with a reason)
    // on adding an id that exists, or changing or removing one that does not.
    bool Apply(const std::vector<EditStruct>& edits, std::string* error = nullptr);

    bool Add(int type, std::uint32_t id, rapidjson::Document record, std::string* error = nullptr);
    bool Replace(int type, std::uint32_t id, rapidjson::Document record, std::string* error = nullptr);
    bool Modify(int type, std::uint32_t id, const rapidjson::Value& patch, std::string* error = nullptr);
    bool Remove(int type, std::uint32_t id, std::string* error = nullptr);

    // The live record, or null.
    RecordPtr Find(int type, std::uint32_t id) const;
    std::size_t Count(int type) const;

    // Every live record of `type`, ascending id, each as "added".
    std::vector<RecordEntryStruct> List(int type) const;

    // The records of `type` changed after `sinceVersion`, ascending id, each
    // with its method: added (created after the version), modified, or
    // deleted (existed at the version, gone now). A record both created and
    // deleted after the version is left out. A negative version gives List().
    std::vector<RecordEntryStruct> Changes(int type, int sinceVersion) const;

    // The type codes with a change after `sinceVersion`, ascending; for a
    // negative version every type the model has held.
    std::vector<int> ChangedTypes(int sinceVersion) const;

    // Loads a fixture as one version step: {"Records": {"<type code>":
    // [record, ...], ...}}, each record carrying its id (see RecordId). With
    // `onlySite` >= 0 only records whose "SiteID" equals it are taken.
    bool Load(const rapidjson::Value& fixture, std::int64_t onlySite, std::string* error = nullptr);

private:
    struct EntryStruct {
        RecordPtr record;
        int created = 0;
        int changed = 0;
        bool deleted = false;
    };
    using TableType = std::map<std::uint32_t, EntryStruct>;

    const std::uint32_t localSiteId_;
    mutable std::shared_mutex mutex_;
    int version_ = 0;
    std::map<int, TableType> tables_;  // live records and tombstones, per type
    CStatusBoard status_;
};

// The id of a fixture or generated record: "ID", else "BaseInfo/ID". False
// when neither is a non-negative integer below 2^32.
bool RecordId(const rapidjson::Value& record, std::uint32_t& id);

}  // namespace CentralSim
