#pragma once
// The server's configuration file (JSON) and the generator size settings that
// the file and the command line share.
//
// {
//   "Port": 0, "IoThreads": 2, "Cert": "cert.pem", "Key": "key.pem",
//   "Fixture": "inventory.json", "MaxBodyBytes": 8388608, "MaxHeaderBytes": 16384,
//   "Users": [{"UserName": "operator", "PasswordFile": "pw.txt", "UserID": 1,
//              "PermissionItems": ["10"]}],
//   "Generator": {"Seed": 1, "Sites": 2, "AreaDepth": 3, "AreaFanOut": 4, "CamerasPerArea": 5}
// }
// A user gives "Password" or, better, "PasswordFile" (the file's first line).

#include <string>
#include <vector>

#include "central_sim/Generator.h"
#include "central_sim/Server.h"

namespace CentralSim {

// One size setting of the generator: its command-line option, its key in the
// "Generator" object of the file, and what it sets.
struct GeneratorSettingStruct {
    const char* option;  // "cameras-per-area"
    const char* key;     // "CamerasPerArea"
    const char* help;
    int GeneratorOptionsStruct::*field;
};

const std::vector<GeneratorSettingStruct>& GeneratorSettings();

// Reads the first line of a file (a password), without its line end.
bool ReadSecretFile(const std::string& path, std::string& secret, std::string* error = nullptr);

// Reads a whole text file of at most `maxBytes`.
bool ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string* error = nullptr);

// Applies the file's settings over `options`; keys that are absent keep their
// value. False with a reason for unreadable files, bad JSON or wrong types.
bool LoadServerConfig(const std::string& path, ServerOptionsStruct& options, std::string* error = nullptr);

}  // namespace CentralSim
