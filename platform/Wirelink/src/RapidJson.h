#pragma once
// The one place that includes RapidJSON for this library, so that every
// source sees the same configuration.

#include <rapidjson/document.h>

namespace Wirelink {
namespace details {

using JsonDocument = rapidjson::Document;
using JsonValue = rapidjson::Value;
using JsonAllocator = rapidjson::Document::AllocatorType;

}  // namespace details
}  // namespace Wirelink
