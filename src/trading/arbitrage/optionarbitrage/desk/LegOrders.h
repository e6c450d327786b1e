#pragma once

// The confirmation panels of a position's orders: opening, closing, and re-ordering what an opening or a closing
// left unfilled. Each shows one order row per leg with its quantity, trade type, price mode and price from the live
// book, totals per side, and lets the user leave out legs that stand at a price limit.

#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/desk/PanelDialog.h"

namespace tt::trading::optionarbitrage {

class OptionPosition;
class OptionPositionBook;

/// From an order list of the desk to the panel or pane that holds it: the rows changed.
inline constexpr UINT WM_ORDERLIST_CHANGED = 0x5244;

/// How many of the rows stand at the upper limit, at the lower limit, or do not trade.
struct LimitCounts {
    int up = 0, down = 0, halted = 0;
};
LimitCounts CountLimits(std::span<const OPENPOSPARAM> rows);
/// Whether a leg of a limit state is ordered, with the user's choice for each limit; a halted leg never is.
bool OrdersAtLimit(int limitState, bool includeUp, bool includeDown);

/// The orders of each side and their amount.
struct SideTotals {
    int buys = 0, sells = 0;
    double buyAmount = 0, sellAmount = 0;
    void Add(const OPENPOSPARAM& row, double contractUnit);
};

/// Fills a row's price mode, offset and trade type from the settings of its side; false when the settings name no
/// trade type of the account kind.
bool ApplyLegSettings(OPENPOSPARAM& row, const LEGKINDSET& settings, int accountKind, int modeTable);
/// The row's price from the live book: its mode, offset and side, deep enough for `depth`.
void PriceRow(const DeskQuotes& quotes, OPENPOSPARAM& row, int depth);

/// The current position's head and legs, as the panels and the status list show them.
struct PositionLegs {
    STRATEGYTLHEAD head;
    std::vector<OPENPOSPARAM> rows;
};
/// Nothing while no position is current.
std::optional<PositionLegs> CurrentLegs(const OptionPositionBook& positions);

/// The list of a confirmation panel: the rows, their totals and the limit choices.
class CVQList_LegOrders : public CVQList_Base {
public:
    explicit CVQList_LegOrders(const DeskServices& desk);
    /// Recomputes for each choice that changed.
    void SetFilters(bool includeUp, bool includeDown);
    /// While set, the timer leaves the rows alone: they are being handed over.
    void SetSending(bool sending) { m_sending = sending; }
    /// The rows as shown, an unticked one with quantity 0.
    std::vector<OPENPOSPARAM> RowsToSend() const;
    virtual void Recompute() = 0;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

    /// Shows the rows and their totals and tells the panel.
    void ShowRows(std::vector<OPENPOSPARAM> rows, const SideTotals& totals, std::string marginText = {});
    /// Ticks every row: once, when the legs first come.
    void TickAll();

    DeskServices m_desk;
    bool m_includeUp = true, m_includeDown = true;
    bool m_withMargin = false, m_checkable = true;
    int m_timerPeriod = 1000;

private:
    bool m_sending = false;
    VQCtrlGroup_Item *m_buyLine = nullptr, *m_sellLine = nullptr, *m_marginLine = nullptr;
};

/// "平仓确认": the legs of the current position reversed, for what is still held.
class CVQList_ClosePosPanel : public CVQList_LegOrders {
public:
    using CVQList_LegOrders::CVQList_LegOrders;
    void Recompute() override;
};

/// "开仓补单" and "平仓补单": what the phase left unfilled, with the position's own settings of that phase.
class CVQList_RebuyPanel : public CVQList_LegOrders {
public:
    CVQList_RebuyPanel(const DeskServices& desk, bool opening);
    void SetTradeSet(const LEGTRADESET& set) { m_set = set; }
    void Recompute() override;

private:
    bool m_opening;
    LEGTRADESET m_set;
};

/// "开仓规模" of a position: the sets it opened, or "-.--" where they are not known.
std::string ScaleText(const STRATEGYTLHEAD& head);

/// The panel around such a list.
class CVQWnd_OrderPanel : public CVQWnd_DeskPanel {
public:
    /// "确认开仓", "确认平仓", "开仓补单" or "平仓补单", and the hint that says what it does.
    CVQWnd_OrderPanel(const DeskServices& desk, std::string confirmText, std::string hint)
        : m_desk(desk), m_confirmText(std::move(confirmText)), m_hintText(std::move(hint))
    {
    }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual CVQList_LegOrders& List() = 0;
    virtual void Confirm() = 0;
    virtual void EditSettings() = 0;
    /// The title and the figure beside the scale, after each recomputation: the current position's name and its
    /// floating profit.
    virtual void ShowHead();
    /// The sets of a position beside "开仓规模", "-.--" where they are not known.
    void ShowScaleOf(const STRATEGYTLHEAD& head);

    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnDraw(CDC& dc) override;

    DeskServices m_desk;
    double m_scale = 0;
    int m_includeUp = 1, m_includeDown = 1;
    VQCtrlGroup_Item *m_title = nullptr, *m_scaleCaption = nullptr, *m_scaleEdit = nullptr, *m_unit = nullptr,
                     *m_figureCaption = nullptr, *m_figure = nullptr, *m_hint = nullptr, *m_confirm = nullptr,
                     *m_cancel = nullptr, *m_up = nullptr, *m_down = nullptr, *m_halted = nullptr,
                     *m_settings = nullptr, *m_scaleNotKnown = nullptr;

private:
    std::string m_confirmText, m_hintText;
};

/// Runs "平仓确认" for the current position, whose head the caller found; true when closing started.
bool RunCloseConfirm(CWnd* owner, const DeskServices& desk, const STRATEGYTLHEAD& head);
/// Runs the re-order of the current position's phase; true when it was sent.
bool RunReorder(CWnd* owner, const DeskServices& desk, bool opening);
/// The current position, for a close or a re-order, which take over the legs' order slots: while one of its orders
/// still works, the user is told so (`text`, `caption`, `flags`) and nothing is given.
std::shared_ptr<OptionPosition> PositionWithoutWorkingOrders(CWnd* owner, const OptionPositionBook& positions,
                                                             std::string_view text, std::string_view caption,
                                                             UINT flags);

}  // namespace tt::trading::optionarbitrage
