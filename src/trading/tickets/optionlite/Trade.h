#pragma once

#include "frameworkapi/miniquote/MiniMap.h"
#include "trading/tickets/common/api/OrderPanel.h"

namespace tt::trading::optionlite {

/// One side of the ticket: a buy or a sell of the security in the code box, at the typed price or at market.
class CVQWnd_Trade : public OrderPanel {
public:
    struct Look {
        std::string_view caption;  ///< on the band along the top
        std::string_view button;
        char side;
        COLORREF color;
    };

    /// The panel's choices, which both sides follow.
    struct Choices {
        bool noConfirm = false;    ///< "下单不确认"
        bool clearsInput = false;  ///< "清空": the price and the quantity after an order went out
        bool oneKey = false;       ///< "一键下单": the keypad's + and − press the buy and the sell side's button
    };

    CVQWnd_Trade(TicketAccount& account, TicketAccount& options, const Look& look, Choices& choices);
    int PreferredWidth() const override { return 440; }
    /// Told of each security that the side loads.
    std::function<void(const stock_hq&)> onSecurityLoaded = [](const stock_hq&) {};
    /// As a press of the order button.
    void Send();

private:
    void CreateOrderControls() override;
    /// The option account's options too, for "买入方式" and "备兑".
    CodeBox::Kinds CodeKinds() const override { return CodeBox::Kinds::SecuritiesAndStockOptions; }
    void ResetCtrlPos(const CRect& area) override;
    void OnOrderInputChanged() override;
    /// What can be bought or sold of a security; of an option, the option account's positions too.
    void QueryMaxQuantity() override;
    void OnOrderAccepted(unsigned) override { QueryMaxQuantity(); }
    void OnFiguresChanged(std::optional<QueryId> query) override;
    bool OnNavigationKey(UINT key) override;

    /// At market, the day's limit on the other side, so that the order takes what the book offers.
    double OrderPrice() const;
    /// "查": the contract that the code box holds, with what can be bought or sold of it.
    void LookUp();

    /// How an order goes, by the place of "买入方式": to open or close automatically, or by the choice.
    enum Way { AUTOMATIC, OPEN, CLOSE };
    /// What the order button does: a plain buy or sell, an option's open or close, or with "备兑" a covered one.
    std::string Action() const;
    /// The open/close flag of an option order. Without a choice a covered one opens by selling and closes by buying,
    /// and another closes the opposite position that the option account holds, or else opens.
    char OpenClose() const;
    bool IsOption() const;
    /// A plain buy or sell of the stock account: anything but an option, unless "备兑" or a way is chosen.
    bool GoesAsPlainOrder() const;
    /// What the option account may close of the loaded option by an order of this side.
    std::int64_t OppositePosition() const;

    TicketAccount& m_options;
    Look m_look;
    const Choices& m_choices;
    bool m_atMarket = false;
    bool m_covered = false;
    int m_way = AUTOMATIC;
    CVQCtrlGroupFocusSwitch m_focusOrder;
    VQCtrlGroup_Item *m_wayLabel = nullptr, *m_wayItem = nullptr, *m_marketItem = nullptr, *m_coveredItem = nullptr,
                     *m_lookUpItem = nullptr, *m_button = nullptr, *m_most = nullptr;
};

/// The left of the screen: the choices that both sides follow, the buy side above the sell side, and the day's chart of
/// what they trade.
class LiteOrderWindow : public OrderSide {
public:
    explicit LiteOrderWindow(TicketAccount& account);

    int PreferredWidth() const override { return 460; }
    void SetStockCode(const SecurityKey& security) override;
    void FocusCode() override { m_buy.FocusCode(); }
    /// Puts the keyboard into the code box of the buy or the sell side, as F1 and F2 on their captions promise.
    void FocusSide(char side);
    /// With "一键下单" on, the keypad's + sends the buy side's order and − the sell side's. True when the key did.
    bool SendByKey(UINT key);

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowChartOf(const stock_hq& quote);

    CVQWnd_Trade::Choices m_choices;
    TicketAccount m_options;
    CVQWnd_Trade m_buy, m_sell;
    VQCtrlGroup_Item *m_noConfirmItem = nullptr, *m_clearItem = nullptr, *m_oneKeyItem = nullptr;
    CVQWnd_MiniMap m_chart;
    SecurityKey m_charted;
};

}  // namespace tt::trading::optionlite
