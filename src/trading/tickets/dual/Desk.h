#pragma once

// The two-ticket panel: the account strip over the panel of the current account type, each panel its two tickets
// beside the two panes of lists, and the keyboard model that moves among them.

#include "trading/core/api/HeldAccount.h"
#include "trading/core/api/Observer.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/dual/Module.h"
#include "trading/tickets/dual/Tickets.h"

namespace tt::trading::dual {

/// The notices of the panel registry, as WM_TRADE_NOTIFY.
inline constexpr WPARAM UINOTIFY_PANEL_ADDED = 0x4201, UINOTIFY_USERTYPE_CHANGED = 0x4202;

class VQWnd_ZazorovEravi;
class VQWnd_ZazorovEraviBase;

/// The panels by account type, and which type is current: one for each panel's window.
class CUIMgr : public Observer {
public:
    /// 0 taken, 1 the type has one already, -1 a bad argument. Tells the observers of a new one.
    int RegisterPanel(int type, VQWnd_ZazorovEraviBase* panel);
    VQWnd_ZazorovEraviBase* FindPanel(int type) const;
    int SetCurUserType(int type);
    /// The window that owns the panels is going.
    void ForgetPanels() { m_panels.clear(); }
    int CurUserType() const { return m_type; }

private:
    int m_type = ACCT_TYPE_STOCK;
    std::map<int, VQWnd_ZazorovEraviBase*> m_panels;
};

/// Where the keys go: a ticket, or a page of one of the panes.
enum FocusArea : int {
    AREA_TICKET_ONE,
    AREA_TICKET_TWO,
    AREA_CANCELLABLE,
    AREA_ORDERS,
    AREA_FILLS,
    AREA_POSITIONS,
    AREA_STOCK_THIRD,
    AREA_CREDIT_THIRD,
    AREA_NONE,
};

/// Tabs over pages; the owner frames the one that has the keys.
class CVQWnd_Pane : public CVQWnd_Base {
public:
    explicit CVQWnd_Pane(VQWnd_ZazorovEravi& desk) : m_desk(desk) {}

    template <class Page, class... Args>
    Page& AddPage(std::string_view caption, TicketAccount& account, Args&&... args)
    {
        auto page = MakeWnd<Page>(account, std::forward<Args>(args)...);
        Page& added = *page;
        m_tabBar.AddTabItem({.text = std::string(caption), .id = static_cast<int>(m_pages.size())});
        m_pages.push_back(std::move(page));
        return added;
    }
    void ShowPage(int page) override;
    CVQWnd* Page(int index) const { return index < std::ssize(m_pages) ? m_pages[index].get() : nullptr; }
    int CurrentPage() const { return m_current; }
    /// The focus area of the page shown: the pages after the second share one.
    int CurrentArea() const { return m_current < 2 ? firstArea + m_current : thirdArea; }
    void SetSelected(bool selected);
    /// The areas of its first two pages, from the first, and of the pages after them.
    int firstArea = AREA_CANCELLABLE;
    int thirdArea = AREA_STOCK_THIRD;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    VQWnd_ZazorovEravi& m_desk;
    std::vector<OwnedWnd<CVQWnd>> m_pages;
    int m_current = 0;
    bool m_selected = false;
};

/// The two tickets, one over the other, with the simultaneous order of both below them.
class VQWnd_Trade : public CVQWnd_Base {
public:
    VQWnd_Trade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int type);

    CVQWnd_BaseTrade& Ticket(int index) { return *m_tickets[index]; }
    /// The spread and the net amount of the two orders, and whether both are complete.
    void RefreshSpreadAndNet();
    /// Builds both orders, asks once, and sends both; the first is the ticket that the user worked in.
    bool SendBothOrders(int first);
    void UpdateClock(int secondsOfDay);

private:
    /// Whether the broker would take both kept orders; else says why, and that neither goes.
    bool DraftsMayGo(const CVQWnd_BaseTrade& one, const CVQWnd_BaseTrade& two);
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTimer(UINT id) override;
    void OnNoConfirmTicked();
    void OnOneKeyTicked();

    const DeskServices m_services;
    VQWnd_ZazorovEravi& m_desk;
    std::array<OwnedWnd<CVQWnd_BaseTrade>, 2> m_tickets;
    bool m_bothEnabled = false;
    bool m_ready = false;
    VQCtrlGroup_Item *m_clock = nullptr, *m_noConfirm = nullptr, *m_keep = nullptr, *m_oneKey = nullptr,
                     *m_enable = nullptr, *m_send = nullptr, *m_spread = nullptr, *m_net = nullptr;
};

/// The panel of one account type: the two tickets on the left, the orders pane over the fills pane on the right.
class VQWnd_ZazorovEraviBase : public CVQWnd_Base {
public:
    VQWnd_ZazorovEraviBase(const DeskServices& services, VQWnd_ZazorovEravi& desk, int type);

    int Type() const { return m_type; }
    VQWnd_Trade& Trade() { return m_trade; }
    CVQWnd_BaseTrade& Ticket(int index) { return m_trade.Ticket(index); }
    CVQWnd_Pane& OrdersPane() { return m_orders; }
    CVQWnd_Pane& FillsPane() { return m_fills; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;

    int m_type;
    VQWnd_Trade m_trade;
    CVQWnd_Pane m_orders, m_fills;
};

/// The strip of accounts over the panels: every logged-in account in one list, its link lamp and its funds.
class VQWnd_AccountInfo : public CVQWnd_Base {
public:
    VQWnd_AccountInfo(const DeskServices& services, VQWnd_ZazorovEravi& desk) : m_services(services), m_desk(desk) {}

    void SelectAccount(int index);
    std::function<void()> onSettings = [] {};
    std::function<void()> onRefresh = [] {};

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void Rebuild(bool added);
    void ShowFunds();

    struct Entry {
        int type;
        int index;  ///< within the type
        FixedText<16> account;
    };
    const DeskServices m_services;
    VQWnd_ZazorovEravi& m_desk;
    std::vector<Entry> m_entries;
    int m_selected = 0;
    int m_type = ACCT_TYPE_OPTION;
    int m_linkStatus = -1;
    HeldAccount m_held;  ///< the account chosen, found again when accounts log out or in
    std::array<double, 4> m_values{};
    VQCtrlGroup_Item *m_typeLabel = nullptr, *m_list = nullptr, *m_settings = nullptr, *m_refresh = nullptr;
    std::array<VQCtrlGroup_Item*, 4> m_valueLabels{};
};

/// The view's one window, which also holds the keyboard model: the focus area and the short-cut keys.
class VQWnd_ZazorovEravi : public CVQWnd_Base {
public:
    explicit VQWnd_ZazorovEravi(const DeskServices& services);

    const DeskServices& Services() const { return m_services; }
    CUIMgr& Panels() { return m_panels; }
    VQWnd_ZazorovEraviBase* CurrentPanel() const { return m_panel; }
    VQWnd_AccountInfo& AccountStrip() { return m_strip; }
    int GetFocusArea() const { return m_area; }
    int LastTicket() const { return m_lastTicket; }
    /// The ticket that the user works in, or worked in last.
    int WorkingTicket() const;
    /// A ticket's area puts the keys into its code box, unless they stay where a click into the ticket put them.
    void SetFocusArea(int area, bool keysToCode = true);
    void RefreshFocusedList();
    void SetTicketCode(int ticket, std::string_view code);
    /// A position's security goes into both tickets under "代码同步" and for a credit account, else into the ticket
    /// worked in last.
    void LoadPosition(std::string_view code, bool credit);
    void ReLayout();
    /// The keyboard model; true when the key was used.
    bool OnKey(MSG& message);
    std::function<void()> onSettings = [] {};

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& message) override;
    void ActivateFirstTicket();
    void FocusTicket(int area);
    void SelectFillsArea();
    void CancelAllKeepingFocus(bool keepFocus);

    const DeskServices m_services;
    /// Declared before the panels, which it outlives.
    CUIMgr m_panels;
    VQWnd_AccountInfo m_strip;
    VQWnd_ZazorovEraviBase* m_panel = nullptr;
    std::map<int, OwnedWnd<VQWnd_ZazorovEraviBase>> m_ownedPanels;
    int m_area = -1;
    int m_lastTicket = 0;
    int m_lastOrderArea = AREA_CANCELLABLE;
    int m_lastFillsArea = AREA_FILLS;
};

}  // namespace tt::trading::dual
