// The camera order of sorted area listings.

#include <algorithm>
#include <string>

#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/CameraElement.h"

namespace Inventory {

bool CCameraElementDescendingSort::operator()(const Wren::Base::CScopedRefptr<CCameraElement>& a,
                                              const Wren::Base::CScopedRefptr<CCameraElement>& b) const {
    if (!b) {
        return false;
    }
    if (!a) {
        return true;
    }
    const std::string left = a->GetCameraElementName();
    const std::string right = b->GetCameraElementName();
    // Unsigned bytes, so that names with bytes above 0x7F (UTF-8) sort after
    // plain ASCII whatever the signedness of char.
    return std::lexicographical_compare(
        left.begin(), left.end(), right.begin(), right.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace Inventory
