#pragma once

// The windows of the strategy desk: the strategy list and its messages on the left, the open pane over the close
// pane on the right, and under them the pane of the current position's status and orders. Every window takes the
// engine's managers from the desk's services, reads copies from them and hands them new records; none holds an engine
// record in place.

#include "trading/core/api/HeldAccount.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/strategy/desk/AccountSelf.h"
#include "trading/strategy/desk/LegOrders.h"
#include "trading/strategy/desk/Module.h"
#include "trading/strategy/desk/NoticeQueue.h"
#include "trading/strategy/engine/api/StrategyMgr.h"
#include "trading/strategy/engine/api/StrategyPositionBook.h"
#include "trading/tickets/common/api/ClosePane.h"
#include "trading/tickets/common/api/PositionTabs.h"
#include "trading/tickets/common/api/WndBase.h"

#include <optional>

namespace tt::strategy::desk {

using trading::CVQList_Base;
using trading::CVQWnd_Base;

/// The most positions that may exist at once; one more is refused.
inline constexpr std::size_t kMostPositions = 32;

/// A strategy name as a tab shows it: cut to whole characters, or centred between blanks.
std::string TabTitle(std::string_view name);
/// The text of a position's state, with the share of its legs done while opening or closing.
std::string PhaseText(const STRATEGYTLHEAD& head);
/// The legs of a position that still have orders to make, for the "未完成" tab.
bool IsLegUnfinished(const STRATEGYTLLEG& leg, int phase);
/// What a re-buy orders of a leg: what is left to open or close less what its working orders still hold.
int RebuyQuantity(int left, std::span<const tagAns_Fun1025> working, std::string_view code);
/// Whether "补单" can act on the current position: one of the chosen account's, still opening or closing.
bool CanRebuy(const std::optional<STRATEGYTLHEAD>& current, std::string_view account);

/// The head that an opening hands the engine: the amount in 10,000 yuan, the account, how each side orders, and the
/// strategy's state, with its text where the strategy wants the text shown beside its positions.
STRATEGYTLHEAD OpenRequest(const STRATEGYHEAD& strategy, const trading::ACCTINFO& account, double amount,
                           const LegOrderChoice& chosen);
/// Gives each leg of a re-buy the quantity that its position still lacks, less what its working orders hold; `legs`
/// are the position's, long ones first, as the dialog was filled with them.
void FollowLegs(LegOrderChoice& choice, std::span<const TLLeg> legs, std::span<const tagAns_Fun1025> working,
                bool opening);
/// A re-buy starts on the price mode and offset that each side of the position was ordered with.
void StartRebuyFromHead(LegOrderChoice& choice, const STRATEGYTLHEAD& head);

/// The strategies, own ones first; selecting one makes it current and loads its legs.
class StrategyInfoList : public CVQList_Base {
public:
    explicit StrategyInfoList(const DeskServices& desk) : m_desk(desk) {}

    std::function<void()> onChanged = [] {};

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void Select(const STRATEGYHEAD& head);
    /// "删除" of the menu: an own strategy only.
    void DeleteOwnSelected();

    DeskServices m_desk;
    int m_lastLine = -1;
    bool m_firstFill = true;
    bool m_selectionChanged = false;
};

/// A strategy's description as its pane shows it in lines of `width` pixels: whole while three lines take it, else the
/// first two lines of it, each of as many whole characters as it has room for. `measure` gives a text's width.
std::vector<std::string> DescriptionLines(std::string_view text, int width,
                                          const std::function<int(std::string_view)>& measure);

/// The upper left pane: "策略列表", the list, and the selected strategy's title and description.
class StrategyInfoPane : public CVQWnd_Base {
public:
    explicit StrategyInfoPane(const DeskServices& desk) : m_desk(desk), m_list(desk) {}

    StrategyInfoList& List() { return m_list; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void ShowTitle();

    DeskServices m_desk;
    StrategyInfoList m_list;
    std::string m_description;
    CRect m_descriptionRect;
    /// The description did not fit, so that its tool tip shows it whole.
    bool m_descriptionCut = false;
    VQCtrlGroup_Item *m_newButton = nullptr, *m_caption = nullptr, *m_title = nullptr;
};

/// Imports an own strategy from a text file; also offers the template that shows the file's form.
void RunImportDialog(CWnd* owner, StrategyMgr& strategies);

/// Asks for the strategy server's address and has the link reconnect to it; false when the user gave none.
bool RunServerAddressDialog(CWnd* owner, StrategyAccounts& accounts);

/// "[09:30]", "[3天前]", "[10天前]" or "[20270105 09:30]": how long ago a message of `date` and `time` (hhmmss) was
/// published, as it is seen on `today`.
std::string MessageAgePrefix(int date, int time, int today);
/// The lines that a message cell shows of `text`: broken at line ends and after `columns` columns (a tab reaches the
/// next multiple of 4, and shows as blanks), at most `most` of them, the last ending in "..." when text remains.
std::vector<std::string> MessageCellLines(std::string_view text, int columns, int most);

/// The published messages and notifications, newest first, each drawn as up to four lines behind its age.
class CList_ShowMsg : public CVQList_Base {
public:
    explicit CList_ShowMsg(const DeskServices& desk) : m_desk(desk) {}

    /// Shows the engine's messages and notifications anew.
    void Refill();

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnGetListRectPos(CDC&, CRect&) override {}
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void ShowNoticeContent();

    DeskServices m_desk;
    /// Ages are reckoned against the day of the last refill.
    int m_today = 0;
    /// A notification was double-clicked and its content is awaited.
    bool m_showContent = false;
};

/// The lower left pane: the link to the strategy server and the messages it published.
class CVQWnd_MessageInfo : public CVQWnd_Base {
public:
    explicit CVQWnd_MessageInfo(const DeskServices& desk) : m_messages(desk) {}

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;

    CList_ShowMsg m_messages;
};

/// The strategy server in the frame's status line: a lamp for the link's state, the state and the server's address in
/// its tool tip, and the dialog of another address in its menu.
class CVQWnd_LinkStatus : public CVQWnd {
public:
    /// Puts the program's one lamp into the status line, unless it is there, and has it follow the desk's link.
    static void ShowInStatusLine(const DeskServices& desk);

    /// Shows the engine's link state; while connecting the lamp blinks, one face each time.
    void SetLinkState(LinkState state);
    const std::string& Title() const { return m_title; }

private:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnPaint(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void ShowTip();

    /// The framework makes the lamp by its class; the desk that shows it first hands it the engine's managers.
    std::optional<DeskServices> m_desk;
    std::string m_title, m_address;
    int m_face = 0;  ///< lost, connecting (two faces), up
};

/// The legs of one side of the current strategy, with their sample quantities for the amount typed.
class StrategyOpenLegList : public CVQList_Base {
public:
    StrategyOpenLegList(const DeskServices& desk, LegList side) : m_desk(desk), m_side(side) {}
    void SetAmount(double amount);
    const std::vector<STRATEGYLEG>& Legs() const { return m_legs; }

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void OnTimer(UINT id) override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void Recalc();

    struct Row {
        STRATEGYLEG leg;
        double last = 0;
        double reference = 0;
    };
    DeskServices m_desk;
    LegList m_side;
    double m_amount = 0;
    std::vector<STRATEGYLEG> m_legs;
};

/// The figures of the current account that the open pane shows in its caption band.
struct AccountFigures {
    double balance = 0, available = 0, marketValue = 0, totalAssets = 0;  ///< yuan
    double margin = 0;
    double guaranteeRatio = 0;  ///< 1.5 is 150 %
};
/// "资金余额:…万 可用:…万 市值:…万 总资产:…万 保证金:…万 担保比例:…%"; an amount of 0 shows as "-.--".
std::string AccountFiguresText(const AccountFigures& figures);

/// The open pane: the current strategy's legs, the amount to open and the account.
class StrategyOpenPane : public CVQWnd_Base {
public:
    explicit StrategyOpenPane(const DeskServices& desk);

    /// The checks before the dialog, the dialog, and what follows an opening.
    void Open();
    /// Told when another account, or the first, becomes the engine's current one.
    std::function<void()> onAccountChanged = [] {};

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void OnTimer(UINT id) override;
    void OnDraw(CDC& dc) override;
    void OnAmountChanged();
    void FillAccounts();
    /// Asks for the current account's funds and credit figures.
    void AskFigures(bool funds) const;

    DeskServices m_desk;
    StrategyOpenLegList m_long{m_desk, LEG_LIST_LONG}, m_short{m_desk, LEG_LIST_SHORT};
    std::string m_amountText = "0.00";  ///< 万元: nothing is opened until the user says how much
    std::int32_t m_account = 0;
    trading::HeldAccount m_heldAccount;  ///< what the box shows, found again when accounts log out or in
    double m_lastAmount = -1;
    AccountFigures m_figures;
    VQCtrlGroup_Item *m_accounts = nullptr, *m_accountLabel = nullptr, *m_refresh = nullptr, *m_amount = nullptr,
                     *m_unit = nullptr, *m_open = nullptr;
    std::vector<std::string> m_accountChoices;
};

/// The positions, one row a head; a position of the current account can be deleted.
class StrategyHeadList : public CVQList_Base {
public:
    explicit StrategyHeadList(const DeskServices& desk) : m_desk(desk) {}

    std::optional<STRATEGYTLHEAD> SelectedHead() const;
    void Refill();

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void OnChangedSelectItem(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT id) override;
    void Delete();

    DeskServices m_desk;
    std::int64_t m_lastSelected = -1;
    bool m_deleting = false;
};

/// "平仓" closes a position of the chosen account that is not closing yet.
bool CanClose(const STRATEGYTLHEAD& head);
/// How a close starts: each side's one way of closing, at the price mode and offset that the last close chose.
LegOrderChoice ClosingChoice(const TRADESET_RECORD& saved);
/// Keeps a close's choices as the closing half of the saved settings.
void KeepClosingChoice(const LegOrderChoice& chosen, TRADESET_RECORD& saved);

/// What the close dialog of a position needs: the position, copies of its legs, whose quantities still to close it
/// offers, the account it names, the saved choices it starts on, and where the chosen orders go.
struct CloseRequest {
    STRATEGYTLHEAD head;
    std::span<const TLLeg> longLegs, shortLegs;
    std::string account;
    TRADESET_RECORD saved;
    std::function<std::optional<HeldFigures>()> held;
    /// What the account can sell today of a security; unset, the close asks nothing of it.
    std::function<std::int64_t(std::string_view code)> sellable;
    /// Hands the closing head and every leg, each with its order, to the engine; false when it refused.
    std::function<bool(const STRATEGYTLHEAD&, const std::vector<STRATEGYTLLEG>& longOrders,
                       const std::vector<STRATEGYTLLEG>& shortOrders, const LegOrderChoice& chosen)>
        close;
};
/// Shows the close dialog; true when the orders were handed over.
bool RunCloseDialog(const DeskServices& desk, const CloseRequest& request);

/// The close pane: the positions, the selected one's name and market values, and the close button.
class StrategyClosePane : public trading::CVQWnd_ClosePane {
public:
    explicit StrategyClosePane(const DeskServices& desk) : CVQWnd_ClosePane({}), m_desk(desk), m_heads(desk) {}

    std::function<void()> showOrders = [] {};

private:
    CWnd& CreatePositions() override;
    std::optional<trading::ClosePaneChoice> Chosen() const override;
    bool Close() override;
    void OnTradeNotify(WPARAM event, LPARAM change) override;

    DeskServices m_desk;
    StrategyHeadList m_heads;
};

/// "补单" of the current position; true when its dialog sent the orders. `showOrders` turns the lower pane to the
/// position's orders, where those that are still working can be cancelled first.
bool RunRebuy(CWnd* owner, const DeskServices& desk, const std::function<void()>& showOrders);
/// The status pane's caption: the strategy's name and how far its position has come; a blank without one.
std::string StatusCaption(const std::optional<STRATEGYTLHEAD>& current);

/// The legs of the current position, all or those still to open or close, with the position's profit and fees in a
/// band under them beside "补单".
class StrategyLegList : public trading::CVQList_PositionLegs {
public:
    explicit StrategyLegList(const DeskServices& desk);
    /// 0 every leg, 1 the unfinished ones.
    void SetFilter(int filter);
    void RefreshRows();
    /// Told when the legs or the position's figures changed.
    std::function<void()> onChanged = [] {};
    std::function<void()> showOrders = [] {};

private:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM event, LPARAM change) override;
    void Reorder() override;
    /// The profit, the fees and whether "补单" may act, from the current position.
    void FollowHead();

    DeskServices m_desk;
    int m_filter = 0;
};

/// The status tab: the current position's name and progress over its legs, and the two filters of the legs.
class StrategyStatusTab : public trading::CVQWnd_StatusTab {
public:
    explicit StrategyStatusTab(const DeskServices& desk) : m_desk(desk), m_list(desk) {}

    std::function<void()> showOrders = [] {};

private:
    CWnd& CreateLegs() override;
    void FilterLegs(trading::LegFilter filter) override;
    void Recount();

    DeskServices m_desk;
    StrategyLegList m_list;
};

using trading::OrderFilter;
/// Which of the filters "买单" and "卖单" ticks an order: buys of every kind; sales but those that repay financing.
OrderFilter FilterOf(const tagAns_Fun1025& order);

/// The current position's cancellable orders, ticked one by one or by the filters under them, beside "撤单" and
/// "撤单追单" with the chase's price mode.
class StrategyPositionOrderList : public trading::CVQList_PositionOrders {
public:
    explicit StrategyPositionOrderList(const DeskServices& desk);
    /// Shows the orders; a refresh of the same position keeps the ticks on the orders that are still there.
    void SetOrders(std::vector<tagAns_Fun1025> orders, bool keepTicks);
    std::vector<tagAns_Fun1025> TickedOrders() const;

    std::function<void()> onCancel = [] {}, onChase = [] {};

private:
    int OnCreate() override;
    void OnTradeNotify(WPARAM event, LPARAM change) override;
    trading::OrderFilter FilterOfRecord(int record) const override;
    std::string ContractOfRecord(int record) const override;
    void CancelTicked(bool chase) override;
    /// Only the account that the position belongs to may cancel its orders.
    void FollowAccount();

    DeskServices m_desk;
};

/// The orders of the current position as the broker reported them: those that can be cancelled, or all of today's.
class StrategyOrdersTab : public trading::CVQWnd_OrdersTab {
public:
    /// A chased cancel that the account's lists have not confirmed within so many seconds is given up, with a tone of
    /// so many milliseconds.
    static constexpr int kChaseGiveUp = 300, kChaseGiveUpTone = 1000;

    explicit StrategyOrdersTab(const DeskServices& desk) : m_desk(desk), m_cancellable(desk) {}

    /// Turns to the cancellable orders and shows them afresh.
    void Reset();
    /// Sends one cancel request for every ticked order; false when nothing went.
    bool CancelTicked();
    /// Cancels the ticked orders through the trading core, which orders what was cancelled again at the chosen price
    /// mode; the position counts each chase. False when nothing went.
    bool CancelAndChase();
    /// The chases go through the accounts that the account tab follows.
    void UseChaseAccounts(trading::CUserInfoMgr& accounts);

private:
    Lists CreateLists() override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void Refill(bool keepTicks);

    DeskServices m_desk;
    StrategyPositionOrderList m_cancellable;
    CVQSelectList m_orders;
    std::unique_ptr<trading::CKCDMgr> m_chase;
};

/// The lower right pane: the status and the orders under tabs; it turns to the orders when orders are sent.
class StrategyDetailTabs : public CVQWnd_Base {
public:
    explicit StrategyDetailTabs(const DeskServices& desk) : m_desk(desk), m_status(desk), m_detail(desk), m_self(desk)
    {
    }

    void ShowOrderDetail();
    int CurrentTab() const { return m_tab; }
    /// The account tab shows the engine's current account.
    void FollowEngineAccount() { m_self.FollowEngineAccount(); }
    /// A login or logout of the home page, for the account tab.
    void OnLinkEvent(WPARAM event, const trading::ACCTLINKINFO& link) { m_self.SetLinkStatus(event, link); }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;

    DeskServices m_desk;
    StrategyStatusTab m_status;
    StrategyOrdersTab m_detail;
    CVQWnd_AccountSelf m_self;
    int m_tab = 0;
};

/// The one window of the view: it lays out the five panes and shows each published notice once with its disclaimer.
class CVQWnd_StrategyDesk : public CVQWnd_Base {
public:
    explicit CVQWnd_StrategyDesk(const DeskServices& desk)
        : m_desk(desk), m_strategies(desk), m_messages(desk), m_open(desk), m_close(desk), m_extend(desk)
    {
    }

    void OnLinkEvent(WPARAM event, const trading::ACCTLINKINFO& link) { m_extend.OnLinkEvent(event, link); }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM event, LPARAM value) override;
    void ShowNoticeContent();

    DeskServices m_desk;
    StrategyInfoPane m_strategies;
    CVQWnd_MessageInfo m_messages;
    StrategyOpenPane m_open;
    StrategyClosePane m_close;
    StrategyDetailTabs m_extend;
    NoticeQueue m_notices;
    bool m_inTimer = false;
};

/// The usage record of a strategy that the user accepted, for the current account.
strategyfetch::Rqt_sps_used_info UsageRecord(const strategyfetch::Rqt_stra_id& strategy, StrategyAccounts& accounts);

}  // namespace tt::strategy::desk
