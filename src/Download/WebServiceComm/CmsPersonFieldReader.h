#pragma once
// Reading the person records of an answer: one person's keys relative to its
// prefix, and the custom fields with their preset values, which the person
// answers and the custom field definitions share.
//
// Integers read with the default -1 (an absent id is INVALID_ID), texts with
// the empty text; a flag is true exactly when its integer is 1. Personal
// texts are deciphered for the answering site; whatever the decipher leaves
// (the empty text when it fails) is stored, and nothing read here is logged.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Person/PersonStruct.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

class CPersonFieldReader {
public:
    // `prefix` ends with "/"; `site` is the answering site's id.
    CPersonFieldReader(Wirelink::CRapidJsonProto& doc, std::string prefix, ID site);

    std::int32_t Int(const std::string& key, std::int32_t defaultValue = -1) const;
    ID Id(const std::string& key) const;
    bool Flag(const std::string& key, std::int32_t defaultValue = -1) const;
    std::string Text(const std::string& key) const;
    // The text of `key` deciphered for the answering site.
    std::string Deciphered(const std::string& key) const;
    // The ISO date-time text of `key` in seconds since 1970; -1 for an empty
    // or malformed text.
    std::int64_t Seconds(const std::string& key) const;
    // Elements of the array at `key` (0 when absent).
    int Count(const std::string& key) const;

    // A reader of element `index` (from 1) of the array at `key`.
    CPersonFieldReader Item(const std::string& key, int index) const;

    // Calls each(item) with a reader of every element of the array at
    // `key`, in order (not at all when the array is absent).
    template <typename Each>
    void ForEachItem(const std::string& key, Each each) const {
        const int count = Count(key);
        for (int i = 1; i <= count; ++i) {
            each(Item(key, i));
        }
    }

    const std::string& Prefix() const { return m_prefix; }
    ID Site() const { return m_site; }

private:
    Wirelink::CRapidJsonProto& m_doc;
    std::string m_prefix;
    ID m_site;
};

// One custom field at the reader's prefix ("ID", "CustomFieldName",
// "CustomFieldValue", "CustomFieldType", "PresetValueList/PresetValue").
// The value of a selection field (type 3) names its chosen preset by id;
// it is replaced by that preset's text. Every preset is compared with the
// value as it stands when its turn comes, and all stay listed in order.
CustomFieldInfor ReadCustomField(const CPersonFieldReader& field);

// Appends the custom fields of the array at `arrayKey` below the reader's
// prefix ("CustomFieldList/CustomField") to `out`.
void ReadCustomFieldList(const CPersonFieldReader& reader, const std::string& arrayKey,
                         std::vector<CustomFieldInfor>& out);

}  // namespace details
}  // namespace Inventory
