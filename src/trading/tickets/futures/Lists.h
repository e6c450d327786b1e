#pragma once

// The pages of the futures ticket: working orders, today's orders and fills, and the positions with close-all.
// They are the common query lists with futures columns and the few rules of their own.

#include "frameworkapi/quoteengine/Quote.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/tickets/common/api/CancelPage.h"

namespace tt::trading::futures {

/// A futures page: a click on a row loads its contract into the ticket, and with its setting on the page shows only
/// the orders that this terminal sent.
template <class Row>
class FuturesList : public QueryList<Row> {
protected:
    using Base = QueryList<Row>;

public:
    using typename Base::Columns;

protected:
    FuturesList(TicketAccount& account, const Columns& columns, std::string_view title,
                const std::int32_t* localOnly = nullptr, std::optional<QueryId> askedBy = std::nullopt);

    bool Shows(const Row& row) const override;
    std::optional<COLORREF> ColorOf(const Row& row) const override;
    void Reload() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    const std::int32_t* m_localOnly;
    const std::set<std::string>* m_localKeys = nullptr;
};

/// The orders that can still be cancelled, or re-ordered at a new price.
class FuturesCancelList : public CancelPage<FuturesList<tagAns_Fun1120>> {
public:
    explicit FuturesCancelList(TicketAccount& account);

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    bool SkipsQuestion(bool all) const override;
    void OnCancelAnswer(const TRADEANSINFO& answer) override;

    void ReOrder();

    CKCDMgr m_chase;
    VQCtrlGroup_Item *m_cancel = nullptr, *m_cancelAll = nullptr, *m_reorder = nullptr;
};

/// Today's orders.
class FuturesOrderList : public FuturesList<tagAns_Fun1113> {
public:
    explicit FuturesOrderList(TicketAccount& account);
};

/// Today's fills; the records of cancels are left out.
class FuturesFillList : public FuturesList<tagAns_Fun1121> {
public:
    explicit FuturesFillList(TicketAccount& account);

private:
    bool Shows(const tagAns_Fun1121& deal) const override;
};

/// The positions, closed in bulk by "平买", "平卖" and "全部平仓".
class FuturesPositionList : public FuturesList<tagAns_Fun1115_1> {
public:
    /// The positions come in the answer to the funds, which is the query asked.
    explicit FuturesPositionList(TicketAccount& account);
    void TimerReflash() override;

private:
    int OnCreate() override;
    void OnDestroy() override;
    void Reload() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void CloseAllPositions(char side);
    void TrackCloseAllResults();
    /// 今仓 and 昨仓, for the exchanges that keep today's positions apart.
    void ShowTodayApartColumns(bool shown);

    OrderReportTracker m_closing;
    QuoteSubscription m_subscription;
    VQCtrlGroup_Item *m_closeLong = nullptr, *m_closeShort = nullptr, *m_closeAll = nullptr;
    bool m_showsTodayApart = false;
};

/// The price at which a position is closed by the choice of the close-all dialog: 0 the opposite side, 1 one tick
/// beyond it within the day's limits, 2 the own side, 3 the last price. In points; 0 for an unknown choice.
double ClosePrice(const stock_hq& quote, char positionSide, int choice);

/// Shows the broker's answer to a single order: its reason under "失败", which the log keeps in red after `failure`,
/// or `success` unless the settings silence it.
void ShowOrderAnswer(const CWnd* owner, const TRADEANSINFO& answer, std::string_view success,
                     std::string_view failure = "委托失败！");
/// What a ticket does with the answer to its order: shows it, asks again what it may trade, turns to the cancellable
/// orders when the settings ask, and takes the keyboard back. False, with nothing done, when the answer's box closed
/// the ticket.
bool TakeOrderAnswer(CWnd& ticket, const TRADEANSINFO& answer, const std::function<void()>& askAgain,
                     const std::function<void()>& onOrderAnswered);

/// Writes a line of the futures ticket into the system log; a failure is an error, shown in red.
void LogFuturesEvent(std::string_view text, std::string_view reference, bool failure = false);

/// The order group of the ticket's orders: a prefix and the time, "004093507".
std::string OrderGroupNow(std::string_view prefix);

}  // namespace tt::trading::futures
