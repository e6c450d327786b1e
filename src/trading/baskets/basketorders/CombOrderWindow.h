#pragma once

// The order window of every kind, as its two halves share it: the list of its legs, the window that the kinds share,
// and the kinds. The window itself (its items, the legs it shows, the funds and the order it follows) is in
// OrderWindow.cpp; what it sends and how (the questions and checks before an order goes, each kind's send, the chase
// and the cancels) in OrderWindowSending.cpp.

#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/tickets/common/api/WndBase.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tt::trading::basketorders {

/// The detail list's filters.
inline constexpr int kUnfinishedFilter = 1, kAllFilter = 2;

/// The legs of the order being prepared or followed, one line each, ticked to be sent.
class CVQList_CombOrderDetail : public CVQList_Base {
public:
    explicit CVQList_CombOrderDetail(OrderWindowKind kind);

    /// The legs, every one ticked, under the filter.
    void ShowLegs(std::vector<COMBLEG> legs);
    /// The legs again, with the ticks of the lines that stay.
    void Refresh(std::vector<COMBLEG> legs);
    std::vector<COMBLEG> Ticked() const { return Rows<COMBLEG>(GetCheckedRecords()); }
    void TickAll(bool on);
    /// Shows only what is still to fill from the next refresh on.
    void SetFilter(int filter);
    /// The direction column names credit directions on a credit account.
    void SetCredit(bool credit) { m_credit = credit; }

    /// Told when the user chose the other filter.
    std::function<void()> onFilterChanged;

private:
    int OnCreate() override;
    void LayOutBands(CDC&, CRect& area) override;
    /// The filter strip works as a pair of radio buttons.
    void Choose(int filter);
    std::string DirectionText(const COMBLEG& leg) const;

    OrderWindowKind m_kind;
    int m_filter = kAllFilter;
    int m_unfinishedOn = 0, m_allOn = 1;
    std::array<VQCtrlGroup_Item*, 2> m_filterItems{};
    bool m_credit = false;
};

/// The order window of every kind: what the kinds share. The subclasses give the captions and the sending.
class CVQWnd_CombOrderBase : public CVQWnd_Base {
public:
    CVQWnd_CombOrderBase(const DeskServices& desk, OrderWindowSubject subject);
    ~CVQWnd_CombOrderBase() override { m_desk.hub.orders.SetListener(this, {}); }

    /// Whether the user may leave: the order is complete, or the user says to leave it unfinished.
    bool MayLeave();
    std::int64_t FollowedOrder() const { return m_followed; }
    /// Enter presses the confirm button while it has the focus.
    void OnEnterKey();

    /// Told when the user returns.
    std::function<void()> onReturn;

protected:
    /// The captions and items of the kind, after the shared ones exist.
    virtual void CreateOrderCtrls() {}
    /// The sending of the kind on `account`, the one that its legs were checked on, as it is logged in now; `sent`
    /// hears the id of the order that went out, 0 when none did (and the user was told), now or once the order's
    /// files are on disk.
    using Sent = std::function<void(std::int64_t orderId)>;
    virtual void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) = 0;
    /// Which side's count and amount the totals show.
    virtual bool ShowsBuyTotals(const std::vector<COMBLEG>& ticked) const;
    /// The rules that price the legs: the close rules when closing.
    virtual bool UsesCloseRules() const { return false; }
    /// How the legs are priced again as the market moves.
    virtual Repricing LegRepricing() const { return Repricing::NewOrder; }

    // The window: its items, their places, and what it hears.
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& client) override;
    void OnDraw(CDC& dc) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM function, LPARAM sub) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// "+" and "-" move the price of the legs a step up or down; the focus goes to the confirm button.
    bool PreTranslateMessage(MSG& message) override;

    // The legs it shows, their account, rules and totals, and the funds.
    bool IsWeight() const { return IsWeightBasket(m_subject.basket); }
    /// The account the order goes or went through: the followed order's own, listed among the logged-in accounts,
    /// whichever the bar shows; else the current one.
    const ACCTINFO* Account() const;
    int AcctType() const;
    COMBTRADESET& Settings() { return m_desk.hub.settings.Of(AcctType()); }
    COMBTRADERULE& Rules() { return UsesCloseRules() ? Settings().close : Settings().open; }
    /// The legs for the size (or part) and the rules, with the replacement that the user chose here.
    void MakeLegs();
    std::size_t ClampedPart() const;
    /// The part of each leg that a close takes (1 the whole).
    double PartSold() const;
    void OnQuantityChanged();
    /// The count and amount of the ticked legs on the side they buy or sell.
    void ShowTotals();
    /// What pays for the window's buys: the cash, or for financing buys the credit account's margin.
    BasketHub::BuyingFunds FundsForBuys() const { return m_desk.hub.FundsForBuys(Account(), BuysOnMargin()); }
    bool BuysOnMargin() const;
    /// At creation, on each funds answer and as the followed order moves; an answer without funds leaves out the unit.
    void ShowFunds(bool answered = false);
    /// The legs to send, priced again from the quotes as they are now; once sent, they are followed instead.
    void RequoteShownLegs();
    void SwitchAutoReplace();
    void EditSettings();
    void Replace();

    // The order it sent or follows.
    /// After sending the window follows the order: its progress, chase and cancel.
    void Follow(std::int64_t orderId);
    void EnableForSent(bool sent);
    std::shared_ptr<CCombOrderData> FollowedData() const;
    /// The followed order's legs and how far they have come.
    void ReloadFollowed();
    bool IsOrderComplete() const;

    // The send: the questions and checks before the order goes, the chase and the cancels.
    void Confirm();
    /// The order's account as it is logged in now, which the check before its question takes (`CUserInfoMgr::Renewed`).
    const ACCTINFO* LoggedInAccount();
    /// Names the ticked legs that the exchange or the account would refuse and, once the user agrees to send the
    /// rest, keeps them in the order with nothing ordered (a re-order takes them up once they may go); their codes go
    /// to `refused`. False when the user keeps the order back or when none of its legs could go.
    bool LeaveOutRefused(std::vector<COMBLEG>& ticked, std::vector<std::string>& refused, const ACCTINFO* account);
    /// The refused legs go with the order but order nothing, and show as refused, with why, as a refusal by the
    /// broker shows.
    void OrderNothingOf(std::vector<COMBLEG>& ticked, std::span<const std::string> refused, const ACCTINFO* account);
    /// The ticked legs, priced at this moment: the market has moved since the window last priced them.
    std::vector<COMBLEG> TickedPricedNow();
    /// What the ticked legs would buy against what pays for it: short when the funds do not cover it, beyond which
    /// the user decides, or pending while the funds have not come.
    struct Shortfall {
        std::string_view funds;  ///< what pays
        double amount = 0;
        double available = 0;
        bool isShort = false;
        bool pending = false;
        explicit operator bool() const { return isShort; }
    };
    Shortfall FundsShortfall(const std::vector<COMBLEG>& ticked) const;
    /// The side that every leg shares, for the chase rules' rows.
    ChaseRows LegsSide() const;
    /// "追单补单": what the ticked legs still lack, ordered again at the chase rules' prices.
    void Chase();
    /// "撤单": one working order of each ticked leg.
    void CancelLegs();
    /// A trade manager of the account that the order goes through; says so when there is none.
    std::shared_ptr<ITradeMgr> TradeOrSay(const ACCTINFO& account);
    /// Tells the user why nothing went out, or which legs did not.
    std::int64_t Outcome(const SendOutcome& outcome);
    /// The same for a new order, whose outcome may come once the window is closed; then `sent` goes unheard.
    std::function<void(SendOutcome)> OutcomeTo(std::function<void(std::int64_t)> sent);

    DeskServices m_desk;
    OrderWindowSubject m_subject;
    CVQList_CombOrderDetail m_list;
    std::int64_t m_followed = 0;  ///< the order whose progress shows
    bool m_listFollows = false;   ///< the list shows that order's legs rather than those to send
    double m_size = 1;
    int m_selectAll = 1;
    int m_autoReplace = 1;
    int m_partIndex = 0;
    std::optional<Replacement> m_replacement;
    VQCtrlGroup_Item *m_newCaption = nullptr, *m_basketName = nullptr, *m_sizeCaption = nullptr, *m_sizeEdit = nullptr,
                     *m_unitCaption = nullptr, *m_modeCaption = nullptr, *m_settings = nullptr,
                     *m_autoReplaceItem = nullptr, *m_replace = nullptr, *m_fundAccount = nullptr, *m_hint = nullptr,
                     *m_sideCaption = nullptr, *m_totals = nullptr, *m_funds = nullptr, *m_selectAllItem = nullptr,
                     *m_confirm = nullptr, *m_chase = nullptr, *m_cancel = nullptr, *m_return = nullptr,
                     *m_part = nullptr;
};

/// Buys or sells the chosen basket as one new combination order.
class CVQWnd_CombNewOrderDetail : public CVQWnd_CombOrderBase {
public:
    CVQWnd_CombNewOrderDetail(const DeskServices& desk, OrderWindowSubject subject, char side);

private:
    void CreateOrderCtrls() override;
    bool ShowsBuyTotals(const std::vector<COMBLEG>&) const override { return m_side == SIDE_BUY; }
    void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) override;

    char m_side;
};

/// "补单": what the unfinished legs lack, ordered as a new batch of the order; the order's progress shows from the
/// start, and its working legs may be chased or cancelled.
class CVQWnd_CombBD : public CVQWnd_CombOrderBase {
public:
    using CVQWnd_CombOrderBase::CVQWnd_CombOrderBase;

private:
    void CreateOrderCtrls() override;
    /// What the legs still lack, at their order prices (the latest where there is none).
    double UnfinishedAmount() const;
    Repricing LegRepricing() const override { return Repricing::FollowUp; }
    void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) override;
};

/// "平仓": what an order holds, or a held basket, sold (or bought back) in the chosen part.
class CVQWnd_CombClose : public CVQWnd_CombOrderBase {
public:
    using CVQWnd_CombOrderBase::CVQWnd_CombOrderBase;

private:
    void CreateOrderCtrls() override;
    /// A held basket is sold as a new order, by the open rules; a combination order is closed by its close rules.
    bool UsesCloseRules() const override { return m_subject.kind != OrderWindowKind::CloseHeld; }
    Repricing LegRepricing() const override;
    void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) override;
};

}  // namespace tt::trading::basketorders
