/*
 * Decides whether a drag may be dropped and passes on the security it carries; both functions look
 * for the same payload under `kDragStock`, so what is accepted can also be taken.
 */
#include "info/companyprofile/SecurityDrop.h"

#include "quotes/hub/api/ClassKinds.h"

namespace tt::profile {

DropEffect SecurityDropEffect(const DragData& data, HWND target)
{
    return data.source != target && data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock) ? DropEffect::Accept
                                                                                            : DropEffect::None;
}

void TakeDroppedSecurity(const DragData& data, const SecurityDropped& onDrop)
{
    // An empty `onDrop` is passed over, since calling an empty std::function throws.
    if (const auto* security = data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock); security && onDrop)
        onDrop(*security);
}

}  // namespace tt::profile
