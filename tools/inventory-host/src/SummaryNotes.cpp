#include "InventoryHost/SummaryNotes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace InventoryHost {
namespace {

// "name: 12" at the start of a line: the name and the count.
bool ParseCountLine(const std::string& line, std::string& name, std::size_t& count) {
    const std::size_t colon = line.find(": ");
    if (line.empty() || line[0] == ' ' || colon == std::string::npos || colon == 0) {
        return false;
    }
    const std::string digits = line.substr(colon + 2);
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    name = line.substr(0, colon);
    count = static_cast<std::size_t>(std::stoull(digits));
    return true;
}

}  // namespace

std::string DifferenceNote(const ServedKindStruct& kind, std::size_t held) {
    if (held == kind.total) {
        return std::string();
    }
    std::string why;
    if (held == kind.centralSite && kind.centralSite < kind.total) {
        why = "only the central site's " + kind.name + " are downloaded at start";
    } else if (kind.reason != nullptr && held < kind.total) {
        why = kind.reason;
    } else {
        why = "the log tells what was downloaded";
    }
    return "(server holds " + std::to_string(kind.total) + ": " + why + ")";
}

std::string AnnotateSummary(const std::string& summary, const std::vector<ServedKindStruct>& served) {
    std::istringstream in(summary);
    std::string annotated;
    std::string line;
    while (std::getline(in, line)) {
        std::string name;
        std::size_t count = 0;
        if (ParseCountLine(line, name, count)) {
            const auto kind = std::find_if(served.begin(), served.end(),
                                           [&name](const ServedKindStruct& k) { return k.name == name; });
            if (kind != served.end()) {
                if (const std::string note = DifferenceNote(*kind, count); !note.empty()) {
                    line += "  " + note;
                }
            }
        }
        annotated += line;
        if (!in.eof()) {
            annotated += "\n";
        }
    }
    return annotated;
}

}  // namespace InventoryHost
