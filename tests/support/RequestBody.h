#pragma once
// Fields of a request body as the test transport recorded it, by slash path
// ("/AreasRequest/PageIndex").

#include <string>

#include "Wirelink/RapidJsonProto.h"

namespace InventoryTest {

// An integer of the body; -99 when missing.
inline int BodyInt(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_int(path, -99);
}

// A text of the body; "<missing>" when missing.
inline std::string BodyText(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_string(path, "<missing>");
}

}  // namespace InventoryTest
