#pragma once

#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading {

/// The step of +/- on a quantity: `least` times the power of ten that keeps the quantity / step below 10 (a lot below
/// ten lots, ten lots below a hundred...); down from such a step, a tenth of it, never below `least`.
TT_API double GetQuantityStep(double quantity, bool up, double least = kLot);

enum class TicketLog { Remark = 0, Success = 1, Failure = 3 };
/// Shows a line in the log window, if there is one.
TT_API void LogTicketEvent(TicketLog level, std::string_view text);

/// The right side of a ticket's main window, where orders are given.
class TT_API OrderSide : public CVQWnd_Base {
public:
    virtual int PreferredWidth() const = 0;
    /// Loads a security, as a double click in a list does.
    virtual void SetStockCode(const SecurityKey& security) = 0;
    /// Puts the keyboard into the code box.
    virtual void FocusCode() = 0;
    /// Told after the window has taken the broker's answer to an order.
    std::function<void(unsigned function)> onOrderAnswered = [](unsigned) {};
};

/// What the stock and the credit order window share: account, code, price and quantity beside the live book, and the
/// way of an order from the button through the checks and the question to the broker.
class TT_API OrderPanel : public OrderSide {
public:
    /// `noConfirm` is shared by all order windows of a plug-in, unless a window keeps its own.
    OrderPanel(TicketAccount& account, std::string_view title, bool& noConfirm);

    void SetStockCode(const SecurityKey& security) override;
    void FocusCode() override { m_group.SetFocusItem(m_codeItem); }

protected:
    /// What a window's plain orders obey beyond the shared checks; the defaults are the stock and credit windows'.
    struct OrderRules {
        /// A code the quotes do not know is refused outright rather than asked about.
        bool refusesUnknownCode = false;
        /// A larger quantity goes out as requests of this many shares and one of the rest; 0 sends it whole.
        int sharesPerRequest = 0;
        /// The question before an order names the shareholder account that it goes from.
        bool namesHolder = false;
        /// "委托不确认" spares the question of a creation or redemption too, not only of a buy or sell.
        bool noConfirmCoversEtfOrders = false;
        /// The box that spares the question, and whether ticking it first warns of what that means.
        std::string_view noConfirmCaption = "委托不确认";
        bool warnsOfNoConfirm = true;
        /// The log lines of a sent buy and sell, with the code, the quantity and the price; empty writes none.
        std::string_view buySentLog, sellSentLog;
    };

    /// Where the shared controls lie.
    struct Grid {
        int rowPitch;
        int boxRight;
        int bookLeft;
        /// The code box ends here, wide enough for a share's six digits unless a ticket trades longer codes.
        int codeRight = 103;
        /// Whether the live bid/ask box and the quote line above it show at `bookLeft`.
        bool showsBook = true;
    };

    /// Adds the ticket's own controls, after the shared ones.
    virtual void CreateOrderControls() = 0;
    /// What the code box offers as it is typed into.
    virtual CodeBox::Kinds CodeKinds() const { return CodeBox::Kinds::Securities; }
    /// Brings the buttons and figures that depend on the security or the price up to date.
    virtual void OnOrderInputChanged() {}
    virtual void QueryMaxQuantity() = 0;
    /// The broker took an order.
    virtual void OnOrderAccepted(unsigned function) = 0;
    /// An answer or a push of a query, or, without one, a change of account.
    virtual void OnFiguresChanged(std::optional<QueryId> query) = 0;
    /// True when the key was used.
    virtual bool OnNavigationKey(UINT key) = 0;

    void PlaceSharedControls(const Grid& grid);
    VQCtrlGroup_Item& AddOrderButton(std::string_view caption, COLORREF color, std::function<void()> pressed);
    /// A quantity that a click puts into the quantity box, after its caption.
    VQCtrlGroup_Item& AddFigure(std::string_view caption, const CRect& place);
    /// Moves a figure together with its caption.
    void PlaceFigure(VQCtrlGroup_Item& figure, const CRect& place);
    /// Presses the button that has the focus; false when none has.
    bool PressFocusedButton();

    /// Loads the code box's security; `askMaxQuantity` false leaves the figures to the caller.
    void LoadSecurity(bool askMaxQuantity = true);
    /// Shows the price and the quantity after code has changed them.
    void ShowInput();
    /// After an order went out, for a window that clears ("清空"): the price, and the quantity unless it is locked.
    void ClearOrderInput();
    void StepPrice(bool up, bool withinLimits);
    void StepQuantity(bool up);
    void AskMaxQuantity(char side);
    std::int64_t MaxQuantity(int sub) const;
    /// The position in the loaded security; all zero without one.
    tagAns_Fun1023_1 Position() const;
    /// The same, shown: what is held, and what of it is available today.
    void ShowPosition(VQCtrlGroup_Item& held, VQCtrlGroup_Item& available) const;

    /// How the two order buttons take their price: as typed, or following the book.
    enum class PriceFollow { Limit, Opposite, Own };
    /// The price of an order of this side.
    double FollowedPrice(char side) const;
    /// Offers "限价", "跟盘：对方价" and "跟盘：本方价" at a point of the window.
    void ChoosePriceFollow(CPoint at);
    /// While it follows, `m_followLabel` names the way in place of the price box.
    void SetPriceFollow(PriceFollow follow);

    /// Checks, asks and sends a plain order, or one of a credit kind. True when it went out.
    bool PlaceOrder(char side, double price, char creditKind = 0);
    /// Checks, asks and sends the loaded option from the option account of `options`, to open or to close, covered
    /// or not: a covered sale opens against the underlying that the stock account holds and has locked, a covered
    /// purchase closes and frees it. `action` names it in the question. True when it went out.
    bool PlaceOptionOrder(const TicketAccount& options, std::string_view action, char side, char openClose,
                          bool covered, double price);
    /// Checks, asks and sends a creation or redemption of the loaded ETF at the typed quantity and price; `report`
    /// is told why it did not go out. True when it went out.
    bool PlaceEtfOrder(char kind, const std::function<void(std::string_view reason)>& report);
    /// What an order goes with, taken before any question is asked.
    struct CheckedOrder {
        int link;
        stock_hq security;
        double quantity;
    };
    /// What the exchange or the account would refuse in a plain order, told before the question rather than after
    /// the broker's answer; nothing when it may go.
    std::optional<std::string> ExchangeRefusal(char side, double price, char creditKind,
                                               const CheckedOrder& order) const;
    /// The shared checks of an order that `sender` sends of the loaded security; nothing when it cannot go.
    std::optional<CheckedOrder> CheckOrder(const TicketAccount& sender, double price);

    void RestoreRefusedInput();

    void OnTimer(UINT id) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

    TicketAccount& m_account;
    OrderRules m_rules;
    /// What the last plain order was sent with, until the broker answers it.
    struct SentInput {
        std::string code;
        double price;
        double quantity;
    };
    std::optional<SentInput> m_lastSent;
    CodeBox m_code;
    stock_hq m_quote;
    double m_price = 0;
    double m_quantity = 0;
    bool m_quantityLocked = false;
    PriceFollow m_follow = PriceFollow::Limit;
    VQCtrlGroup_Item* m_followLabel = nullptr;  ///< made by the window that offers the ways
    VQCtrlGroup_Item *m_codeItem = nullptr, *m_priceCaption = nullptr, *m_priceItem = nullptr,
                     *m_quantityItem = nullptr;
    /// The captions of the account, the code, the price and the quantity, which a window may word or place its own way.
    std::array<VQCtrlGroup_Item*, 4> m_captions{};
    VQCtrlGroup_Item *m_accountItem = nullptr, *m_nameItem = nullptr, *m_lockItem = nullptr, *m_noConfirmItem = nullptr;

private:
    void CreateCtrl() override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsLoaded() const { return m_quote.code == m_code.Text(); }
    void TakeOverCode();
    void RefreshQuoteLine();
    bool ValidateOrder(double price);
    std::vector<int> RequestQuantities(int shares) const;
    void OnNoConfirmClicked();
    void OnOrderAnswer(unsigned function, const TRADEANSINFO& answer);

    bool& m_noConfirm;
    CVQWnd_MiniBSHQ m_book;
    int m_accountIndex = 0;
    int m_quoteRequest = -1;
    bool m_awaitingPrice = false;
    CRect m_quoteLine;
    std::map<VQCtrlGroup_Item*, std::function<void()>> m_buttons;
    std::map<const VQCtrlGroup_Item*, VQCtrlGroup_Item*> m_figureCaptions;
};

}  // namespace tt::trading
