#pragma once

#include "frameworkapi/tradesettings/SetMgr.h"
#include "frameworkapi/ui/Types.h"

namespace tt {

class PropertyPages;

namespace platform {

/// The id of the button that puts the default rates back; every fee cell has `kFeeRateCell`.
inline constexpr UINT kFeeRateCell = 0x7A01;
inline constexpr UINT kResetFeeRatesCell = 0x7A02;

/// Adds the page on which the user edits `rates`.
void AddFeeRatePage(PropertyPages& pages, FEERATEALLDATA& rates);

}  // namespace platform
}  // namespace tt
