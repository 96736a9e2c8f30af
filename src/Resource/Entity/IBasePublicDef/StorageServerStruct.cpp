#include "Resource/Entity/IBasePublicDef/StorageServerStruct.h"

#include <array>

namespace Inventory {

namespace details {

// Indexed by the medium plus one, from STORAGE_MEDIA_FIRST (-1) to STORAGE_MEDIA_LAST (10).
constexpr std::array<std::int32_t, STORAGE_MEDIA_LAST - STORAGE_MEDIA_FIRST + 1>
    kRecordServerTypeByMedia = {1, 1, 1, 1, 6, 4, 5, 0, 7, 0, 0, 10};

}  // namespace details

RecordServerType StorageServerStruct::SwitchRecordServerType(StorageMediaType media) {
    if (media < STORAGE_MEDIA_FIRST || media > STORAGE_MEDIA_LAST) {
        return RECORD_SERVER_NONE;
    }
    return static_cast<RecordServerType>(
        details::kRecordServerTypeByMedia[static_cast<std::size_t>(media - STORAGE_MEDIA_FIRST)]);
}

}  // namespace Inventory
