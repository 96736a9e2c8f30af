/*
 * Writes a value as compact JSON in one recursive walk, skipping the named members at every level
 * without changing the document. Scalars go straight to RapidJSON's writer; an object is first
 * scanned for a left-out name, and only when it has one is its member order worked out as repeated
 * removal would leave it. The text gathers in a local buffer, so a refusal part way leaves the
 * caller's string alone.
 */
#include "JsonTextWithout.h"

#include <cstdint>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "NameEquality.h"

namespace Wirelink {
namespace details {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

class CWriterWithout {
public:
    CWriterWithout(Writer& writer, const std::string_view* leftOut, std::size_t count)
        : m_writer(writer), m_leftOut(leftOut), m_count(count) {}

    // False at the first double (nothing more is written).
    bool Write(const JsonValue& value) {
        switch (value.GetType()) {
            case rapidjson::kObjectType: return WriteObject(value);
            case rapidjson::kArrayType:
                m_writer.StartArray();
                for (const JsonValue& item : value.GetArray()) {
                    if (!Write(item)) {
                        return false;
                    }
                }
                return m_writer.EndArray(value.Size());
            case rapidjson::kNumberType:
                // Only doubles that would be written count: one inside a left-out member is never
                // reached and refuses nothing.
                return !value.IsDouble() && value.Accept(m_writer);
            default: return value.Accept(m_writer);  // null, booleans, strings
        }
    }

private:
    bool LeftOut(const JsonValue& name) const {
        for (std::size_t at = 0; at < m_count; ++at) {
            if (NameIs(name, m_leftOut[at])) {
                return true;
            }
        }
        return false;
    }

    bool WriteMember(const JsonValue::Member& member) {
        m_writer.Key(member.name.GetString(), member.name.GetStringLength());
        return Write(member.value);
    }

    bool WriteObject(const JsonValue& object) {
        const auto members = object.MemberBegin();
        const std::uint32_t n = object.MemberCount();
        std::uint32_t first = 0;  // the first member left out, or n
        // Stopping at the first match lets an object with nothing to leave out be written after
        // one scan, without allocating an order.
        while (first < n && !LeftOut(members[first].name)) {
            ++first;
        }
        m_writer.StartObject();
        if (first == n) {  // the usual object: every member, in order
            for (std::uint32_t position = 0; position < n; ++position) {
                if (!WriteMember(members[position])) {
                    return false;
                }
            }
            return m_writer.EndObject(n);
        }
        const std::vector<std::uint32_t> order = OrderLeft(object);
        for (const std::uint32_t position : order) {
            if (!WriteMember(members[position])) {
                return false;
            }
        }
        return m_writer.EndObject(static_cast<rapidjson::SizeType>(order.size()));
    }

    // The positions of the members RemoveMember leaves, in the order it
    // leaves them.
    std::vector<std::uint32_t> OrderLeft(const JsonValue& object) const {
        const auto members = object.MemberBegin();
        std::vector<std::uint32_t> order(object.MemberCount());
        for (std::uint32_t position = 0; position < order.size(); ++position) {
            order[position] = position;
        }
        // Names are taken in the order given because it can change the result: from a, b, c, d,
        // leaving out a then b gives d, c, while b then a gives c, d.
        for (std::size_t at = 0; at < m_count; ++at) {
            for (;;) {
                // The search restarts at the front after each removal, since the member moved in
                // may carry the same name: in a, b, a the last a replaces the first and must go
                // too.
                std::size_t found = 0;
                while (found < order.size() && !NameIs(members[order[found]].name, m_leftOut[at])) {
                    ++found;
                }
                if (found == order.size()) {
                    break;
                }
                // Mirrors the move on positions alone, so the document's own members stay put.
                order[found] = order.back();
                order.pop_back();
            }
        }
        return order;
    }

    Writer& m_writer;
    const std::string_view* const m_leftOut;
    const std::size_t m_count;
};

}  // namespace

bool WriteJsonWithout(const JsonValue& value, const std::string_view* leftOut, std::size_t count, std::string& out) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    if (!CWriterWithout(writer, leftOut, count).Write(value)) {
        return false;
    }
    out.append(buffer.GetString(), buffer.GetSize());
    return true;
}

}  // namespace details
}  // namespace Wirelink
