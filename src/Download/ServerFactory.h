#pragma once
// The factory of the four server kinds: applies a downloaded list of record
// (storage), stream-media, intelligent or audit servers to the server
// manager, record by record in list order, by each record's change operation
// ("Method": 0 add, 1 modify, 2 delete; other values are ignored). Every
// record is logged at information level (never its login). Downloaded
// servers belong to the central site. A class of static functions without
// state; it runs on the thread of the synch object that calls it.

#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsIntelligentServerList.h"
#include "Download/WebServiceComm/CmsRecordServerList.h"
#include "Download/WebServiceComm/CmsSMSList.h"
#include "Resource/Entity/Physical/Servers/IntelligentServerStruct.h"

namespace Inventory {

class CServerFactory {
public:
    // 0 creates the storage server (or modifies the one held) and gives it
    // the record's abilities; 1 modifies a held server of the central site
    // and replaces its abilities; 2 deletes it. Always true; a null list
    // changes nothing.
    static bool CreateRecordServerFromRawData(const CmsRecordServerList* list);
    // 0 creates the stream-media server (a held one stays as it is); 1
    // changes the name, address and port of a held one; 2 deletes it.
    static bool CreateSMSFromRawData(const CmsSMSList* list);
    // Each record becomes an IntelligentServerStruct (IntelligentServerOf);
    // 0 creates (or modifies a held server), 1 modifies, 2 deletes.
    static bool CreateIntelligentServerFromRawData(const CmsIntelligentServerList* list);
    // 0 creates the audit server (a held one stays as it is); 1 modifies a
    // held one; 2 deletes it.
    static bool CreateAuditSystemFromRawData(const CmsAuditSystemServerList* list);

    // The description of one downloaded intelligent server: central site, no
    // SDK session, logged in through the WAN pair when the record says so.
    static IntelligentServerStruct IntelligentServerOf(const CmsIntelligentServer& record);
};

}  // namespace Inventory
