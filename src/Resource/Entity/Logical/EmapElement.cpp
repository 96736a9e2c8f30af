// CEmapElement: the record and its modify notice.

#include "Resource/Entity/Logical/EmapElement.h"

namespace Inventory {

CEmapElement::CEmapElement(const Emap& record) : Keystone::CEntity(record.id), m_record(record) {}

CEmapElement::~CEmapElement() {
    // A notice being delivered still reads this e-map: wait for it, and
    // revoke the queued ones, before anything of the e-map goes.
    RevokeNotices();
}

bool CEmapElement::ModifyBasicInfor(const Emap& record) {
    m_record.Replace(record);
    EmapElementObserverParam notice;
    notice.enumState = EmapElementObserverStates::MODIFIED;
    notice.element_id = record.id;
    AddToNotifyQueue(std::make_shared<CEmapElementObserverParam>(notice));
    return true;
}

std::string CEmapElement::GetName() const { return m_record.Read(&Emap::name); }

std::string CEmapElement::GetFilePath() const { return m_record.Read(&Emap::file_path); }

ID CEmapElement::GetWorkstationID() const { return m_record.Read(&Emap::workstation_id); }

void CEmapElement::GetRelatedAreas(std::vector<ID>& out) const { out = m_record.Read(&Emap::area_ids); }

void CEmapElement::NotifyObserversEIT(const CEmapElementObserver::Param& param) {
    Notify(&CEmapElementObserver::UpdateEmapElementState, param);
}

}  // namespace Inventory
