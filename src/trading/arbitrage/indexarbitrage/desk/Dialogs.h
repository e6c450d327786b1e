#pragma once

// The modal dialogs of the plug-in: the order settings, the chase prices, the base price of the sizing, the
// replacement of suspended stocks with its recalculation, and "期现委托", which opens, re-orders or closes.

#include "trading/arbitrage/indexarbitrage/api/Waves.h"

#include <optional>

namespace tt {
class CWnd;
}

namespace tt::trading::indexarbitrage {

/// The modes of "期现委托".
enum TradeBuildMode : int { BUILD_OPEN = 0, BUILD_RESEND = 1, BUILD_CLOSE = 2 };

/// "期现委托" in one of its modes; IDCANCEL at once when the window cannot be made (no selected position to re-order
/// or close). The dialog stays open after each wave, until "返回".
int RunTradeBuild(CWnd* owner, int mode);

/// "委托方式设置" over a copy of a direction's block, on the closing page for modes 2 and 3; 确认 stores it. IDOK or
/// IDCANCEL.
int ShowTradeSetDlg(CWnd* owner, int mode, int direction);

/// "追单补单" with the counts of the lines of each side; nothing when cancelled.
std::optional<ChaseChoice> AskChase(CWnd* owner, const ChaseChoice& shown, int stockLines, int futLines);

/// "设置基准价格": true after 确认, which stores the basis.
bool AskBasePrice(CWnd* owner);
/// "重新计算目标数量": true after 确认, which stores the amount to replace.
bool AskRecalc(CWnd* owner);
/// "替代停牌" over the order being built: true after 确认, which starts the replacement.
bool RunReplace(CWnd* owner);

}  // namespace tt::trading::indexarbitrage
