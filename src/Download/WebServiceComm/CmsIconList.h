#pragma once
// The icons (materials) of a list of type names, as far as they changed since
// the client's resource version, fetched in one request from the central
// server's integration service.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Material/Icon.h"
#include "WrenBase/Error.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {

struct CmsIcon {
    int method = 0;  // 0 created, 1 changed, 2 deleted since the client's version
    IconStruct icon;
};

class CmsIconList {
public:
    static constexpr const char* kIconsPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/Icons";
    static constexpr const char* kModule = "integration.s";
    static constexpr unsigned int kTimeoutMs = 30000;

    // Appends the icons of `typeNames` to `out` (never cleared). True when
    // the answer was parsed, or was empty (nothing changed); false when the
    // exchange failed or the server answered with an error (in
    // out.error_code).
    static bool GetCmsIconList(CmsIconList& out, const std::vector<std::string>& typeNames, int clientVersion);

    std::vector<CmsIcon> icons;
    Wren::Base::Error::ErrorCode error_code;
};

// A request body whose fields all sit below one path prefix.
class CJsonProtoRequester {
public:
    explicit CJsonProtoRequester(std::string prefix);

    // The values joined by "," (an empty list gives the empty text) at
    // prefix + key; the document's result for the write.
    bool Set(const std::string& key, const std::vector<std::string>& values);
    bool SetInt(const std::string& key, int value);

    std::string Text() const;

private:
    std::shared_ptr<Wirelink::CRapidJsonProto> m_doc;
    const std::string m_prefix;
};

namespace details {

// Parses the answer into `out`: the envelope, then the icon rows appended.
// False on a server error.
bool ParseIconListResponseRawData(CmsIconList& out, const std::string& text);

}  // namespace details
}  // namespace Inventory
