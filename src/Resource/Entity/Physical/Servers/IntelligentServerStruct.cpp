/*
 * Builds, copies and destroys the description of an analytics server, wiping the plain password
 * before copy assignment replaces it and when the record is destroyed.
 */
#include "Resource/Entity/Physical/Servers/IntelligentServerStruct.h"

#include <utility>

#include "Resource/Entity/Logical/Attribute/SecretText.h"

namespace Inventory {

IntelligentServerStruct::IntelligentServerStruct(ID serverId, ID workstationId, std::int64_t userId,
                                                 std::string serverGuid, std::string serverName,
                                                 IntelligentServerType type, IntelligentServerSubType subType,
                                                 const LoginParam& login, bool isOnline)
    : id(serverId),
      workstation_id(workstationId),
      userID(userId),
      online(isOnline),
      guid(std::move(serverGuid)),
      name(std::move(serverName)),
      server_type(type),
      server_sub_type(subType),
      login_param(login) {}

IntelligentServerStruct& IntelligentServerStruct::operator=(const IntelligentServerStruct& other) {
    // Without this check, self-assignment would wipe the password and then copy the wiped text
    // onto itself.
    if (this != &other) {
        // Wiped before the new text arrives: assigning a 4-character password over a 12-character
        // one could otherwise leave old characters in the buffer.
        details::WipeSecretText(login_param.strUserPwd);
        // The fields are copied by hand, so a field added to the struct must be added here too, or
        // assignment silently keeps its old value.
        id = other.id;
        workstation_id = other.workstation_id;
        userID = other.userID;
        online = other.online;
        guid = other.guid;
        name = other.name;
        server_type = other.server_type;
        server_sub_type = other.server_sub_type;
        login_param = other.login_param;
    }
    return *this;
}

IntelligentServerStruct::~IntelligentServerStruct() { details::WipeSecretText(login_param.strUserPwd); }

}  // namespace Inventory
