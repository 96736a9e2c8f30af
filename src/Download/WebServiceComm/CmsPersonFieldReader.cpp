#include "Download/WebServiceComm/CmsPersonFieldReader.h"

#include <utility>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Keystone/PrivateEncrypt.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"
#include "WrenBase/TimeUtil.h"

namespace Inventory {
namespace details {

CPersonFieldReader::CPersonFieldReader(Wirelink::CRapidJsonProto& doc, std::string prefix, ID site)
    : m_doc(doc), m_prefix(std::move(prefix)), m_site(site) {}

std::int32_t CPersonFieldReader::Int(const std::string& key, std::int32_t defaultValue) const {
    return m_doc.get_int(m_prefix + key, defaultValue);
}

ID CPersonFieldReader::Id(const std::string& key) const {
    return static_cast<ID>(m_doc.get_int64(m_prefix + key, -1));
}

bool CPersonFieldReader::Flag(const std::string& key, std::int32_t defaultValue) const {
    return Int(key, defaultValue) == 1;
}

std::string CPersonFieldReader::Text(const std::string& key) const { return m_doc.get_string(m_prefix + key, ""); }

std::string CPersonFieldReader::Deciphered(const std::string& key) const {
    std::string plain;
    Keystone::PrivateEncrypt::PrivateAESDecryptUseSHA(plain, Text(key), m_site, false);
    return plain;
}

std::int64_t CPersonFieldReader::Seconds(const std::string& key) const {
    return static_cast<std::int64_t>(Wren::Base::TimeUtil::ISODatetime2TimeT(Text(key)));
}

int CPersonFieldReader::Count(const std::string& key) const { return m_doc.get_count(m_prefix + key); }

CPersonFieldReader CPersonFieldReader::Item(const std::string& key, int index) const {
    return CPersonFieldReader(m_doc, ArrayItemPrefix(m_prefix + key, index), m_site);
}

CustomFieldInfor ReadCustomField(const CPersonFieldReader& field) {
    constexpr const char* kPresets = "PresetValueList/PresetValue";
    CustomFieldInfor info;
    info.id = field.Id("ID");
    info.name = field.Text("CustomFieldName");
    info.value = field.Text("CustomFieldValue");
    info.custom_field_type_ = static_cast<CustomFieldStatus::CustomFieldType>(field.Int("CustomFieldType"));
    field.ForEachItem(kPresets, [&info](const CPersonFieldReader& preset) {
        StruPresetValue value;
        value.id_preset = preset.Id("ID");
        value.str_preset_value = preset.Text("Value");
        if (info.custom_field_type_ == CustomFieldStatus::CUSTOM_FIELD_SELECTION &&
            Wren::Base::StringUtil::String2T<ID>(info.value) == value.id_preset) {
            info.value = value.str_preset_value;
        }
        info.list_preset_values.push_back(std::move(value));
    });
    return info;
}

void ReadCustomFieldList(const CPersonFieldReader& reader, const std::string& arrayKey,
                         std::vector<CustomFieldInfor>& out) {
    reader.ForEachItem(arrayKey, [&out](const CPersonFieldReader& field) { out.push_back(ReadCustomField(field)); });
}

}  // namespace details
}  // namespace Inventory
