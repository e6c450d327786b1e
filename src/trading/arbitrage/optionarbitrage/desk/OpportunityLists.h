#pragma once

// The lists of the opportunity monitor: the underlyings, the parity table of one underlying, and the best vertical
// and box spreads. A click makes the opportunity the strategy waiting to be opened; a double click on a profitable
// one opens it at once.

#include "trading/arbitrage/optionarbitrage/api/Monitor.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::optionarbitrage {

/// How much of a cell the annualised rate fills: all of it at 20 % a year.
double RateBarFraction(double annualised);
/// The month heads of the parity table: "yymm" of the call expiry of each month slot, read from the middle rows;
/// empty where none of them has that month.
std::array<std::string, 4> ParityMonthHeads(std::span<const OPSTRIKEROW> rows);
/// The combination of a parity cell: buy the underlying, sell the call, buy the put, pay the strike in cash. Without
/// a quote of either option at its place in the desk's quotes it has its name only.
OPSELECTEDROW BuildParityLegs(const DeskQuotes& quotes, const stock_hq& underlying, const OPSTRIKEROW& row, int month);
/// The colour of a strike in the parity table against the underlying's last price: above, below, or at it.
COLORREF StrikeColor(int strikeKey, const stock_hq& underlying);
/// The row of a spread table, as the strategy manager takes it.
OPSELECTEDROW SelectedSpread(const OPSPREADROW& row);
/// The rows a spread list shows: the table without its empty tail, at most ten.
std::vector<OPSPREADROW> ShownSpreadRows(std::vector<OPSPREADROW> table);

class OptionStrategyMgr;

/// A monitor list: dark, under a title strip of its own that the list writes in.
class TitledList : public CVQList_Base {
public:
    int OnCreate() override;

protected:
    explicit TitledList(COLORREF stripFace) : m_stripFace(stripFace) {}
    /// Writes the title once the strip's face is drawn.
    virtual void DrawTitle(CDC& dc, const CRect& strip) = 0;
    /// Every 2 s from `StartRefreshing` on: the rows again from the monitor's tables.
    virtual void Refresh() {}
    void StartRefreshing();

private:
    void OnGetListRectPos(CDC& dc, CRect& rect) final;
    void OnUpdateNoListRect(CDC& dc) final;
    void OnTimer(UINT id) final;

    COLORREF m_stripFace;
    CRect m_title;
    bool m_refreshing = false;
};

/// A monitor list of opportunities: a click makes one the strategy waiting to be opened, and the right button offers
/// to open it either way or to save it to the user's own strategies.
class OpportunityList : public TitledList {
public:
    const std::optional<OPSELECTEDROW>& Selected() const { return m_selected; }

protected:
    /// How the strategy manager names this list's selection.
    struct Kinds {
        int current;    ///< as clicked
        int asListed;   ///< as "正向套利" opens it
        int reversed;   ///< as "反向套利" opens it
        int saveEvent;  ///< saves it to the user's own strategies
        bool parity;    ///< the menu names the underlying's side as well
    };
    OpportunityList(OptionStrategyMgr& strategies, COLORREF stripFace, Kinds kinds)
        : TitledList(stripFace), m_strategies(strategies), m_kinds(kinds)
    {
    }
    /// Makes the opportunity under a click the selection; false where the click is on none.
    virtual bool SelectAt(CPoint point) = 0;
    /// Which of the monitor's tables the list shows, as the strategy manager's events carry it.
    virtual int Table() const { return 0; }
    /// Hands the selection to the strategy manager; asked to open, it opens a profitable one at once.
    void Offer(bool openIfProfitable);
    bool OnVQProcessor(UINT command, CommandValue argument) override;

    OptionStrategyMgr& m_strategies;
    std::optional<OPSELECTEDROW> m_selected;

private:
    void OnLButtonDown(UINT flags, CPoint point) final;
    void OnRButtonUp(UINT flags, CPoint point) final;

    Kinds m_kinds;
};

/// One line per strike, one column per expiry month, each cell the parity profit with a bar of its annualised rate.
class CVQList_OPDetailCal : public OpportunityList {
public:
    CVQList_OPDetailCal(OptionStrategyMgr& strategies, const DeskQuotes& quotes);
    ~CVQList_OPDetailCal() override;
    /// The underlying whose table to show.
    void SetUnderlying(std::string_view code, std::string_view market);
    void RefreshRows();

private:
    int OnCreate() override;
    void Refresh() override { RefreshRows(); }
    void DrawTitle(CDC& dc, const CRect& strip) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    /// The month columns keep their places: the cells find their month by it.
    void OnAdjustHeadOrder(int, int) override {}
    /// Turns the cell at a point into the selected combination; false when the point is on no month cell.
    bool SelectAt(CPoint point) override;

    void RebuildMonthHeads(std::span<const OPSTRIKEROW> rows);
    void ScrollToAtTheMoney(std::span<const OPSTRIKEROW> rows);
    /// The month slot (0 to 3) of a point, or -1 on the strike column or a divider.
    int HitMonthColumn(CPoint point) const;

    const DeskQuotes& m_quotes;
    stock_hq m_underlying;
    StockPosition m_lastUnderlying = kNoPosition;
    /// The heads of the months that no row has shown yet.
    static constexpr std::array<std::string_view, 4> kPlainMonthHeads{"当月", "下月", "下季", "隔季"};
    std::array<std::string, 4> m_heads{std::string(kPlainMonthHeads[0]), std::string(kPlainMonthHeads[1]),
                                       std::string(kPlainMonthHeads[2]), std::string(kPlainMonthHeads[3])};
    std::size_t m_lastRowCount = 0;
};

/// The best vertical or box spreads of the monitor's table.
class CVQList_OPResultAlarm : public OpportunityList {
public:
    explicit CVQList_OPResultAlarm(OptionStrategyMgr& strategies);
    void SetMode(SpreadKind mode) { m_mode = mode; }
    void ReloadRows();

private:
    void DrawTitle(CDC& dc, const CRect& strip) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    /// The spread of the cursor line, wherever on the line the click is.
    bool SelectAt(CPoint point) override;
    int Table() const override { return m_mode; }
    bool SelectLine(int line);

    SpreadKind m_mode = SPREAD_VERTICAL;
};

/// The underlyings of the chains, with their price and a mark for each month that has an opportunity.
class CVQList_OPUnderlying : public TitledList {
public:
    explicit CVQList_OPUnderlying(const DeskQuotes& quotes);
    struct Row {
        FixedText<24> code;
        FixedText<8> market;
        FixedText<24> name;
    };
    void ReloadRows();

private:
    int OnCreate() override;
    void Refresh() override;
    void DrawTitle(CDC& dc, const CRect& strip) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnChangedSelectItem(int line) override;

    const DeskQuotes& m_quotes;
    int m_lastLine = -1;
};

}  // namespace tt::trading::optionarbitrage
