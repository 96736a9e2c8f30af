#include "Resource/ResourceSynchronization/PushedMessage.h"

#include "WrenBase/Log.h"

namespace Inventory {
namespace details {

CPushedMessage::CPushedMessage(const std::string& raw, const char* task) : m_parsed(m_doc.parse(raw)) {
    if (!m_parsed) {
        WREN_LOG(Error, Wren::Base::LoggerName::kInventoryWebsocket,
                 "%s: the pushed message is not JSON (%zu bytes), dropped", task, raw.size());
    }
}

std::string Item(const std::string& path, int index) { return path + "[" + std::to_string(index) + "]"; }

}  // namespace details
}  // namespace Inventory
