#pragma once

// The pages that the stock and the credit ticket share.

#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading {

/// The orders that can still be cancelled.
class TT_API CVQList_KCD : public QueryList<tagAns_Fun1025>, public CancellingPage {
public:
    explicit CVQList_KCD(TicketAccount& account);
    void CancelAll() override;

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1025& order) const override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void CancelSelected();
    void Cancel(const std::vector<tagAns_Fun1025>& orders, std::string_view question);
    bool HasOrders();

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
class TT_API CVQList_HisMade : public QueryList<tagAns_Fun1031> {
public:
    explicit CVQList_HisMade(TicketAccount& account);

private:
    int OnCreate() override;
    void Request() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    bool Shows(const tagAns_Fun1031& deal) const override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1031& deal) const override;

    HistoryDealsParam m_range;
    VQCtrlGroup_Item *m_from = nullptr, *m_to = nullptr, *m_query = nullptr;
};

/// The positions at live prices, under the funds (stock) or under their sums (credit).
class TT_API CVQList_HoldStock : public QueryList<tagAns_Fun1023_1> {
public:
    explicit CVQList_HoldStock(TicketAccount& account);
    void TimerReflash() override;

private:
    int OnCreate() override;
    void OnDestroy() override;
    void Request() override;
    void Reload() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    std::optional<COLORREF> ColorOf(const tagAns_Fun1023_1& position) const override;

    void Subscribe(const std::vector<tagAns_Fun1023_1>& positions);
    void DrawFunds(CDC& dc, const CRect& block) const;
    void DrawSums(CDC& dc, CRect line) const;

    GUID m_subscriber = UuidCreate();
    std::vector<SecurityKey> m_subscribed;
    std::uint32_t m_served = 0;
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
