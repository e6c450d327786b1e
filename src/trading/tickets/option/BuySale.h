#pragma once

#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/OrderPanel.h"

namespace tt::trading::option {

/// The ids of the price menu, in its order.
enum OptionPriceChoice : UINT {
    CHOICE_LIMIT = 50000,
    CHOICE_FOLLOW_OPPOSITE,
    CHOICE_FOLLOW_OWN,
    CHOICE_LIMIT_FOK,
    CHOICE_FOK_OPPOSITE,
    CHOICE_FOK_OWN,
    CHOICE_MARKET_IOC,
    CHOICE_MARKET_GTC,
    CHOICE_MARKET_FOK,
};

/// The six kinds of option order, by the sub of their maximum-quantity query.
enum OptionOrderSub { SUB_BUY_OPEN, SUB_SELL_OPEN, SUB_COVERED_OPEN, SUB_COVERED_CLOSE, SUB_BUY_CLOSE, SUB_SELL_CLOSE };

/// The prices that a choice gives the buying and the selling kinds, from the quote; the typed price otherwise.
SidePrices PricesOfChoice(OptionPriceChoice choice, const stock_hq& quote, double typed);

/// The order window of the option ticket: a contract, a quantity, a price or a way of pricing, and the six kinds of
/// order with the most that each may be for.
class OptionOrderWindow : public OrderSide {
public:
    explicit OptionOrderWindow(TicketAccount& account);

    int PreferredWidth() const override { return 368; }
    void SetStockCode(const SecurityKey& security) override;
    void FocusCode() override { m_group.SetFocusItem(m_codeItem); }
    /// Told of a code that the user typed, so that the board can show it too.
    std::function<void(const SecurityKey&)> onCodeTyped = [](const SecurityKey&) {};

    /// Module-wide: orders and single cancels go without a question.
    static bool& NoConfirm();

    struct Kind;

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& message) override;

    void ApplyCode();
    void OnCodeEntered();
    void ChoosePrice();
    /// Takes what the user typed, then the choice.
    void ApplyChoice(OptionPriceChoice choice);
    /// The choice over the prices held now.
    void ShowChoice(OptionPriceChoice choice);
    void ShowPrices();
    void StepPrice(bool up);
    void SendOrder(const Kind& kind);
    bool Validate(const Kind& kind, double price);
    void RequestMaxQuantities();
    void ShowMaxQuantity(int sub);
    void ShowFunds();
    void OnNoConfirmClicked();
    void OnLockClicked();
    bool OnKey(UINT key);
    VQCtrlGroup_Item* FirstUsable(std::initializer_list<VQCtrlGroup_Item*> items) const;

    TicketAccount& m_account;
    CodeBox m_code;
    CVQWnd_MiniBSHQ m_book;
    stock_hq m_quote;
    int m_quoteRequest = -1;
    int m_accountIndex = 0;
    double m_price = 0;
    double m_quantity = 0;
    bool m_quantityLocked = false;
    OptionPriceChoice m_choice = CHOICE_LIMIT;
    SidePrices m_prices;
    CRect m_namePanel;
    CVQCtrlGroupFocusSwitch m_cycle;

    VQCtrlGroup_Item *m_accountItem = nullptr, *m_codeItem = nullptr, *m_quantityItem = nullptr, *m_lockItem = nullptr,
                     *m_priceButton = nullptr, *m_priceItem = nullptr, *m_choiceText = nullptr,
                     *m_noConfirmItem = nullptr, *m_fundsItem = nullptr;
    std::array<VQCtrlGroup_Item*, 6> m_buttons{};
    std::array<VQCtrlGroup_Item*, 6> m_figures{};
    std::array<std::int64_t, 6> m_maxQuantities{};
    std::pair<double, double> m_fundsShown{};  ///< available and total, when the maxima were last asked for
};

}  // namespace tt::trading::option
