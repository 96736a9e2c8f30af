#include "Download/WebServiceComm/CmsSearchElementParse.h"

#include <utility>
#include <vector>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {
namespace {

constexpr const char* kElementList = "/ResponseStatus/Data/ElementList/";
constexpr const char* kAreaList = "/ResponseStatus/Data/AreaList/";
constexpr const char* kEmapList = "/ResponseStatus/Data/EmapList/";
constexpr const char* kThirdPartyList = "/ResponseStatus/Data/ThirdPartyElementList/";
constexpr const char* kTopAreaArray = "/ResponseStatus/Data/TopAreaList/TopArea";

ID ReadId(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    return static_cast<ID>(doc.get_int64(path, -1));
}

// The name of a searched site, looked up once per page; empty for all sites
// and for a site the manager does not hold.
std::string SiteName(ID site) {
    if (site == INVALID_ID) {
        return std::string();
    }
    const auto station = CWorkStationManager::Instance().FindWorkStationByID(site);
    return station ? station->GetName() : std::string();
}

// Entries [1, count - drop] of the path array at `arrayPath`.
void ReadAreaPath(AreaLinkList& out, Wirelink::CRapidJsonProto& doc, const std::string& arrayPath,
                  int missingAreaType, int drop) {
    const int count = doc.get_count(arrayPath) - drop;
    for (int j = 1; j <= count; ++j) {
        const std::string p = ArrayItemPrefix(arrayPath, j);
        auto brief = std::make_shared<CAreaInfoBrief>();
        brief->SetAreaName(doc.get_string(p + "Name", ""));
        brief->SetAreaType(static_cast<AreaType>(doc.get_int(p + "AreaType", missingAreaType)));
        out.emplace_back(ReadId(doc, p + "ID"), std::move(brief));
    }
}

// Own site of a hit of an all-sites search.
void ReadOwnSite(ElementPathStruct& hit, Wirelink::CRapidJsonProto& doc, const std::string& prefix) {
    hit.site_id = ReadId(doc, prefix + "SiteInfo/SiteID");
    hit.str_site_name = doc.get_string(prefix + "SiteInfo/SiteName", "");
}

void AppendTopAreas(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc) {
    const int count = doc.get_count(kTopAreaArray);
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(kTopAreaArray, i);
        TopAreaStruct top;
        top.id = ReadId(doc, p + "ID");
        top.parent_id = ReadId(doc, p + "ParentID");
        top.workstation_id = 0;
        list.vsTopArea.push_back(top);
    }
}

// Appends the page's hits of one type and gives the type the page's total.
void Store(CmsElementPathList& list, comm_method::ResourceType type, std::vector<ElementPathStruct>& hits) {
    auto& entry = list.map_element_path[type];
    entry.first = list.iTotalNum;
    for (ElementPathStruct& hit : hits) {
        entry.second.push_back(std::move(hit));
    }
}

}  // namespace

bool ParseElementRawData(CmsElementPathList& list, const std::string& raw, ID site, comm_method::ResourceType type) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    // A refusal of the server is an error, not a page without hits.
    Wren::Base::Error::ErrorCode envelope;
    ParseError(envelope, doc);
    if (!IsServerSuccess(envelope)) {
        list.error_code = envelope;
        return false;
    }
    switch (type) {
        case comm_method::RESOURCE_AREA:
            return ParseAreaRawData(list, *doc, site, type);
        case comm_method::RESOURCE_THIRD_PARTY_ELEMENT:
            return ParseThirdPartyRawData(list, *doc, site, type);
        case comm_method::RESOURCE_EMAP:
        case comm_method::RESOURCE_EMAP_CHANGE:
            return ParseEmapRawData(list, *doc, site, type);
        default:
            return ParseLGRawData(list, *doc, site);
    }
}

bool ParseLGRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site) {
    const std::string listPrefix = kElementList;
    list.iTotalNum = doc.get_int(listPrefix + "TotalNum", -1);
    const std::string siteName = SiteName(site);
    const int count = doc.get_count(listPrefix + "Element");
    for (int i = 1; i <= count; ++i) {
        ElementPathStruct hit;
        ElementXmlToStruct(hit, doc, i, site);
        if (site != INVALID_ID) {
            hit.str_site_name = siteName;
        }
        auto& entry = list.map_element_path[hit.iType];
        if (i == 1) {
            entry.first = list.iTotalNum;  // one answer may hold several types; the first one's entry takes the total
        }
        entry.second.push_back(std::move(hit));
    }
    AppendTopAreas(list, doc);
    return true;
}

void ElementXmlToStruct(ElementPathStruct& hit, Wirelink::CRapidJsonProto& doc, int index, ID site) {
    const std::string p = ArrayItemPrefix(std::string(kElementList) + "Element", index);
    hit.iElementID = ReadId(doc, p + "ID");
    hit.iElementID_InRemote = ReadId(doc, p + "IDInRemoteSite");
    hit.strElementName = doc.get_string(p + "Name", "");
    hit.is_checked = doc.get_int(p + "IsChecked", -1) == 1;
    hit.iType = static_cast<comm_method::ResourceType>(doc.get_int(p + "Type", -1));
    hit.is_online = doc.get_int(p + "Online", -1) == 1;
    hit.is_linked_camera = false;

    const std::string related = p + "RelatedElementList/RelatedElement";
    const int relatedCount = doc.get_count(related);
    for (int j = 1; j <= relatedCount; ++j) {
        if (doc.get_int(ArrayItemPrefix(related, j) + "RelatedElementType", -1) == comm_method::RESOURCE_CAMERA) {
            hit.is_linked_camera = true;
            break;
        }
    }

    Wren::Base::StringUtil::String2Array(doc.get_string(p + "AbilitySet", ""), ',', hit.vc_ability);

    hit.site_id = site;
    if (site == INVALID_ID) {
        ReadOwnSite(hit, doc, p);
    }
    const bool local = hit.site_id == kHostWorkstationID;
    if (hit.iType == comm_method::RESOURCE_ALARM_INPUT) {
        hit.alarm_input_type =
            static_cast<AlarmInputStatus::AlarmInputSubType>(doc.get_int(p + "Device/ChannelInfo/AlarmInputType", 0));
    } else if (hit.iType == comm_method::RESOURCE_CAMERA) {
        hit.camera_type = static_cast<CameraType>(
            doc.get_int(local ? p + "Device/ChannelInfo/Type" : p + "RsmChannel/Type", -1));
    }
    hit.sub_device_type = static_cast<EncDevice::DeviceSubType>(doc.get_int(
        local ? p + "Device/DeviceInfo/BaseInfo/DeviceSubCategory" : p + "RsmDevice/DeviceSubCategory", 0));
    ReadAreaPath(hit.area_links, doc, p + "Area", -1, 0);
}

bool ParseAreaRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site,
                      comm_method::ResourceType type) {
    const std::string listPrefix = kAreaList;
    list.iTotalNum = doc.get_int(listPrefix + "TotalNum", -1);
    const std::string siteName = SiteName(site);
    std::vector<ElementPathStruct> hits;
    const int count = doc.get_count(listPrefix + "Area");
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(listPrefix + "Area", i);
        ElementPathStruct hit;
        hit.iElementID = ReadId(doc, p + "ID");
        hit.strElementName = doc.get_string(p + "Name", "");
        hit.area_type = static_cast<AreaType>(doc.get_int(p + "AreaType", -1));
        hit.iType = type;
        hit.is_checked = doc.get_int(p + "IsChecked", -1) == 1;
        hit.site_id = site;
        if (site == INVALID_ID) {
            ReadOwnSite(hit, doc, p);
        } else {
            hit.str_site_name = siteName;
        }
        // An area's path ends with the area itself, which is not part of it.
        ReadAreaPath(hit.area_links, doc, p + "Area", -1, 1);
        hits.push_back(std::move(hit));
    }
    Store(list, type, hits);
    AppendTopAreas(list, doc);
    return true;
}

bool ParseEmapRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site,
                      comm_method::ResourceType type) {
    const std::string listPrefix = kEmapList;
    list.iTotalNum = doc.get_int(listPrefix + "TotalNum", -1);
    const std::string siteName = SiteName(site);
    std::vector<ElementPathStruct> hits;
    const int count = doc.get_count(listPrefix + "Emap");
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(listPrefix + "Emap", i);
        ElementPathStruct hit;
        hit.iElementID = ReadId(doc, p + "ID");
        hit.strElementName = doc.get_string(p + "Name", "");
        hit.iType = type;
        if (site != INVALID_ID) {
            hit.site_id = site;
            hit.str_site_name = siteName;
        }
        ReadAreaPath(hit.area_links, doc, p + "AreaList/Area", 0, 0);
        hits.push_back(std::move(hit));
    }
    Store(list, type, hits);
    return true;
}

bool ParseThirdPartyRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site,
                            comm_method::ResourceType type) {
    const std::string listPrefix = kThirdPartyList;
    list.iTotalNum = doc.get_int(listPrefix + "TotalNum", -1);
    const std::string siteName = SiteName(site);
    std::vector<ElementPathStruct> hits;
    const int count = doc.get_count(listPrefix + "ThirdPartyElement");
    for (int i = 1; i <= count; ++i) {
        const std::string p = ArrayItemPrefix(listPrefix + "ThirdPartyElement", i) + "BaseInfo/";
        ElementPathStruct hit;
        hit.iElementID = ReadId(doc, p + "ID");
        hit.strElementName = doc.get_string(p + "Name", "");
        hit.icon_typename = doc.get_string(p + "TypeName", "");
        hit.is_online = doc.get_int(p + "Online", -1) == 1;
        hit.iType = type;
        hit.site_id = site;
        hit.str_site_name = siteName;
        ReadAreaPath(hit.area_links, doc, p + "Area", 0, 0);
        hits.push_back(std::move(hit));
    }
    Store(list, type, hits);
    return true;
}

}  // namespace details
}  // namespace Inventory
