#pragma once

// The pages that the stock and the credit ticket share.

#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/CancelPage.h"
#include "trading/tickets/common/api/HistoryList.h"

namespace tt::trading {

/// The text colour of an order, deal or working order by its side; a cancel's record is teal.
TT_API COLORREF TradeSideColor(char side, char category = CATEGORY_NORMAL);
/// The question before a stock account's working order is cancelled.
TT_API CancelQuestion StockCancelQuestion(const tagAns_Fun1025& order);

/// The orders that can still be cancelled.
class TT_API CVQList_KCD : public CancelPage<QueryList<tagAns_Fun1025>> {
public:
    explicit CVQList_KCD(TicketAccount& account);

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1025& order) const override;
    bool SkipsQuestion(bool) const override { return m_noConfirm; }
    CancelQuestion QuestionFor(const tagAns_Fun1025& order) const override;
    void ReportNothingToCancel() override;

    bool m_noConfirm = false;
    VQCtrlGroup_Item *m_cancel = nullptr, *m_cancelAll = nullptr, *m_noConfirmItem = nullptr;
};

/// Today's orders.
class TT_API CVQList_Order : public QueryList<tagAns_Fun1024> {
public:
    explicit CVQList_Order(TicketAccount& account);

private:
    std::optional<COLORREF> ColorOf(const tagAns_Fun1024& order) const override;
};

/// Today's deals.
class TT_API CVQList_Made : public QueryList<tagAns_Fun1027> {
public:
    explicit CVQList_Made(TicketAccount& account);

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
    void TimerReflash() override;

protected:
    int OnCreate() override;
    void Reload() override;
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    void OnDestroy() override;
    void Request() override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1023_1& position) const override;

    void DrawFunds(CDC& dc, const CRect& block) const;
    void DrawSums(CDC& dc, CRect line) const;

    QuoteSubscription m_subscription;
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

}  // namespace tt::trading
