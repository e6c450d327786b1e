#pragma once

// The pages that the stock and the credit ticket share.

#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/tickets/common/api/HistoryList.h"
#include "trading/tickets/common/api/RepricingCancelPage.h"

namespace tt::trading {

/// The text colour of an order, deal or working order by its side; a cancel's record is teal.
TT_API COLORREF TradeSideColor(char side, char category = CATEGORY_NORMAL);
/// The question before a stock account's working order is cancelled.
TT_API CancelQuestion StockCancelQuestion(const tagAns_Fun1025& order);

/// How a page chases: under its own order group, where it has one, and giving up on a cancel that is not confirmed
/// after so many seconds, with a tone of so many milliseconds (0: the service's rules).
struct ChaseOptions {
    std::string orderGroup;
    int giveUpAfter = 0;
    int giveUpTone = 0;
};

/// Hands working orders of a stock or credit account to the chase: each is cancelled, and what was cancelled goes
/// again at the price that `priceMode` takes from the book, under the options' order group where one is given. False
/// when the service took none.
TT_API bool ChaseWorkingOrders(CKCDMgr& chase, const TicketAccount& account, std::vector<tagAns_Fun1025> orders,
                               int priceMode, const ChaseOptions& options = {});

/// The orders that can still be cancelled. A ticket may also chase them: the orders then have check boxes, "撤  单"
/// cancels the checked ones, and "撤单追单" cancels them and orders what was left unfilled again at the price that
/// "取价" takes from the book; either takes the order under the cursor when none is checked.
class TT_API CVQList_KCD : public RepricingCancelPage {
public:
    explicit CVQList_KCD(TicketAccount& account);

    /// Before the page is created.
    void OfferChase(ChaseOptions options = {});
    /// A double click ticks the order and names its security for the order window, in place of cancelling it.
    void TickAndPickOnDoubleClick() { m_picksOnDoubleClick = true; }
    void ChaseChosen();
    /// "撤  单": the checked orders, or the one under the cursor when none is checked.
    void CancelChosen();

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1025& order) const override;
    bool SkipsQuestion(bool) const override { return m_noConfirm; }
    void OnOrderDoubleClicked() override;
    void OnOrderEntered() override { CancelChosen(); }
    CancelQuestion QuestionFor(const tagAns_Fun1025& order) const override;
    void ReportNothingToCancel() override;

    bool m_noConfirm = false;
    bool m_picksOnDoubleClick = false;
    VQCtrlGroup_Item *m_cancel = nullptr, *m_cancelAll = nullptr, *m_noConfirmItem = nullptr;
    /// Where the page chases: the service ends its chases with the page.
    std::optional<CKCDMgr> m_chase;
    ChaseOptions m_chaseOptions;
    VQCtrlGroup_Item *m_priceLabel = nullptr, *m_priceItem = nullptr, *m_chaseItem = nullptr;
};

/// Makes a double click on a row name its security for the order window.
template <class Row>
void PickOnDoubleClick(CVQSelectList& list, TicketAccount& account)
{
    list.onActivate = [&list, &account](int line) {
        if (const Row* row = list.GetItemData<Row>(line))
            account.onPickSecurity({GetQuoteMarketCode(row->cMarket), row->szCode});
    };
}

/// Today's orders or deals. A stock account's list shows its whole table, copies its rows and names a row's security
/// on a double click; a credit account's shows the credit's columns of it and does neither.
template <class Row>
class DayList : public QueryList<Row> {
public:
    using Columns = QueryList<Row>::Columns;

protected:
    using QueryList<Row>::QueryList;

    DayList(TicketAccount& account, const Columns& stockColumns, const Columns& creditColumns, std::string_view title)
        : QueryList<Row>(account, account.IsCredit() ? creditColumns : stockColumns, title)
    {
        this->m_copyMenu = !account.IsCredit();
        if (!account.IsCredit())
            PickOnDoubleClick<Row>(*this, account);
    }
};

/// Today's orders.
class TT_API CVQList_Order : public DayList<tagAns_Fun1024> {
public:
    explicit CVQList_Order(TicketAccount& account);
    /// These columns of the table, in this order.
    CVQList_Order(TicketAccount& account, std::initializer_list<PickedColumn> columns);

private:
    std::optional<COLORREF> ColorOf(const tagAns_Fun1024& order) const override;
};

/// Today's deals.
class TT_API CVQList_Made : public DayList<tagAns_Fun1027> {
public:
    explicit CVQList_Made(TicketAccount& account);
    /// These columns of the table, in this order.
    CVQList_Made(TicketAccount& account, std::initializer_list<PickedColumn> columns);

private:
    bool Shows(const tagAns_Fun1027& deal) const override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1027& deal) const override;
};

/// The deals of a range of days.
class TT_API CVQList_HisMade : public HistoryList<tagAns_Fun1031, HistoryDealsParam> {
public:
    explicit CVQList_HisMade(TicketAccount& account);

private:
    bool Shows(const tagAns_Fun1031& deal) const override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1031& deal) const override;
};

/// The positions at live prices, under the funds (stock) or under their sums (credit).
class TT_API CVQList_HoldStock : public QueryList<tagAns_Fun1023_1> {
public:
    explicit CVQList_HoldStock(TicketAccount& account);
    /// "盈亏比(%)" with its sign, "+12.50%", as a credit account's list shows it, whatever the account.
    struct SignedRatio {};
    CVQList_HoldStock(TicketAccount& account, SignedRatio);
    /// These columns of the table, in this order, under the title band alone.
    CVQList_HoldStock(TicketAccount& account, std::initializer_list<PickedColumn> columns);
    void TimerReflash() override;

protected:
    void Reload() override;
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    /// The positions come in the answer to the funds, which is the query asked.
    CVQList_HoldStock(TicketAccount& account, const Columns& columns, bool fundsBand);
    void OnDestroy() override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1023_1& position) const override;

    void DrawFunds(CDC& dc, const CRect& block) const;
    void DrawSums(CDC& dc, CRect line) const;

    QuoteSubscription m_subscription;
    bool m_fundsBand = true;  ///< the funds above a stock account's positions, their sums above a credit account's
};

/// A position's profit over its cost, 0 without a cost or with no cost left; none for a cost price below zero.
TT_API std::optional<double> CalcHoldingProfitRatio(const tagAns_Fun1023_1& position);

}  // namespace tt::trading
