#pragma once

// The order tickets of the two-ticket panel: one security, quantity and price each, beside its bid/ask box, made for
// the keyboard.

#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "trading/core/api/OrderParams.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/common/api/WndBase.h"
#include "trading/tickets/dual/Module.h"
#include "trading/tickets/dual/PriceEntry.h"

#include <span>
#include <string_view>

namespace tt::trading::dual {

class VQWnd_ZazorovEravi;

/// Where the price of an order comes from; the ids are those of the price-type menu.
enum PriceType : int {
    PT_NONE = -1,
    PT_OPT_LIMIT = 5889,
    PT_OPT_LIMIT_FOK = 5890,
    PT_OPT_FOLLOW = 5892,
    PT_OPT_FOLLOW_FOK = 5893,
    PT_OPT_MARKET_IOC = 5895,
    PT_OPT_MARKET_GTC = 5896,
    PT_OPT_MARKET_FOK = 5897,
    PT_STK_FIXED = 5937,
    PT_STK_AUTO = 5939,
    PT_STK_ASK1 = 5940,
    PT_STK_BID1 = 5941,
    PT_STK_LAST = 5942,
    PT_CRD_LIMIT = 5969,
    PT_CRD_COUNTER = 5971,
    PT_CRD_LAST = 5972,
    PT_CRD_OWN = 5973,
    PT_CRD_AUTO = 5975,
    PT_CRD_BEYOND1 = 5976,
    PT_CRD_BEYOND3 = 5977,
};

/// The commands of a ticket's controls.
enum TicketCommand : UINT {
    IDC_ORDER_SEND = 0x1601,
    IDC_POS_HOLD,
    IDC_POS_SHORT,
    IDC_POS_OPENABLE,
    IDC_PRICE_TYPE = 5644
};

/// The largest price or quantity that a ticket takes.
inline constexpr double kLargestEntry = 2147483647.0;

/// Whether a type's price follows the book (market types included).
bool IsFollowPriceType(int type);
bool IsMarketPriceType(int type);
/// The limit type of an account type; -1 for another type.
int GetDefaultPriceType(int accountType, int current = PT_NONE);
/// The next type of Ctrl+P.
int NextPriceType(int accountType, int type);
/// The price that the automatic book price gives an order of `quantity` in ten-thousandths, 0 for none: the level of
/// the opposite side that fills it, the fifth when five do not, kept inside the day's limits.
int CalcAutoBookPrice(const stock_hq& quote, char kind, int quantity);

/// What the two-ticket window reads of a ticket to show the spread and the net amount.
struct TicketState {
    std::string code, quantity, price;
    bool priceTyped = false;  ///< the price edit is shown and enabled
    double autoPrice = 0;     ///< the automatic book price, whatever the ticket's own type
};

/// How a ticket lays out what it shows of its security.
struct TicketLayout {
    /// The security's name beside a narrower code box, rather than above the book.
    bool nameBesideCode = false;
    /// The pairs of position caption and value that the ticket shows, from the left.
    std::vector<int> positionPairs;
};

/// The base of every ticket of the panel. Ticket one has side 0, ticket two side 1.
class CVQWnd_BaseTrade : public CVQWnd_Base, public CVQZRTCtrlGroup_Observer {
public:
    /// `desk` is the panel's window, which holds the tickets and whose focus area decides which one has the keys.
    CVQWnd_BaseTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, TicketAccount& account, int side,
                     TicketLayout layout);
    ~CVQWnd_BaseTrade() override;

    int Side() const { return m_side; }
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void FocusCode();
    /// Loads a security, as a list's double click or the other ticket's code does.
    void SetCode(std::string_view code);
    void ClearTicket();
    void ReLayout();
    /// Presses the order button, once the keys that are being handled are done.
    void PostOrderCommand();
    TicketState GetTicketState();
    stock_hq GetEditCodeQuote() const;
    /// 'B' or 'S'.
    virtual char GetDirection() const { return m_side ? SIDE_SELL : SIDE_BUY; }
    virtual std::string FormatConfirmText() const = 0;
    std::string_view Name() const { return m_quote.name; }

    /// The simultaneous order: first the order is only built and kept; after the question it is sent as kept.
    void BeginCapture()
    {
        m_drafts.clear();
        m_capture = true;
        m_sendStored = false;
    }
    void BeginSendStored()
    {
        m_capture = false;
        m_sendStored = true;
        m_nextDraft = 0;
    }
    void EndSimultaneous() { m_capture = m_sendStored = false; }
    bool HasDraft() const { return !m_drafts.empty(); }
    /// Why the broker would refuse an order kept for the simultaneous order (lots, the day's limits, a short sale
    /// below the latest trade), as "卖出 600000：委托数量须为100的整数倍"; nothing when each may go.
    std::optional<std::string> DraftRefusal() const;
    /// Why the ticket's account cannot trade its security now: logged out, or no holder of its market.
    std::optional<std::string> AccountRefusalNow() const;
    /// "账号：…", the account that the ticket's orders go from, which every order question names first; empty
    /// without one.
    std::string AccountLine() const;
    /// Presses the order button as the user does.
    void SendOrder() { OnCtrlGroupCommand(IDC_ORDER_SEND); }

    /// Remembers and gives back the group's focus around a cancel-all.
    void SaveFocus() { m_savedFocus = m_group.GetFocusItem(); }
    bool RestoreFocus();

protected:
    struct OrderText {
        std::string_view verb;  ///< "买入", "卖出", "委托"
    };

    /// The mode box's choices and the caption of the order button follow the direction.
    virtual void OnQueryQty() {}
    /// Reads the boxes into the ticket; a mode that the mode box does not offer is its first.
    void ReadBoxes();
    /// A code that the user applied; the code synchronisation passes it on.
    virtual void OnCodeApplied(std::string_view code);
    /// Configures the code box.
    virtual CodeBox::Kinds CodeKinds() const { return CodeBox::Kinds::Securities; }
    /// The ticket's own order step for the order button; true when an order went out.
    virtual bool OnOrderCommand() = 0;
    /// The caption of the ticket's band: the first ticket takes F1, the second F2.
    virtual std::string_view Title() const { return m_side ? "委托二(F2)" : "委托一(F1)"; }
    int PartnerIndex() const { return 1 - m_side; }

    /// The checks of every order; false after a box.
    bool ValidateOrder();
    /// The figures as typed, a large quantity confirmed where the settings ask, an account chosen and the order
    /// checked; false after a box or a refused question.
    bool ReadyToSend();
    bool ConfirmLargeQty(std::int64_t quantity, std::int64_t threshold);
    /// Builds a stock or credit order, asks, sends and logs it. True when it went out.
    bool SendStockOrder(char side);
    bool SendCreditOrder(char side, char kind, int sub);
    void AfterOrderSent();
    /// Asks for the most that an order can be for; a repeat of the last query goes only when forced.
    bool QueryStockMaxQty(char side, int sub);
    bool QueryCreditMaxQty(char kind, int sub);
    /// The price for the maximum-quantity queries.
    double GetQueryPrice() const;
    /// The broker's answer: its box, then the focus to the other ticket when the settings ask, after an accepted
    /// order only unless `switchOnRefusal`.
    void ShowOrderAnswer(const TRADEANSINFO& answer, bool switchOnRefusal = false);
    /// Asks for the most contracts that the ticket's mode may order.
    bool QueryOptionMaxQty();
    /// The long and short positions of the contract in the code box, from the cached positions.
    void RefreshOptionPositions();
    /// Sends, or under the simultaneous order keeps, one order; false when it did not go out.
    bool Dispatch(unsigned function, TRADEPARAM order, const std::string& question);
    /// The log line of an order as it went, and whether it went.
    using OrderLogText = std::function<std::string(const TRADEPARAM& went, bool sent)>;
    /// Dispatches, then logs the order as it went (the first kept one, where the kept ones went out), unless the
    /// ticket keeps it, or a refused question leaves the user on the ticket.
    bool DispatchLogged(unsigned function, const TRADEPARAM& order, const std::string& question,
                        const OrderLogText& logText);
    const stock_hq& Quote() const { return m_quote; }
    void LoadSecurity(bool notify);
    void SetPriceType(int id, bool apply);
    /// Lays the row out again, as after a caption changed.
    void PlacePositionRow();
    void ShowPosition(int pair, std::int64_t value);

    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const DeskServices m_services;
    VQWnd_ZazorovEravi& m_desk;
    TicketAccount& m_account;
    int m_side;
    const TicketLayout m_layout;
    int m_mode = 0;
    double m_quantity = 0;
    double m_price = 0;
    std::int64_t m_holding = 0, m_short = 0, m_openable = 0;
    int m_priceType = PT_NONE;
    bool m_forceQuery = false;
    /// The orders kept for the simultaneous order and for its confirmation text: one, or an automatic close and the
    /// open of the rest.
    std::vector<TRADEPARAM> m_drafts;
    bool m_capture = false, m_sendStored = false;
    bool m_deferReset = false;  ///< an order of several parts resets the ticket once, at its end
    VQCtrlGroup_Item *m_modeItem = nullptr, *m_codeItem = nullptr, *m_priceItem = nullptr, *m_quantityItem = nullptr,
                     *m_sendItem = nullptr, *m_priceTypeItem = nullptr, *m_nameItem = nullptr, *m_marketItem = nullptr;
    std::array<VQCtrlGroup_Item*, 3> m_positionCaptions{}, m_positionValues{};
    CRect m_positionRow;
    std::array<VQCtrlGroup_Item*, 4> m_labels{};

private:
    void OnItemValueChanged(VQCtrlGroup_Item& item) override;
    void OnKillFocusItem(VQCtrlGroup_Item& item) override;
    void OnSetFocusItem(VQCtrlGroup_Item& item) override;
    void OnPriceFocused();

    bool OnEnter();
    bool OnStepKey(bool up);
    void AdjustQty(bool up);
    void AdjustPrice(bool up);
    void CycleQuickCode(bool up);
    void OpenPriceTypeMenu();
    void OnPriceClicked(const stock_hq& quote, int field);
    void LoadSecurityFromEdit();
    void BindBook();
    void SetFocusOrder();
    void MakeActiveArea();
    double DefaultLimitPrice() const;
    double FollowPrice(int field) const;
    void ShowMarketText(std::string_view text);

    CodeBox m_code;
    CVQWnd_MiniBSHQ m_book;
    stock_hq m_quote;
    int m_quoteRequest = -1;
    bool m_active = false;
    bool m_pendingDefault = false;
    std::size_t m_nextDraft = 0;
    double m_typedQuantity = 0;
    int m_quickIndex = -1;
    /// A query asks again only when it would ask something else, or when forced.
    using QueryKey = std::tuple<unsigned, std::string, std::string, char, int>;
    bool NewQuery(const QueryKey& query);
    /// Asks the most that the ticket may order of the security in the code box, at `price`, unless that is what the
    /// last question asked; `logged` names it in the log, where the ticket logs it.
    void AskMaxQty(QueryId query, char way, int price, const DATAPARAM& asked, std::string_view logged = {});
    QueryKey m_lastQuery;
    std::string m_lastCode;
    CRect m_arrow;
    CVQCtrlGroupFocusSwitch m_focusSwitch;
    CRight2LeftInputPrice m_rightToLeft;
    VQCtrlGroup_Item *m_restoreFocus = nullptr, *m_savedFocus = nullptr;
    std::vector<VQCtrlGroup_Item*> m_focusOrder;
};

/// One way of ordering of a securities ticket, a line of its direction box.
struct TradeWay {
    std::string_view caption;    ///< in the direction box and on the order button
    char side;                   ///< SIDE_BUY or SIDE_SELL
    char kind;                   ///< the credit kind; 0 for a plain trade, which goes as a stock order
    std::string_view available;  ///< the caption of what may be ordered, before the position
    /// What may be ordered is the credit's limit, not what the funds or the position allow.
    bool CreditLimit() const { return kind == CREDIT_FINANCING_BUY || kind == CREDIT_LENDING_SELL; }
    int Sub() const { return side == SIDE_BUY ? 0 : 1; }
};

/// A ticket of a securities account over its ways: each relabels the order button and what may be ordered, asks the
/// most that it may order and sends as a stock order, or as a credit order where it has a credit kind. Ticket one
/// starts on its first way, ticket two on its first way that sells.
class CVQWnd_SecuritiesTrade : public CVQWnd_BaseTrade {
public:
    char GetDirection() const override { return Way().side; }
    std::string FormatConfirmText() const override;

protected:
    CVQWnd_SecuritiesTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, TicketAccount& account, int side,
                           std::span<const TradeWay> ways);

    /// After the boxes were read for a new way, before the ticket shows it.
    virtual void OnWayChosen(const TradeWay&) {}

private:
    /// The way chosen; the nearest one for a mode out of range.
    const TradeWay& Way() const;
    void OnQueryQty() override;
    void CreateCtrl() override;
    bool OnOrderCommand() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    std::span<const TradeWay> m_ways;
};

/// Buys or sells stocks, funds and bonds.
class CVQWnd_StockTrade : public CVQWnd_SecuritiesTrade {
public:
    CVQWnd_StockTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int side);

private:
    void OnWayChosen(const TradeWay& way) override;
};

/// The six kinds of order of a margin account.
class CVQWnd_CreditTrade : public CVQWnd_SecuritiesTrade {
public:
    CVQWnd_CreditTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int side);
};

/// The two tickets of an option account: ticket one buys (open, close, covered close), ticket two sells (open, close,
/// covered open). "自动开平仓" closes the opposite position first and opens the rest.
class CVQWnd_OptionTrade : public CVQWnd_BaseTrade {
public:
    CVQWnd_OptionTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int side);

    std::string FormatConfirmText() const override;

    struct Way;

private:
    std::string_view Title() const override { return m_side ? "卖出委托(F2)" : "买入委托(F1)"; }
    CodeBox::Kinds CodeKinds() const override { return CodeBox::Kinds::StockOptions; }
    void CreateCtrl() override;
    void OnQueryQty() override;
    bool OnOrderCommand() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    /// The position that "自动开平仓" closes first: the short one for a buy, the long one for a sell.
    std::int64_t OppositePosition() const { return m_side ? m_holding : m_short; }
    bool ConfirmDepth(int quantity);
    bool SendOrders();
    bool SendStep(const Way& way, int quantity);
    bool SendStoredDrafts();
};

}  // namespace tt::trading::dual
