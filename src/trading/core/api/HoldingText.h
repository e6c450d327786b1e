#pragma once

// What the close panes of the desks show beside their positions, and ask before one closes or is deleted.

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tt::trading {

/// "持多 12.34万元": a side's market value in yuan, shown in ten thousands.
inline std::string HoldingText(std::string_view side, double value)
{
    return Format("%s %0.2f万元", side, value / 10000);
}

/// The same of a value that may not be known yet: "持多 -.--万元".
inline std::string HoldingText(std::string_view side, std::optional<double> value)
{
    return value ? HoldingText(side, *value) : Format("%s -.--万元", side);
}

/// The questions before "平仓" closes the chosen position: none chosen, or one that closes already, is told of; one
/// that still opens closes only when the user says so. True when the close may start.
inline bool MayStartClosing(const CWnd* owner, bool closable, bool stillOpening)
{
    if (!closable) {
        VQMessageBox(owner, "平仓失败，不存在可平仓记录或者记录已经开始平仓！", "平仓失败", MB_ICONINFORMATION);
        return false;
    }
    return !stillOpening ||
           VQMessageBox(owner, "开仓还没有完成，是否开始平仓？", "平仓确认", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

/// "删除" of a position in a desk's list: asks whether the position of this name goes, and where the user says so
/// deletes it by `remove` and tells how that ended. True when it was deleted.
inline bool DeleteWhenConfirmed(const CWnd* owner, std::string_view name, const std::function<bool()>& remove)
{
    if (VQMessageBox(owner, Format("确定要删除该头寸[%s]?  ", name), "删除确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const bool deleted = remove();
    VQMessageBox(owner, deleted ? "删除成功！" : "删除失败！", deleted ? "成功" : "失败", MB_ICONINFORMATION);
    return deleted;
}

}  // namespace tt::trading
