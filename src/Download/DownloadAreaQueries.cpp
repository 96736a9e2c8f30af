// The area queries of the download manager: a search by parameter and one
// area by id, answered from the held model where it can.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"
#include "Resource/Entity/Logical/SearchElementByParam.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

namespace {

using AreaFieldList = std::vector<std::shared_ptr<CAreaCustomField>>;

// New wrappers around copies of the fields, so that a copy of an area can be
// changed without changing the fields of the area or definitions it came
// from.
AreaFieldList CopyFields(const AreaFieldList& fields) {
    AreaFieldList copies;
    copies.reserve(fields.size());
    for (const std::shared_ptr<CAreaCustomField>& field : fields) {
        if (field) {
            copies.push_back(std::make_shared<CAreaCustomField>(*field->GetDataPtr()));
        }
    }
    return copies;
}

// The held area's record as a stand-alone area: its own custom fields first,
// then every defined field it lacks, in ascending id order.
Wren::Base::CScopedRefptr<CArea> DetachedCopyWithAllFields(const CArea& held) {
    AreaStruct record = held.ToStruct();
    std::set<ID> present;
    for (const std::shared_ptr<CAreaCustomField>& field : record.custom_fields) {
        if (field) {
            present.insert(field->GetVal_id());
        }
    }
    std::map<ID, std::shared_ptr<CAreaCustomField>> definitions;
    CAreaManager::Instance().GetAreaCustomFields(definitions);
    for (const auto& [id, definition] : definitions) {
        if (definition && present.count(id) == 0) {
            record.custom_fields.push_back(definition);
        }
    }
    record.custom_fields = CopyFields(record.custom_fields);
    return Wren::Base::CScopedRefptr<CArea>(new CArea(record));
}

// Whether an answer's first record is the area asked for: a success answer
// without the area reads as a record whose fields all kept their defaults.
bool AnswerHoldsArea(const CmsAreaList& list, int areaId) {
    return !list.area_list.empty() && list.area_list.front().id == static_cast<ID>(areaId);
}

}  // namespace
}  // namespace details

bool CDownloadInventory::SynSearchAreasList(std::vector<Wren::Base::CScopedRefptr<CArea>>& areas,
                                            Wren::Base::Error::ErrorCode& error,
                                            const std::shared_ptr<CGetAreaParam>& param) {
    if (!param) {
        INVENTORY_LOG_ERROR_NARROW("empty, ptr_param");
        error = Wren::Base::Error::ErrorCode(DownloadError::kSubSystem, DownloadError::kMainError,
                                             DownloadError::kRefused);
        return false;
    }
    std::shared_ptr<CSearchAreaResult> result = std::make_shared<CSearchAreaResult>();
    CSearchElementByParam::SynSearchAreasList(param, result);
    if (!result) {
        result = std::make_shared<CSearchAreaResult>();
    }
    error = result->GetVal_error_code();
    result->GetVal_vsArea(areas);
    return error.GetSubError() == 0;
}

bool CDownloadInventory::SynGetAreaByID(Wren::Base::CScopedRefptr<CArea>& area, Wren::Base::Error::ErrorCode& error,
                                        int areaId, unsigned int siteId) {
    if (siteId == kHostWorkstationID) {
        area = CAreaManager::Instance().FindAreaByID(static_cast<ID>(areaId));
        if (area) {
            area = details::DetachedCopyWithAllFields(*area);
            return true;
        }
    }
    CmsAreaList list;
    if (!CmsAreaList::GetAreaByID(list, areaId, siteId)) {
        error = list.error_code;
        return false;
    }
    if (!details::AnswerHoldsArea(list, areaId)) {
        // A missing area is a failure, not an area made up of defaults.
        error = list.error_code;
        DownloadError::SetOwnError(error, DownloadError::kIncompleteAnswer, "no such area");
        INVENTORY_LOG_ERROR_NARROW("failed, area %d of site %u not in the answer", areaId, siteId);
        return false;
    }
    area = Wren::Base::CScopedRefptr<CArea>(new CArea(static_cast<const AreaStruct&>(list.area_list.front())));
    return true;
}

}  // namespace Inventory
