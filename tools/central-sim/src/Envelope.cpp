#include "central_sim/Envelope.h"

namespace CentralSim {

CEnvelope::CEnvelope() {
    doc_.SetObject();
    auto& alloc = doc_.GetAllocator();
    rapidjson::Value status(rapidjson::kObjectType);
    status.AddMember("ErrorModule", 0, alloc);
    status.AddMember("ErrorCode", 0, alloc);
    status.AddMember("CascadingErrorInfo", "", alloc);
    status.AddMember("Data", rapidjson::Value(rapidjson::kObjectType), alloc);
    doc_.AddMember("ResponseStatus", std::move(status), alloc);
}

void CEnvelope::SetStatus(int errorModule, int errorCode, std::string_view cascadingInfo) {
    auto& alloc = doc_.GetAllocator();
    SetInt(doc_, "/ResponseStatus/ErrorModule", errorModule, alloc);
    SetInt(doc_, "/ResponseStatus/ErrorCode", errorCode, alloc);
    SetString(doc_, "/ResponseStatus/CascadingErrorInfo", cascadingInfo, alloc);
}

int CEnvelope::ErrorModule() const {
    return static_cast<int>(GetInt(doc_, "/ResponseStatus/ErrorModule", -1));
}

int CEnvelope::ErrorCode() const {
    return static_cast<int>(GetInt(doc_, "/ResponseStatus/ErrorCode", -1));
}

rapidjson::Value& CEnvelope::Data() {
    return EnsurePath(doc_, "/ResponseStatus/Data", doc_.GetAllocator());
}

JsonAllocator& CEnvelope::Allocator() {
    return doc_.GetAllocator();
}

rapidjson::Document& CEnvelope::Document() {
    return doc_;
}

void CEnvelope::RemoveErrorCode() {
    RemovePath(doc_, "/ResponseStatus/ErrorCode");
}

std::string CEnvelope::ToString() const {
    return ToJsonText(doc_);
}

std::string ErrorEnvelopeText(int errorModule, int errorCode, std::string_view cascadingInfo) {
    CEnvelope envelope;
    envelope.SetStatus(errorModule, errorCode, cascadingInfo);
    return envelope.ToString();
}

}  // namespace CentralSim
