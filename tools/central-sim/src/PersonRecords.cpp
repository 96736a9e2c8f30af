// The person records of the simulated person-credential service: persons
// in their answer form and the custom person field definitions.

#include <utility>

#include "central_sim/Generator.h"
#include "central_sim/Json.h"

namespace CentralSim {

std::string PersonCipherText(const std::string& plain, std::uint32_t siteId) {
    return "ENC[" + std::to_string(siteId) + "]:" + plain;
}

rapidjson::Document MakePersonRecord(const PersonSpecStruct& spec) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    const auto secret = [&spec](const std::string& plain) { return PersonCipherText(plain, spec.siteId); };
    const std::string b = "BaseInfo/";
    SetFields(doc, {
        {"ID", spec.id},
        {b + "FullName", secret(spec.fullName)},
        {b + "GivenName", secret(spec.fullName.substr(0, spec.fullName.find(' ')))},
        {b + "FamilyName", secret(spec.fullName.substr(spec.fullName.find(' ') + 1))},
        {b + "Description", secret("generated person")},
        {b + "Email", secret("person" + std::to_string(spec.id) + "@example.test")},
        {b + "PhoneNum", secret(spec.phone)},
        {b + "Gender", spec.id % 2},
        {b + "PersonCode", spec.personCode},
        {b + "PersonGroupID", spec.groupId},
        {b + "FullPath", "All Persons"},
        {b + "IsNeedShowGroupName", 1},
        {b + "DisableStatus", 0},
        {b + "DisableReason", ""},
        {b + "PhotoUrl", "/pictures/" + std::to_string(spec.id) + ".jpg"},
        {b + "SmallPhotoUrl", "/pictures/" + std::to_string(spec.id) + "-small.jpg"},
        {b + "Type", spec.type},
        {b + "BeginDate", "2026-01-01T00:00:00Z"},
        {b + "EndDate", "2036-01-01T00:00:00Z"},
    }, a);

    SetObjectList(
        doc, "CustomFieldList/CustomField", spec.customFields,
        [&a](rapidjson::Value& item, const auto& field) {
            SetInt(item, "ID", field.id, a);
            SetString(item, "CustomFieldName", field.name, a);
            SetString(item, "CustomFieldValue", field.value, a);
            SetInt(item, "CustomFieldType", field.type, a);
        },
        a);

    const std::pair<int, std::string> texts[] = {{4, "1,2"},
                                                 {7, secret(spec.identityCode)},
                                                 {11, "Room " + std::to_string(spec.id)},
                                                 {20, "R-" + std::to_string(spec.id)}};
    SetObjectList(
        doc, "Additionalinfos/Additionalinfo", texts,
        [&a](rapidjson::Value& item, const std::pair<int, std::string>& text) {
            SetInt(item, "Type", text.first, a);
            SetString(item, "Value", text.second, a);
        },
        a);

    SetObjectRows(
        doc, "CardList/Card", 1,
        [&](rapidjson::Value& card, std::size_t) {
            SetFields(card, {
                {"ID", spec.id},
                {"CardNo", "C" + std::to_string(spec.id)},
                {"SecondbandCardNo", ""},
                {"Type", 1},
                {"IsVirtualCard", 0},
                {"IsTempCard", 0},
                {"Status", 1},
                {"DisableStatus", 0},
                {"DisableReason", ""},
            }, a);
        },
        a);

    SetObjectRows(
        doc, "FingerPrintList/FingerPrint", 1,
        [&](rapidjson::Value& print, std::size_t) {
            SetInt(print, "ID", spec.id, a);
            SetString(print, "Data", "ZmluZ2VycHJpbnQ=", a);
            SetInt(print, "Type", 1, a);
            SetString(print, "Name", "right thumb", a);
            SetString(print, "RelatedCardNo", "C" + std::to_string(spec.id), a);
        },
        a);
    return doc;
}

rapidjson::Document MakePersonCustomFieldRecord(std::uint32_t id, const std::string& name, int type,
                                                const std::vector<std::pair<std::uint32_t, std::string>>& presets) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    SetInt(doc, "ID", id, a);
    SetString(doc, "CustomFieldName", name, a);
    SetString(doc, "CustomFieldValue", "", a);
    SetInt(doc, "CustomFieldType", type, a);
    SetObjectList(
        doc, "PresetValueList/PresetValue", presets,
        [&a](rapidjson::Value& item, const std::pair<std::uint32_t, std::string>& preset) {
            SetInt(item, "ID", preset.first, a);
            SetString(item, "Value", preset.second, a);
        },
        a);
    return doc;
}

}  // namespace CentralSim
