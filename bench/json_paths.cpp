// How much reading a large element list by slash paths costs next to
// parsing it.
//
// A generated answer shaped like an element page (many keys per element,
// nested objects, a nested list) is parsed, then every field of every element
// is read the way the parsers read them: a prefix
// "/ResponseStatus/Data/ElementList/Element[i]/" plus a key, the path built
// as a new string for every read. The baseline resolves every path from the
// root with RapidJSON's own JSON Pointer, which is what a document without
// the prefix cursor does.
//
// Usage: bench_json_paths [elements]   (default 60000, about 75 MB)
// The last lines are "name: value" pairs.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Wirelink/RapidJsonProto.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keys of one element, read in the order a parser reads them; nested keys
// carry their sub-path.
const std::vector<std::string> kIntKeys = {
    "ID", "Type", "Online", "WakeupState", "Disabled", "AreaID", "Method", "SiteID",
    "PictureStorageCfg/SettingID",
    "Device/DeviceInfo/BaseInfo/ID", "Device/DeviceInfo/BaseInfo/DeviceCategory",
    "Device/DeviceInfo/BaseInfo/DeviceSubCategory", "Device/DeviceInfo/BaseInfo/IPVersion",
    "Device/DeviceInfo/BaseInfo/ProtocolTypeCategory", "Device/DeviceInfo/BaseInfo/SecureEncryptType",
    "Device/DeviceInfo/BaseInfo/DeviceClass",
    "Device/ChannelInfo/ID", "Device/ChannelInfo/No", "Device/ChannelInfo/Type",
    "Device/ChannelInfo/ProtocolType", "Device/ChannelInfo/RemoteID", "Device/ChannelInfo/RelatedChannelPort",
    "Device/ChannelInfo/MultiStreamProto", "Device/ChannelInfo/Adaption/StreamType",
    "Device/ChannelInfo/Adaption/IsSupportPlayBack",
};
const std::vector<std::string> kTextKeys = {
    "GUID", "Name", "Permission", "AreaName", "AbilitySet", "PlaybackTimeLimit",
    "Device/DeviceInfo/Permission",
    "Device/DeviceInfo/BaseInfo/TovikSubSerial", "Device/DeviceInfo/BaseInfo/LoginAddress",
    "Device/DeviceInfo/BaseInfo/Alias", "Device/DeviceInfo/BaseInfo/StreamSecretKey",
    "Device/DeviceInfo/BaseInfo/AddByOvlink/OvlinkProtocolVersion",
    "Device/ChannelInfo/CameraOPCALNo", "Device/ChannelInfo/RelatedChannelAddress",
    "AbilityExtend/DoorControl", "AbilityExtend/DoorStatusDiaplay",
};
constexpr int kRelatedPerElement = 3;

std::string ElementText(int i) {
    const std::string n = std::to_string(i);
    std::string t = "{";
    t += "\"ID\":" + n + ",\"Type\":1001,\"Online\":1,\"WakeupState\":0,\"Disabled\":0,\"AreaID\":" +
         std::to_string(i % 500) + ",\"Method\":0,\"SiteID\":0,";
    t += "\"GUID\":\"5f0c6a1e-" + n + "-4c5e-9a57-2b1d0f3e8c41\",\"Name\":\"Camera " + n +
         " \\\"Gate\\\"\",\"Permission\":\"1,2,3,4,5,6,7,8\",\"AreaName\":\"Area " + std::to_string(i % 500) +
         "\",\"AbilitySet\":\"31,5033,1001,1002\",\"PlaybackTimeLimit\":\"30\",";
    t += "\"PictureStorageCfg\":{\"SettingID\":3},";
    t += "\"Device\":{\"DeviceInfo\":{\"Permission\":\"1,2,3\",\"BaseInfo\":{\"ID\":" + std::to_string(4000000000LL + i) +
         ",\"DeviceCategory\":2001,\"DeviceSubCategory\":12,\"IPVersion\":4,\"ProtocolTypeCategory\":1,"
         "\"SecureEncryptType\":1,\"DeviceClass\":6,\"TovikSubSerial\":\"DS-" + n +
         "\",\"LoginAddress\":\"10.0." + std::to_string(i % 250) + ".17\",\"Alias\":\"nvr-" + n +
         "\",\"StreamSecretKey\":\"q2VyeS1zZWNyZXQta2V5LTEyMzQ1Njc4OTA=\","
         "\"AddByOvlink\":{\"OvlinkProtocolVersion\":\"v2.1\"}}},";
    t += "\"ChannelInfo\":{\"ID\":" + n + ",\"No\":" + std::to_string(i % 64 + 1) +
         ",\"Type\":1,\"ProtocolType\":0,\"RemoteID\":0,\"RelatedChannelPort\":8000,\"MultiStreamProto\":3,"
         "\"CameraOPCALNo\":\"opcal-" + n + "\",\"RelatedChannelAddress\":\"10.1.1.1\","
         "\"Adaption\":{\"StreamType\":1,\"IsSupportPlayBack\":1}}},";
    t += "\"AbilityExtend\":{\"DoorControl\":\"open,close\",\"DoorStatusDiaplay\":\"1\"},";
    t += "\"RelatedElementList\":{\"RelatedElement\":[";
    for (int r = 0; r < kRelatedPerElement; ++r) {
        t += (r ? "," : "") + std::string("{\"RelatedElementType\":1003,\"RelatedElementID\":") +
             std::to_string(i * 10 + r) + "}";
    }
    t += "]},\"Area\":[{\"ID\":" + std::to_string(i % 500) + ",\"Name\":\"Area\",\"AreaType\":0}]}";
    return t;
}

std::string PageText(int elements) {
    std::string text = "{\"ResponseStatus\":{\"ErrorModule\":0,\"ErrorCode\":0,\"CascadingErrorInfo\":\"\","
                       "\"Data\":{\"ElementList\":{\"TotalNum\":" + std::to_string(elements) + ",\"Element\":[";
    for (int i = 1; i <= elements; ++i) {
        text += (i > 1 ? "," : "") + ElementText(i);
    }
    return text + "]}}}}";
}

// Best of several runs, in seconds.
double Time(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Reads every field through the document's API; returns a checksum so the
// reads cannot be dropped.
std::int64_t ReadAll(Wirelink::CRapidJsonProto& doc) {
    std::int64_t sum = 0;
    const int count = doc.get_count("/ResponseStatus/Data/ElementList/Element");
    sum += doc.get_int("/ResponseStatus/ErrorCode", -1) + doc.get_int("/ResponseStatus/Data/ElementList/TotalNum", -1);
    for (int i = 1; i <= count; ++i) {
        const std::string prefix = "/ResponseStatus/Data/ElementList/Element[" + std::to_string(i) + "]/";
        for (const std::string& key : kIntKeys) {
            sum += doc.get_int64(prefix + key, -1);
        }
        for (const std::string& key : kTextKeys) {
            sum += static_cast<std::int64_t>(doc.get_string(prefix + key, "").size());
        }
        const int related = doc.get_count(prefix + "RelatedElementList/RelatedElement");
        for (int r = 1; r <= related; ++r) {
            const std::string sub = prefix + "RelatedElementList/RelatedElement[" + std::to_string(r) + "]/";
            sum += doc.get_int(sub + "RelatedElementType", -1) + doc.get_int(sub + "RelatedElementID", -1);
        }
        const int areas = doc.get_count(prefix + "Area");
        for (int a = 1; a <= areas; ++a) {
            const std::string sub = prefix + "Area[" + std::to_string(a) + "]/";
            sum += doc.get_int(sub + "ID", -1) + doc.get_int(sub + "AreaType", -1);
            sum += static_cast<std::int64_t>(doc.get_string(sub + "Name", "").size());
        }
    }
    return sum;
}

// Only the caller's side of ReadAll: the same path strings built the same
// way, with no document. What is left of ReadAll's time is the document's.
std::int64_t BuildPathsOnly(int count) {
    std::int64_t sum = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string prefix = "/ResponseStatus/Data/ElementList/Element[" + std::to_string(i) + "]/";
        for (const std::string& key : kIntKeys) {
            sum += static_cast<std::int64_t>((prefix + key).size());
        }
        for (const std::string& key : kTextKeys) {
            sum += static_cast<std::int64_t>((prefix + key).size());
        }
        sum += static_cast<std::int64_t>((prefix + "RelatedElementList/RelatedElement").size());
        for (int r = 1; r <= kRelatedPerElement; ++r) {
            const std::string sub = prefix + "RelatedElementList/RelatedElement[" + std::to_string(r) + "]/";
            sum += static_cast<std::int64_t>((sub + "RelatedElementType").size() + (sub + "RelatedElementID").size());
        }
        sum += static_cast<std::int64_t>((prefix + "Area").size());
        const std::string sub = prefix + "Area[1]/";
        sum += static_cast<std::int64_t>((sub + "ID").size() + (sub + "AreaType").size() + (sub + "Name").size());
    }
    return sum;
}

// The same reads, each resolved from the root by a JSON Pointer (0-based).
std::int64_t ReadAllFromRoot(const rapidjson::Document& doc) {
    auto node = [&](const std::string& path) { return rapidjson::Pointer(path.c_str()).Get(doc); };
    std::int64_t sum = 0;
    const rapidjson::Value* list = node("/ResponseStatus/Data/ElementList/Element");
    const int count = list != nullptr && list->IsArray() ? static_cast<int>(list->Size()) : 0;
    for (int i = 0; i < count; ++i) {
        const std::string prefix = "/ResponseStatus/Data/ElementList/Element/" + std::to_string(i) + "/";
        for (const std::string& key : kIntKeys) {
            const rapidjson::Value* v = node(prefix + key);
            sum += v != nullptr && v->IsInt64() ? v->GetInt64() : -1;
        }
        for (const std::string& key : kTextKeys) {
            const rapidjson::Value* v = node(prefix + key);
            sum += v != nullptr && v->IsString() ? static_cast<std::int64_t>(std::string(v->GetString()).size()) : 0;
        }
        for (int r = 0; r < kRelatedPerElement; ++r) {
            const std::string sub = prefix + "RelatedElementList/RelatedElement/" + std::to_string(r) + "/";
            for (const char* key : {"RelatedElementType", "RelatedElementID"}) {
                const rapidjson::Value* v = node(sub + key);
                sum += v != nullptr && v->IsInt() ? v->GetInt() : -1;
            }
        }
        for (const char* key : {"ID", "AreaType"}) {
            const rapidjson::Value* v = node(prefix + "Area/0/" + key);
            sum += v != nullptr && v->IsInt() ? v->GetInt() : -1;
        }
        const rapidjson::Value* name = node(prefix + "Area/0/Name");
        sum += name != nullptr && name->IsString() ? static_cast<std::int64_t>(name->GetStringLength()) : 0;
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const int elements = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60000;
    const int runs = 5;
    const std::string text = PageText(elements);
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    const int readsPerElement = static_cast<int>(kIntKeys.size() + kTextKeys.size()) + 2 + 2 * kRelatedPerElement + 4;
    std::printf("element list: %d elements, %.1f MB, %d reads per element\n", elements, megabytes, readsPerElement);

    // Parse and read are timed apart, each the best of several runs, so that
    // the ratio is not the difference of two noisy numbers.
    Wirelink::CRapidJsonProto doc;
    const double parse = Time(runs, [&] { doc.parse(text); });
    std::int64_t checksum = 0;
    const double read = Time(runs, [&] { checksum = ReadAll(doc); });

    std::int64_t pathChecksum = 0;
    const double paths = Time(runs, [&] { pathChecksum = BuildPathsOnly(elements); });

    rapidjson::Document plain;
    plain.Parse(text.c_str(), text.size());
    std::int64_t rootChecksum = 0;
    const double readFromRoot = Time(1, [&] { rootChecksum = ReadAllFromRoot(plain); });

    const double reads = static_cast<double>(elements) * readsPerElement;
    std::printf("parse:              %8.1f ms (%.0f MB/s)\n", parse * 1e3, megabytes / parse);
    std::printf("read every field:   %8.1f ms (%.0f ns per read, checksum %lld)\n", read * 1e3, read / reads * 1e9,
                static_cast<long long>(checksum));
    std::printf("  of which paths:   %8.1f ms (building the path strings alone, checksum %lld)\n", paths * 1e3,
                static_cast<long long>(pathChecksum));
    std::printf("same, from the root:%8.1f ms (%.0f ns per read, checksum %lld)\n", readFromRoot * 1e3,
                readFromRoot / reads * 1e9, static_cast<long long>(rootChecksum));
    std::printf("json/parse-ms: %.1f\n", parse * 1e3);
    std::printf("json/read-ms: %.1f\n", read * 1e3);
    std::printf("json/paths-ms: %.1f\n", paths * 1e3);
    std::printf("json/read-over-parse: %.2f\n", read / parse);
    std::printf("json/document-read-over-parse: %.2f\n", (read - paths) / parse);
    std::printf("json/root-read-over-parse: %.2f\n", readFromRoot / parse);
    std::printf("json/cursor-speedup: %.1f\n", readFromRoot / read);
    return 0;
}
