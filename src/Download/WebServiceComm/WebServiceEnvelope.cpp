#include "Download/WebServiceComm/WebServiceEnvelope.h"

#include "Wirelink/RapidJsonProto.h"

namespace Inventory {
namespace details {

namespace {

template <typename Iterator>
void JoinDecimal(std::string& out, Iterator begin, Iterator end) {
    for (Iterator it = begin; it != end; ++it) {
        if (it != begin) {
            out += ',';
        }
        out += std::to_string(static_cast<long long>(*it));
    }
}

}  // namespace

void ParseError(Wren::Base::Error::ErrorCode& error, std::shared_ptr<Wirelink::CRapidJsonProto> doc) {
    if (!doc) {
        doc = std::make_shared<Wirelink::CRapidJsonProto>();
    }
    error.SetMainError(doc->get_int("/ResponseStatus/ErrorModule", -1));
    error.SetSubError(doc->get_int("/ResponseStatus/ErrorCode", -1));
    error.SetCasadingErrorInfo(doc->get_string("/ResponseStatus/CascadingErrorInfo", ""));
    error.SetSubSystemErrorCode(1);
}

void CopyEnvelope(Wren::Base::Error::ErrorCode& error, const Wren::Base::Error::ErrorCode& read) {
    error.SetMainError(read.GetMainError());
    error.SetSubError(read.GetSubError());
    error.SetCasadingErrorInfo(read.GetCasadingErrorInfo());
    error.SetSubSystemErrorCode(read.GetSubSystemErrorCode());
}

void Set2String(std::string& out, const std::set<unsigned int>& ids) { JoinDecimal(out, ids.begin(), ids.end()); }

void Vector2String(std::string& out, const std::vector<comm_method::ResourceType>& types) {
    JoinDecimal(out, types.begin(), types.end());
}

std::string ArrayItemPrefix(const std::string& arrayPath, int index) {
    const std::string number = std::to_string(index);
    std::string prefix;
    prefix.reserve(arrayPath.size() + number.size() + 3);
    prefix.append(arrayPath).append(1, '[').append(number).append("]/");
    return prefix;
}

}  // namespace details
}  // namespace Inventory
