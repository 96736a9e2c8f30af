#include "Download/ServerFactory.h"

#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Resource/ServerManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

enum ServerMethod : int { kAdd = 0, kModify = 1, kDelete = 2 };

}  // namespace
}  // namespace details

bool CServerFactory::CreateRecordServerFromRawData(const CmsRecordServerList* list) {
    if (list == nullptr) {
        return true;
    }
    CServerManager& manager = CServerManager::Instance();
    for (const CmsStorageServer& record : list->record_server_list) {
        INVENTORY_LOG_INFO("Method %d RecordServer [Workstationid: %d][element_id: %d][name: %s]", record.method, 0,
                           static_cast<int>(record.id), record.str_name.c_str());
        switch (record.method) {
            case details::kAdd:
                if (const CServerManager::StorageServerRef server = manager.CreateStorageServer(record)) {
                    server->SetAbilitySet(record.ability);
                }
                break;
            case details::kModify:
                if (const CServerManager::StorageServerRef server =
                        manager.FindStorageServerByID(record.id, kHostWorkstationID)) {
                    server->ModifyBasicInfo(record);
                    server->SetAbilitySet(record.ability);
                }
                break;
            case details::kDelete:
                manager.DeleteStorageServer(kHostWorkstationID, record.id);
                break;
            default:
                break;
        }
    }
    return true;
}

bool CServerFactory::CreateSMSFromRawData(const CmsSMSList* list) {
    if (list == nullptr) {
        return true;
    }
    CServerManager& manager = CServerManager::Instance();
    for (const CmsStreamServer& record : list->sms_list) {
        INVENTORY_LOG_INFO("Method %d SMS [Workstationid: %d][element_id: %d][name: %s]", record.method, 0,
                           static_cast<int>(record.id), record.name.c_str());
        switch (record.method) {
            case details::kAdd:
                manager.CreateStreamMediaServer(record);
                break;
            case details::kModify:
                if (const CServerManager::StreamMediaServerRef server =
                        manager.FindStreamMediaServerByID(record.id, kHostWorkstationID)) {
                    server->ModifyBasicInfo(record.name, record.address, record.port);
                }
                break;
            case details::kDelete:
                manager.DeleteStreamMediaServer(record.id, kHostWorkstationID);
                break;
            default:
                break;
        }
    }
    return true;
}

IntelligentServerStruct CServerFactory::IntelligentServerOf(const CmsIntelligentServer& record) {
    LoginParam login;
    login.enumLoginMode = LOGIN_MODE_ADDRESS;
    login.strLoginAddress = record.using_wan_address ? record.wan_address : record.address;
    login.uLoginPort = record.using_wan_address ? record.wan_port : record.port;
    login.strUserName = record.user_name;
    login.strUserPwd = record.password;
    IntelligentServerStruct server(record.id, kHostWorkstationID, -1, record.guid, record.name,
                                   static_cast<IntelligentServerType>(record.server_type),
                                   static_cast<IntelligentServerSubType>(record.server_sub_type), login,
                                   record.online);
    details::WipeSecretText(login.strUserPwd);
    return server;
}

bool CServerFactory::CreateIntelligentServerFromRawData(const CmsIntelligentServerList* list) {
    if (list == nullptr) {
        return true;
    }
    CServerManager& manager = CServerManager::Instance();
    for (const CmsIntelligentServer& record : list->intelligent_server_list) {
        INVENTORY_LOG_INFO("Method %d IntelligentServer [Workstationid: %d][element_id: %d][name: %s]", record.method,
                           0, static_cast<int>(record.id), record.name.c_str());
        switch (record.method) {
            case details::kAdd:
                manager.CreateIntelligentServer(IntelligentServerOf(record));
                break;
            case details::kModify:
                manager.ModifyIntelligentServer(IntelligentServerOf(record));
                break;
            case details::kDelete:
                manager.DeleteIntelligentServer(record.id);
                break;
            default:
                break;
        }
    }
    return true;
}

bool CServerFactory::CreateAuditSystemFromRawData(const CmsAuditSystemServerList* list) {
    if (list == nullptr) {
        return true;
    }
    CServerManager& manager = CServerManager::Instance();
    for (const CmsAuditSystemServer& record : list->audit_server_list) {
        const AuditSystemServerStruct& server = record.audit_server;
        INVENTORY_LOG_INFO("Method %d AuditSystem [Workstationid: %d][element_id: %d][name: %s]", record.method, 0,
                           static_cast<int>(server.id), server.name.c_str());
        switch (record.method) {
            case details::kAdd:
                manager.CreateAuditSystemServer(server);
                break;
            case details::kModify:
                if (const CServerManager::AuditSystemServerRef held = manager.FindAuditSystemServerByID(server.id)) {
                    held->ModifyBasicInfo(server);
                }
                break;
            case details::kDelete:
                manager.DeleteAuditSystemServer(server.id);
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace Inventory
