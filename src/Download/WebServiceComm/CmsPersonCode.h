#pragma once
// The person code the server proposes for a new person, from the
// person-credential service or from the face-match-group service. Both run
// on the calling thread against the central server.

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {

class CmsGetPersonCode {
public:
    static constexpr const char* kPlatformPath = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/PersonCode";
    static constexpr const char* kIntelligentPath = "/OPCAL/Hornbeam/AI/V1/FaceMatchGroup/PersonCode";

    // True when the server answered with sub error 0; person_code is then
    // the proposed code (empty when the answer has none).
    static bool GetCmsGetPersonCode(CmsGetPersonCode& result);
    static bool GetCmsGetPersonCodeFromIntelligent(CmsGetPersonCode& result);

    Wren::Base::Error::ErrorCode error;
    std::string person_code;
};

}  // namespace Inventory
