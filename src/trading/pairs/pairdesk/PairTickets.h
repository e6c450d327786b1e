#pragma once

// The two small tickets of the pair desk: a stock (or credit) ticket and an index futures ticket, each a code, a
// direction, a quantity and a price that a mode takes from the book, beside the security's bid/ask box. Each sends
// its own orders, and is one leg of the desk's one-key order.

#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "trading/core/api/TradeValues.h"
#include "trading/pairs/pairdesk/Settings.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/CodeTicket.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/futures/api/TicketRules.h"

namespace tt::trading::pairs {

using futures::FuturesPriceMode;

/// One direction of a ticket: the caption of its order button and the caption of the most that it can order.
struct PairDirection {
    std::string_view text;
    COLORREF color;
    std::string_view maximum;
};

/// An order that went out: what the log and the desk say of it, and its order group.
struct SentLeg {
    std::string text;  ///< "买入(代码：510300, 数量：300000, 价格：3.912)请求已发送！"
    std::string reference;
};

/// What both tickets share; a ticket adds its directions, its queries and its order.
class PairTicket : public CodeTicket {
public:
    /// Told when the user changes the code, the direction, the price or the mode: the desk shows the pair anew.
    std::function<void()> onChanged = [] {};
    /// Told after a single order went out: the desk turns the main ticket below to its cancellable orders.
    std::function<void()> onOrderSent = [] {};

    /// Whether an order can go: a known code (or the user's word for it), a price and a quantity.
    bool CheckOrder();
    void FocusCode() { MoveFocus(m_codeItem); }
    /// The fund account that an order goes through now, which its question names; empty without one. A question keeps
    /// it by this number: the account may log out while the question is open, and another be current by then.
    std::string AccountNumber() const;
    /// The account of that number as it is logged in now, when the order as the ticket shows it may go on it; else why
    /// not, naming the account ("账号88020001未登录"), or the exchange's or the account's refusal (lots, limits, what
    /// the account can order).
    Result<ACCTINFO> AccountToSend(std::string_view number) const;
    /// Sends the order as the ticket shows it through that account; nothing when it could not go.
    virtual std::optional<SentLeg> SendOrder(const ACCTINFO& account) = 0;
    /// Fills the ticket from a template. False without one.
    virtual bool ApplyTemplate(const PAIRTEMPLATE* pair) = 0;
    /// Reads the quotes again and prices by the mode; false when a security is unknown.
    virtual bool RefreshQuotes();

    /// The direction's caption, "买入" … "卖出平仓".
    std::string_view Action() const { return Directions()[Direction()].text; }
    int Direction() const { return std::clamp(m_direction, 0, static_cast<int>(Directions().size()) - 1); }
    const stock_hq& Quote() const { return m_quote; }
    double Quantity() const { return m_quantity; }
    /// Whether the direction buys: "买入", "融资买入", "买券还券", "买入开仓", "买入平仓".
    virtual bool Buys() const = 0;
    /// The price that an order in the current direction carries.
    double OrderPrice() const { return Buys() ? m_prices.buy : m_prices.sell; }
    FuturesPriceMode Mode() const { return m_mode; }
    bool NoConfirm() const { return m_noConfirm; }
    /// The order's price as the question shows it: a number when it is typed, else the mode.
    std::string PriceText() const;
    /// The question before an order through that account: "账号：88010001\n买入：510300
    /// 300ETF\n数量：300000\n价格：对方价".
    std::string OrderQuestion(std::string_view account) const;
    std::string CodeText() const { return m_code.Text(); }
    /// The account that the order goes through, and its kind in words ("证券", "信用", "期货").
    virtual TicketAccount& OrderAccount() const { return Account(); }
    virtual std::string_view AccountKind() const = 0;
    /// Tells the user, and the log, that the order did not go out for want of an account.
    void ReportNoAccount();

protected:
    struct Shape {
        std::string_view title;
        std::string_view name;  ///< what the name shows before a code is given
        int left;               ///< of the column of fields; the book and the name take the other
        std::string_view figures[2];
        CodeBox::Kinds codes;
        std::vector<FuturesPriceMode> modes;
    };
    /// Reads its securities' quotes from `quotes`.
    PairTicket(const Shape& shape, const DeskQuotes& quotes) : m_shape(shape), m_quotes(quotes) {}

    virtual std::span<const PairDirection> Directions() const = 0;
    /// Sells or closes what is held.
    virtual bool Reduces() const = 0;
    /// Sells borrowed shares: "融券卖出".
    virtual bool LendingSale() const { return false; }
    /// The most that one order may carry, where the ticket knows it; the broker's most to order is no more than that.
    virtual std::optional<int> LargestOrder() const { return std::nullopt; }
    /// The smallest price unit of the security, of which "超价" goes two beyond the book.
    double PriceUnit() const { return std::pow(10.0, -std::max(m_quote.decimals, 0)); }
    /// The price step of the keys and of the price's buttons.
    virtual double PriceStep() const = 0;
    /// The step of the quantity keys.
    virtual double QuantityUnit() const = 0;
    virtual TicketAccount& Account() const = 0;
    /// The ticket's own question of what it may order of the security in the box.
    virtual void AskMaxQty() = 0;
    virtual void QueryPositions() = 0;
    /// The two figures below the book: IOPV and premium, or basis and premium.
    virtual void ShowFigures() = 0;
    /// The ticket's own fields, made after the common ones.
    virtual void CreateOwnCtrl() {}
    /// Reads the quotes that the ticket needs besides its security's; false when one is unknown.
    virtual bool LoadOtherQuotes() { return true; }

    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    /// Loads the code of the box, as Enter in it does.
    void SetCode();
    /// Loads a code, as a template does.
    void SetCode(const SecurityKey& security);
    void SetPriceMode(FuturesPriceMode mode);
    /// Shows the direction on the order button and the caption of the most it can order.
    void ShowDirection();
    /// Why the exchange or the account would refuse the order as the ticket shows it; nothing when it may go.
    std::optional<std::string> Refusal(const ACCTINFO& account) const;
    /// Sets what a template gives, at the price of a level of the book.
    void ApplyLeg(std::string_view code, int direction, double quantity, int level);
    /// Shows the answer to an order: a refusal in a box, an acceptance by asking again what can be ordered.
    void TakeOrderAnswer(const TRADEANSINFO& answer);
    /// A single order, from the order button: the checks, the question, the order and the log.
    void OrderOnce();
    /// Asks again what may be ordered, once the last answer is forgotten; nothing without a security.
    void QueryMaxQty();
    /// The most it can order as the broker answered, or "--" until the answer for what is shown has come.
    void ShowMaximum();
    /// Shows the two holdings of the shown code, or that they are not known before the account's answer.
    void ShowHeld(bool known);
    void SetFigure(int figure, std::string_view text, double sign);
    /// The second figure: how far the last price stands above `reference`, in percent of it.
    void ShowPremiumOver(double reference);
    static std::string Reference();

    Shape m_shape;
    const DeskQuotes& m_quotes;
    CodeBox m_code;
    CVQWnd_MiniBSHQ m_book;
    stock_hq m_quote;
    int m_quoteRequest = -1;
    int m_direction = 0;
    double m_quantity = 0;
    double m_price = 0;
    bool m_noConfirm = false;
    FuturesPriceMode m_mode = futures::PRICE_FIXED;
    SidePrices m_prices;
    std::int64_t m_maximum = 0;
    /// Whether m_maximum is the broker's answer for the code and direction shown; until then the broker decides.
    bool m_maximumKnown = false;
    std::int64_t m_held[2] = {};

    VQCtrlGroup_Item *m_codeItem = nullptr, *m_directionItem = nullptr, *m_quantityItem = nullptr,
                     *m_priceItem = nullptr, *m_priceButton = nullptr, *m_orderButton = nullptr, *m_lockItem = nullptr,
                     *m_noConfirmItem = nullptr, *m_nameItem = nullptr, *m_maximumLabel = nullptr;
    VQCtrlGroup_Item* m_values[3] = {};  ///< the most it can order, and the two holdings
    VQCtrlGroup_Item* m_figureLabels[2] = {};
    VQCtrlGroup_Item* m_figures[2] = {};
    std::vector<VQCtrlGroup_Item*> m_holdLabels;

private:
    void ChoosePriceMode();
    void OnLockChanged() override;
    void OnNoConfirmClicked();
    void PickPrice(const stock_hq& quote, int field);
    bool OnKey(UINT key) override;
    void OnQuotesPushed() override { RefreshQuotes(); }
    void MoveFocus(VQCtrlGroup_Item* item) { m_group.SetFocusItem(item); }
};

/// "【期货交易】": an index futures order of the current futures account, speculative, hedging or arbitrage.
class PairFuturesTicket : public PairTicket {
public:
    PairFuturesTicket(TicketAccount& account, const DeskQuotes& quotes);

    std::optional<SentLeg> SendOrder(const ACCTINFO& account) override;
    bool ApplyTemplate(const PAIRTEMPLATE* pair) override;
    /// The index that the contract follows.
    const stock_hq& IndexQuote() const { return m_index; }
    /// The index's price: the last, or the previous close before the first trade.
    double IndexPrice() const;
    /// "投机", "保值" or "套利", by index.
    int Hedge() const { return m_hedge; }

private:
    std::span<const PairDirection> Directions() const override;
    bool Buys() const override { return Direction() < 2; }
    bool Reduces() const override { return Direction() % 2 == 1; }
    double PriceStep() const override { return futures::Tick(m_quote); }
    double QuantityUnit() const override { return std::max(m_quote.lotSize, 1); }
    TicketAccount& Account() const override { return m_account; }
    std::string_view AccountKind() const override { return "期货"; }
    void AskMaxQty() override;
    void QueryPositions() override;
    void ShowFigures() override;
    void CreateOwnCtrl() override;
    bool LoadOtherQuotes() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void ResetCtrlPos(const CRect& area) override;

    TicketAccount& m_account;
    stock_hq m_index;
    int m_hedge = 0;
    VQCtrlGroup_Item* m_hedgeItem = nullptr;
};

/// "【现货交易】": a stock or fund order of the current stock account, or of the current credit account with the four
/// credit directions besides.
class PairStockTicket : public PairTicket {
public:
    PairStockTicket(TicketAccount& stock, TicketAccount& credit, const DeskQuotes& quotes);

    std::optional<SentLeg> SendOrder(const ACCTINFO& account) override;
    bool ApplyTemplate(const PAIRTEMPLATE* pair) override;
    /// Trades with the credit account, or with the stock account.
    void SetAccountKind(bool credit);
    bool IsCredit() const { return m_credit; }
    /// The fund's IOPV; 0 for a security that is not a fund.
    double Iopv() const;
    /// The credit directions go through the credit account.
    TicketAccount& OrderAccount() const override
    {
        return m_credit || Direction() >= 2 ? m_creditAccount : m_stockAccount;
    }
    std::string_view AccountKind() const override;

private:
    std::span<const PairDirection> Directions() const override;
    bool Buys() const override { return Direction() % 2 == 0; }
    /// "卖出" and "卖券还款" sell shares held; "融券卖出" sells borrowed ones.
    bool Reduces() const override { return Direction() == 1 || Direction() == 5; }
    bool LendingSale() const override { return Direction() == 3; }
    std::optional<int> LargestOrder() const override { return kLargestStockOrder; }
    double PriceStep() const override { return PriceUnit(); }
    double QuantityUnit() const override { return kLot; }
    TicketAccount& Account() const override { return m_credit ? m_creditAccount : m_stockAccount; }
    void CreateOwnCtrl() override;
    void AskMaxQty() override;
    void QueryPositions() override;
    void ShowFigures() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    TicketAccount& m_stockAccount;
    TicketAccount& m_creditAccount;
    bool m_credit = false;
};

/// Writes a line of the desk into the system log, under the order group of its order.
void LogPairEvent(std::string_view text, std::string_view reference);

/// Whether a quote is of a fund, whose IOPV the tickets show.
bool IsFund(const stock_hq& quote);

}  // namespace tt::trading::pairs
