#pragma once

#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/futures/OrderWindow.h"
#include "trading/tickets/futures/PairedTrade.h"
#include "trading/tickets/futures/api/TicketRules.h"

namespace tt::trading::futures {

/// One order for one contract: buy or sell, to open or to close, at a typed or a followed price.
class CVQWnd_SingleTrade : public FuturesOrderWindow {
public:
    CVQWnd_SingleTrade(TicketAccount& account, bool& noConfirm);

    void SetStockCode(const SecurityKey& security);
    void FocusCode() { m_group.SetFocusItem(m_codeItem); }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    void OnAccountsShown() override { RefreshFigures(); }
    void AskAgain() override { AskOpenable(); }
    void OnFuturesAnswer(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnKey(UINT key) override;
    void OnQuotesPushed() override { RefreshQuote(); }

    void LoadContract();
    void RefreshQuote();
    void ApplyPriceMode(FuturesPriceMode mode);
    void ShowPrices();
    void ShowPriceOnTick();
    void ChoosePriceMode();
    void ChooseContract();
    void CycleContract(bool forward);
    void OnLockChanged() override;
    void SendOrder(char side, char openClose);
    /// Where the contract trades.
    FuturesExchange Exchange() const;
    /// What the close buttons send: a close of yesterday's or, where that is chosen, of today's positions.
    char CloseFlag() const;
    void ShowCloseButtons();
    bool Validate(double price);
    void RefreshFigures();
    void AskOpenable();
    void StepQuantityKey(bool up);
    void StepPriceKey(bool up);

    CodeBox m_code;
    CVQWnd_MiniBSHQ m_book;
    stock_hq m_quote;
    int m_quoteRequest = -1;
    double m_price = 0;
    double m_quantity = 0;
    SidePrices m_prices;
    /// What a buy and a sell may open; nothing while the broker has not yet answered for the contract shown. The buy's
    /// is shown.
    std::optional<int> m_openable, m_sellOpenable;
    bool m_closeToday = false;

    VQCtrlGroup_Item *m_nameItem = nullptr, *m_codeItem = nullptr, *m_menuItem = nullptr, *m_quantityItem = nullptr,
                     *m_priceItem = nullptr, *m_modeLabel = nullptr;
    VQCtrlGroup_Item *m_buyOpen = nullptr, *m_buyClose = nullptr, *m_sellOpen = nullptr, *m_sellClose = nullptr;
    std::map<VQCtrlGroup_Item*, std::function<void()>> m_orderActions;
    VQCtrlGroup_Item *m_heldLong = nullptr, *m_heldShort = nullptr, *m_openableItem = nullptr,
                     *m_closeTodayItem = nullptr;
};

/// The right side of the futures ticket: the single and the paired ticket under their tabs, the switch to order
/// without questions, the settings and a line of the account's funds.
class CVQWnd_TradeInfo : public OrderSide {
public:
    explicit CVQWnd_TradeInfo(TicketAccount& account);

    int PreferredWidth() const override { return 368; }
    /// Into the ticket that is shown; on the paired one, into the leg that the user last worked on.
    void SetStockCode(const SecurityKey& security) override;
    void FocusCode() override;
    /// Opens the module's settings pages.
    std::function<void()> onSettings = [] {};

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnNoConfirmClicked();

    TicketAccount& m_account;
    bool m_noConfirm = false;
    CVQWnd_SingleTrade m_single;
    CVQWnd_PairedTrade m_paired;
    VQCtrlGroup_Item *m_noConfirmItem = nullptr, *m_settingsItem = nullptr, *m_status = nullptr;
};

}  // namespace tt::trading::futures
