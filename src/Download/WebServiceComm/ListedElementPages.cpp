#include "Download/WebServiceComm/ListedElementPages.h"

#include <utility>

#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

void ReadListedPage(ListedPageStruct& page, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                    comm_method::ResourceType expected) {
    page.doc = std::move(doc);
    ParseError(page.envelope, page.doc);
    if (!IsServerSuccess(page.envelope)) {
        return;
    }
    page.total = static_cast<std::uint32_t>(page.doc->get_int(kElementTotalPath, -1));
    page.count = page.doc->get_count(kElementArrayPath);
    page.kept.reserve(static_cast<std::size_t>(page.count > 0 ? page.count : 0));
    const Wirelink::CJsonObjectView elements(*page.doc, kElementListPrefix);
    for (int i = 1; i <= page.count; ++i) {
        const Wirelink::CJsonObjectView at = elements.Item(kElementName, i);
        ListedIdentityStruct identity;
        identity.index = i;
        // As XmlElementAttribute and ReadListedElement read them.
        identity.site = static_cast<ID>(at.Int("SiteID", 0));
        identity.element_id = static_cast<ID>(at.Int("ID", -1));
        identity.type = static_cast<comm_method::ResourceType>(at.Int("Type", -1));
        identity.method = at.Int("Method", RECORD_METHOD_ADD);
        if (KeepsElementType(expected, identity.type, identity.method)) {
            page.kept.push_back(identity);
        }
    }
}

}  // namespace details
}  // namespace Inventory
