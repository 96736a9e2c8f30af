#pragma once
// The reading side of a pushed websocket message: the raw text parsed once
// into a JSON document, read by slash paths below the message's data
// ("/Msg/Data"), with the readers' defaults (-1 for integers, "" for texts).
//
// A pushed message comes from outside: a text that is not JSON is reported
// on the websocket logger and the task that holds it drops it (every read
// would give its default, so nothing would change anyway).

#include <string>

#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

class CPushedMessage {
public:
    static constexpr const char* kDataPrefix = "/Msg/Data";

    // `task` names the handler in the log line of a text that is not JSON.
    CPushedMessage(const std::string& raw, const char* task);

    bool Parsed() const { return m_parsed; }

    // Paths below "/Msg/Data" (`path` begins with "/").
    int Int(const std::string& path, int defaultValue = -1) { return m_doc.get_int(kDataPrefix + path, defaultValue); }
    std::string Text(const std::string& path) { return m_doc.get_string(kDataPrefix + path, ""); }
    bool Bool(const std::string& path, bool defaultValue) { return m_doc.get_bool(kDataPrefix + path, defaultValue); }
    int Count(const std::string& path) { return m_doc.get_count(kDataPrefix + path); }
    bool Has(const std::string& path) { return m_doc.has_node(kDataPrefix + path); }

    // The whole document, for the rare path outside the data.
    Wirelink::CRapidJsonProto& Document() { return m_doc; }

private:
    Wirelink::CRapidJsonProto m_doc;
    bool m_parsed;
};

// "<path>[<index>]" (index from 1): one item of a list.
std::string Item(const std::string& path, int index);

}  // namespace details
}  // namespace Inventory
