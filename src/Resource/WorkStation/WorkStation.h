#pragma once
// CWorkStation: one site of the platform, the central site the client is
// logged in to (the host work station, id 0) or a remote site reached through
// it.
//
// A site holds its record (name, identity, login parameters, time zones,
// software version, online state, the user's permission codes on it, the
// external-platform flags) and reports every change twice: a notice to its
// own observers on the notification loop, queued first, then a
// resource-update record of type 11000 handed synchronously to the plug-ins
// registered with CResourceUpdateManager.
//
// Sites are created, modified and deleted only by CWorkStationManager. The
// record is read and written from several threads (the download worker, the
// update loop, other plug-ins); the getters and setters take a small lock of
// the site's own, never held while notices or records go out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Keystone/Entity.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaFilterParam.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "Resource/ResourceSynchronization/ResourceObserver.h"
#include "Resource/WorkStation/WorkStationObserver.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct WorkStationData;

class CWorkStation : public Keystone::CEntity,
                     public Wren::Base::CObserverableWrap<CWorkStation, CWorkStationObserver>,
                     public Wren::Base::CNonThreadSafe {
public:
    // Copies the record and registers its permission codes with the
    // work-station manager (type 11000, the site's id).
    explicit CWorkStation(const WorkStationStruct& record);

    ID GetWorkStationID() const { return GetID(); }
    std::string GetGuid() const;
    std::string GetName() const;
    // Replaces `out` by the stored permission codes.
    void GetPermission(std::vector<unsigned int>& out);
    bool HasPermission(unsigned int code);
    int GetTimeZones() const;
    void SetTimeZones(int timeZones);
    // A new wrapper around a copy of the login parameters.
    std::shared_ptr<CLoginParam> GetLoginParam() const;
    std::string GetSoftVersion() const;
    bool IsHostWorkstation() const { return GetID() == kHostWorkstationID; }
    bool IsOnline() const;

    // False, changing nothing, once the site is no longer alive; true
    // otherwise. Notifies only when the name really changes.
    bool SetWorkStationName(const std::string& name);
    // The server reported the site again: name and online state notify when
    // they change; login parameters, time zones and software version are
    // replaced silently. The guid and the permission codes stay.
    void ModifyBasicInfor(const WorkStationStruct& record);
    // Notifies only when the state changes.
    void SetNetworkStatus(bool online);

    // A root area was created on (deleted from) the site; the top-area list
    // was replaced. Called by the area manager.
    void CreateAreaSendMsg(const AreaStruct& area);
    bool DeleteAreaSendMsg(ID areaId);
    bool SetTopAreaInfoSendMsg();

    // Areas of the site, asked of the area manager.
    std::uint32_t GetAreaTotalNum() const;
    bool GetAllAreas(std::vector<CArea::Ref>& out) const;
    // The site's root areas (those the filter finds empty left out).
    bool GetAllNoParentsAreas(std::vector<CArea::Ref>& out) const;
    bool GetAllNoParentsAreas(std::vector<CArea::Ref>& out, const std::shared_ptr<CFilterAreaParam>& filter) const;
    // The area of that id, of whichever site.
    CArea::Ref FindAreaByID(ID areaId) const;
    // An area of this site named exactly `name`.
    CArea::Ref FindAreaByName(const std::string& name) const;

    bool IsThirdPartyConfiged() const;
    // Stores the flag; a change from false to true that is not `quiet` also
    // sets the configuration-changed flag, which is never cleared. Sends
    // nothing: the manager does.
    void SetThirdPartyConfiged(bool configured, bool quiet);
    bool IsThirdPartyConfigChanged() const;

    // Runs on the notification loop.
    void NotifyObserversEIT(const CWorkStationObserver::Param& param);

protected:
    ~CWorkStation() override;

private:
    using State = CWorkStationObserverParam::State;

    CWorkStationObserver::Param NewNotice(State state) const;
    ResourceData::IResourceObserver::Param NewRecord(std::int32_t enumState) const;
    // Queues the notice, then sends the record.
    void SendChange(const CWorkStationObserver::Param& notice, const ResourceData::IResourceObserver::Param& record);

    mutable boost::shared_mutex m_dataMutex;  // guards the record's non-atomic fields
    std::shared_ptr<WorkStationData> m_data;
};

}  // namespace Inventory
