#pragma once

#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::futures {

/// The funds of the current futures account as a grid of captions and values.
class FuturesFundsPage : public CVQWnd_Base {
public:
    explicit FuturesFundsPage(TicketAccount& account) : m_account(account) {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnTradeNotify(WPARAM, LPARAM) override { Invalidate(); }

    TicketAccount& m_account;
    VQCtrlGroup_Item* m_title = nullptr;
};

/// The broker's settlement statement of a day, as text that the wheel scrolls.
class CVQWnd_Settle : public CVQWnd_Base {
public:
    explicit CVQWnd_Settle(TicketAccount& account);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void Query();
    void OnDateChosen();

    TicketAccount& m_account;
    bool m_shownOnce = false;
    std::int32_t m_date = 0;
    std::vector<std::string> m_lines;
    int m_firstLine = 0;
    CRect m_textArea;
    VQCtrlGroup_Item *m_title = nullptr, *m_dateLabel = nullptr, *m_dateItem = nullptr, *m_query = nullptr;
};

}  // namespace tt::trading::futures
