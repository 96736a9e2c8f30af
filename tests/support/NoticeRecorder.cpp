#include "support/NoticeRecorder.h"

#include "Wirelink/RapidJsonProto.h"

namespace InventoryTest {

std::vector<std::string> CAreaUpdateMessages::SourceTypes() const {
    std::vector<std::string> types;
    for (const std::string& text : Texts()) {
        Wirelink::CRapidJsonProto doc;
        types.push_back(doc.parse(text) ? doc.get_string("/AreaUpdateFinish/SourceType", "?") : "unreadable");
    }
    return types;
}

}  // namespace InventoryTest
