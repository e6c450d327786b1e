#pragma once

// The modal dialogs of the plug-in: the order settings, the chase prices, the base price of the sizing, the
// replacement of suspended stocks with its recalculation, and "期现委托", which opens, re-orders or closes. Each is
// set up, then shown with DoModal, which answers IDOK or IDCANCEL.

#include "trading/arbitrage/indexarbitrage/api/Waves.h"

#include <optional>

namespace tt {
class CWnd;
}

namespace tt::trading::indexarbitrage {

/// The modes of "期现委托".
enum TradeBuildMode : int { BUILD_OPEN = 0, BUILD_RESEND = 1, BUILD_CLOSE = 2 };

/// "期现委托": its window makes the legs of the mode; it stays open after each wave, until "返回".
class CVQDlg_TradeBuild {
public:
    explicit CVQDlg_TradeBuild(const DeskServices& desk) : m_desk(desk) {}
    void SetMode(int mode) { m_mode = mode; }
    /// IDCANCEL at once for a mode never set, and, once a box has said why, when there is no selected position with
    /// rows to re-order or close.
    int DoModal(CWnd* owner);

private:
    DeskServices m_desk;
    int m_mode = -1;
};

/// "委托方式设置" over a copy of a direction's block, on the closing page for modes 2 and 3; 确认 stores it.
class CVQDialog_TradeSet {
public:
    explicit CVQDialog_TradeSet(const DeskServices& desk) : m_desk(desk) {}
    void SetData(int mode, int direction) { m_mode = mode, m_direction = direction; }
    int DoModal(CWnd* owner);

private:
    DeskServices m_desk;
    int m_mode = 0;
    int m_direction = 0;
};

/// "追单补单": the price modes and offsets of a chase, with the counts of the lines of each side.
class CVQDlg_ChevyOrder {
public:
    void SetStockMode(int mode, int offset) { m_choice.stockMode = mode, m_choice.stockOffset = offset; }
    void SetFutMode(int mode, int offset) { m_choice.futMode = mode, m_choice.futOffset = offset; }
    void SetCounts(int futures, int stocks) { m_futures = futures, m_stocks = stocks; }
    int DoModal(CWnd* owner);
    int GetStockMode(int& offset) const { return offset = m_choice.stockOffset, m_choice.stockMode; }
    int GetFutMode(int& offset) const { return offset = m_choice.futOffset, m_choice.futMode; }
    const ChaseChoice& Choice() const { return m_choice; }

private:
    ChaseChoice m_choice{.futMode = 7, .futOffset = 10};
    int m_futures = 0, m_stocks = 0;
};

/// "设置基准价格": 确认 stores the price basis of the sizing.
class CVQDlg_SetBasePrice {
public:
    explicit CVQDlg_SetBasePrice(CTradeSetMgr& settings) : m_settings(settings) {}
    int DoModal(CWnd* owner);

private:
    CTradeSetMgr& m_settings;
};

/// "重新计算目标数量": 确认 stores the amount to replace.
class VQDlg_ReCalc {
public:
    explicit VQDlg_ReCalc(CReplaceStopStockMgr& replacement) : m_replacement(replacement) {}
    int DoModal(CWnd* owner);

private:
    CReplaceStopStockMgr& m_replacement;
};

/// "替代停牌" over the order being built: 确认 starts the replacement.
class CVQDlg_Replace {
public:
    explicit CVQDlg_Replace(const DeskServices& desk) : m_desk(desk) {}
    int DoModal(CWnd* owner);

private:
    DeskServices m_desk;
};

/// "委托方式设置" of the trade settings, as its "设置..." buttons open it.
int ShowTradeSetDlg(CWnd* owner, const DeskServices& desk, int mode, int direction);

/// The chase dialog as the waves ask for it: the choice, or nothing when cancelled.
std::optional<ChaseChoice> AskChase(CWnd* owner, const ChaseChoice& shown, int stockLines, int futLines);

}  // namespace tt::trading::indexarbitrage
