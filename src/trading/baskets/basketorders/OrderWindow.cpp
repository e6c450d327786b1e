#include "trading/baskets/basketorders/OrderWindow.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/ReplaceDialog.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/baskets/basketorders/api/BasketOrders.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/WndBase.h"

#include <set>

namespace tt::trading::basketorders {

OrderProgress MeasureProgress(std::span<const COMBLEG> legs)
{
    OrderProgress progress;
    for (const COMBLEG& leg : legs) {
        // A leg closed in part stays closing, but what this close ordered of it has filled.
        const bool partClosed = leg.state == COMB_STATE_CLOSING && leg.status.view() == kLegFilled;
        if (leg.state == COMB_STATE_OPENED || leg.state == COMB_STATE_CLOSED || partClosed)
            ++progress.done;
        else if (leg.state == COMB_STATE_OPENING || leg.state == COMB_STATE_CLOSING)
            ++progress.open;
        else if (leg.state == COMB_STATE_REFUSED)
            ++progress.refused;
        progress.working += leg.tracking != LEG_TRACK_NONE;
        progress.ordered += leg.orderQty;
        progress.filled += OrderedFilled(leg);
    }
    return progress;
}

std::string ProgressHint(const OrderProgress& progress, std::size_t legs, int cancellable)
{
    if (legs == 0)
        return "正在执行(0%), 可撤单：0 已完成：0";
    if (progress.Complete(legs))
        return Format("执行完成(100%%), 未完成：%d 可撤单：%d 已完成：%d", progress.open, cancellable, progress.done);
    const int percent = PercentReached(progress.Share());
    const std::string refused = progress.refused > 0 ? Format(" 错误：%d", progress.refused) : std::string();
    // Nothing works any more: the legs that stayed out wait for the user, not for the broker.
    const bool ended = progress.working == 0 && cancellable == 0;
    return Format("%s(%d%%), 未完成：%d 可撤单：%d 已完成：%d%s", ended ? "执行结束" : "正在执行", percent,
                  progress.open, cancellable, progress.done, refused);
}

std::vector<COMBLEG> UnfinishedLegs(std::vector<COMBLEG> legs)
{
    std::erase_if(legs, [](const COMBLEG& leg) {
        // A refused leg waits for the user to order it again, even one that was left out before anything went and so
        // ordered nothing.
        if (leg.state == COMB_STATE_REFUSED)
            return false;
        return leg.orderQty == 0 || leg.orderQty <= OrderedFilled(leg);
    });
    return legs;
}

int SteppedOffset(int index, bool up)
{
    constexpr int kLowest = 14;
    return up ? (index > 0 ? index - 1 : index) : (index < kLowest ? index + 1 : index);
}

namespace {

using namespace TradeColor;

constexpr UINT kSettingsButton = 0x1605, kConfirmButton = 0x160A, kReturnButton = 0x160B, kChaseButton = 0x160C,
               kCancelButton = 0x160D, kReplaceButton = 0x1612;
/// The detail list's filters.
constexpr int kUnfinishedFilter = 1, kAllFilter = 2;
/// While the order is prepared the totals follow the ticks; once it is sent its legs are read again.
constexpr UINT kRefreshTimer = 0x1001;
constexpr int kRefreshMs = 2000;
/// Posted by the orders' worker after a pass over the sent order.
constexpr UINT WM_ORDER_LEGS_CHANGED = 0x809;

/// The parts of a leg that a close takes.
struct CloseFraction {
    std::string_view text;
    double factor;
};
constexpr CloseFraction kCloseFractions[] = {{"全部", 1},   {"1/2", 0.5}, {"1/3", 1.0 / 3},
                                             {"1/4", 0.25}, {"1/5", 0.2}, {"1/10", 0.1}};

/// A price in ten-thousandths, blank when there is none.
std::string PriceText(std::int64_t price)
{
    return price > 0 ? RoundedPriceText(price, 2) : " ";
}

/// What the legs order, in ten-thousand yuan: the scale that a new order's head records.
double ScaleOf(std::span<const COMBLEG> legs)
{
    double scale = 0;
    for (const COMBLEG& leg : legs)
        scale += static_cast<double>(leg.orderQty) * leg.orderPrice / kPriceScale / 10000;
    return scale;
}

const CBitmap& LockIcon()
{
    static const CBitmap icon =
        CBitmap::Sketch("4,8 12,8 12,14 4,14 4,8; 5.5,8 5.5,5 o 8,5 2.5,2.5; 10.5,5 10.5,8", RGB(150, 110, 20));
    return icon;
}

/// The legs of the order being prepared or followed, one line each, ticked to be sent.
class CVQList_CombOrderDetail : public CVQList_Base {
public:
    explicit CVQList_CombOrderDetail(OrderWindowKind kind) : m_kind(kind)
    {
        const bool closing = kind == OrderWindowKind::Close || kind == OrderWindowKind::CloseHeld;
        const bool closesOrder = kind == OrderWindowKind::Close;
        const auto sideColor = [](const COMBLEG& leg, ListCell& cell) {
            cell.textColor = IsBuySide(leg.side) ? Red : Green;
        };
        SetHeadDef(std::vector<ListColumn<COMBLEG>>{
            {"",
             20,
             [](const COMBLEG&) { return std::string(); },
             {},
             [](const COMBLEG& leg, ListCell& cell) {
                 if (leg.state == COMB_STATE_REFUSED || leg.status.view() == kLegError)
                     cell.icon = &LegErrorIcon();
                 else if (leg.tracking == LEG_TRACK_CHASED)
                     cell.icon = &LockIcon();
             }},
            {"代码", 48, &COMBLEG::code},
            {"名称", 56, &COMBLEG::name},
            {closing ? "平仓数量" : "样本数量",
             56,
             [closing](const COMBLEG& leg) { return closing ? leg.orderQty : std::int64_t{leg.target}; },
             {},
             [closing](const COMBLEG& leg, ListCell& cell) {
                 if (closing && leg.orderQty <= 0)
                     cell.text = " ";
             }},
            {"现价",
             48,
             &COMBLEG::latest,
             {.decimals = 2},
             [](const COMBLEG& leg, ListCell& cell) {
                 if (std::abs(leg.latest) < 0.00005)
                     cell.text = " ";
                 else if (leg.latest != leg.previousClose)
                     cell.textColor = leg.latest > leg.previousClose ? Red : Green;
             }},
            {"委托方式", 56, [this](const COMBLEG& leg) { return DirectionText(leg); }, {}, sideColor},
            {"取价方式", 72, [](const COMBLEG& leg) { return PriceChoiceText(leg); }},
            {"委托价格",
             56,
             [](const COMBLEG& leg) { return PriceText(leg.orderPrice); },
             {.align = ListAlign::Right},
             sideColor},
            {"委托数量",
             56,
             &COMBLEG::orderQty,
             {},
             [](const COMBLEG& leg, ListCell& cell) {
                 if (leg.orderQty <= 0)
                     cell.text = " ";
             }},
            {"状态", 72, &COMBLEG::status, {.growsToText = true}},
            // The close of an order counts its closes, also before its first one: the opening's fills are not its.
            {"成交数量", 56,
             [closesOrder](const COMBLEG& leg) {
                 return closesOrder || leg.round == COMB_ROUND_CLOSE ? leg.closedQty : leg.filledQty;
             }},
            {"成交均价",
             56,
             [closesOrder](const COMBLEG& leg) {
                 return PriceText(
                     PriceToInt(closesOrder || leg.round == COMB_ROUND_CLOSE ? leg.avgClosePrice : leg.avgFillPrice));
             },
             {.align = ListAlign::Right}},
            {"涨幅", 48, [](const COMBLEG& leg) { return leg.changeRatio * 100; }, {.decimals = 2}, &LegChangeCell},
            {"可用数量", 56, &COMBLEG::availableQty},
            {"拥股数量", 56, &COMBLEG::holdingQty},
            {"备注", 112, &COMBLEG::note},
        });
        SetListItemOrder(true);
        EnableSort(true);
        EnableCheck(true);
    }

    /// The legs, every one ticked, under the filter.
    void ShowLegs(std::vector<COMBLEG> legs)
    {
        SetListData(m_filter == kUnfinishedFilter ? UnfinishedLegs(std::move(legs)) : std::move(legs));
        for (int record = 0; record < GetRecordCount(); ++record)
            SetCheck(record, true);
        Invalidate();
    }

    /// The legs again, with the ticks of the lines that stay.
    void Refresh(std::vector<COMBLEG> legs)
    {
        std::set<std::string> unticked;
        for (int record = 0; record < GetRecordCount(); ++record)
            if (!GetCheck(record))
                unticked.insert(GetRecordData<COMBLEG>(record)->code.str());
        SetListData(m_filter == kUnfinishedFilter ? UnfinishedLegs(std::move(legs)) : std::move(legs));
        for (int record = 0; record < GetRecordCount(); ++record)
            SetCheck(record, !unticked.contains(GetRecordData<COMBLEG>(record)->code.str()));
        Invalidate();
    }

    std::vector<COMBLEG> Ticked() const { return Rows<COMBLEG>(GetCheckedRecords()); }

    void TickAll(bool on)
    {
        for (int record = 0; record < GetRecordCount(); ++record)
            SetCheck(record, on);
        Invalidate();
    }

    /// Shows only what is still to fill from the next refresh on.
    void SetFilter(int filter)
    {
        m_filter = filter;
        m_unfinishedOn = filter == kUnfinishedFilter;
        m_allOn = filter == kAllFilter;
        m_group.UpdateData(false);
    }

    /// The direction column names credit directions on a credit account.
    void SetCredit(bool credit) { m_credit = credit; }

    /// Told when the user chose the other filter.
    std::function<void()> onFilterChanged;

private:
    int OnCreate() override
    {
        m_filterItems = {
            &m_group.AddCheck("未完成品种", &m_unfinishedOn).OnChange([this] { Choose(kUnfinishedFilter); }),
            &m_group.AddCheck("全部品种", &m_allOn).OnChange([this] { Choose(kAllFilter); })};
        return CVQList_Base::OnCreate();
    }

    void LayOutBands(CDC&, CRect& area) override
    {
        constexpr int kStripHeight = 26;
        int left = area.left + 10;
        for (VQCtrlGroup_Item* item : m_filterItems) {
            if (item)
                item->Place({left, area.top + 4, left + 120, area.top + 24});
            left += 130;
        }
        area.top += kStripHeight;
    }

    /// The filter strip works as a pair of radio buttons.
    void Choose(int filter)
    {
        SetFilter(filter);
        if (onFilterChanged)
            onFilterChanged();
    }

    std::string DirectionText(const COMBLEG& leg) const
    {
        if (!m_credit || leg.creditDirection == 0)
            return IsBuySide(leg.side) ? "买入" : "卖出";
        static constexpr std::string_view kCredit[] = {"融资买入", "融券卖出", "买券还券", "卖券还款"};
        const int index = leg.creditDirection - '0';
        return index >= 0 && index < 4 ? std::string(kCredit[index]) : (IsBuySide(leg.side) ? "买入" : "卖出");
    }

    OrderWindowKind m_kind;
    int m_filter = kAllFilter;
    int m_unfinishedOn = 0, m_allOn = 1;
    std::array<VQCtrlGroup_Item*, 2> m_filterItems{};
    bool m_credit = false;
};

/// The order window of every kind: what the kinds share. The subclasses give the captions and the sending.
class CVQWnd_CombOrderBase : public CVQWnd_Base {
public:
    CVQWnd_CombOrderBase(const DeskServices& desk, OrderWindowSubject subject)
        : m_desk(desk), m_subject(std::move(subject)), m_list(m_subject.kind)
    {
        m_size = m_subject.size;
        m_autoReplace = m_desk.hub.replacements.AutoReplace() ? 1 : 0;
    }

    ~CVQWnd_CombOrderBase() override { m_desk.hub.orders.SetListener(this, {}); }

    /// Whether the user may leave: the order is complete, or the user says to leave it unfinished.
    bool MayLeave()
    {
        if (IsOrderComplete())
            return true;
        return VQMessageBox(this, kLeaveUnfinished, "提示:", MB_OKCANCEL) == IDOK;
    }

    std::int64_t FollowedOrder() const { return m_followed; }

    /// Enter presses the confirm button while it has the focus.
    void OnEnterKey()
    {
        if (m_group.GetFocusItem() == m_confirm && m_confirm->IsUsable())
            OnCtrlGroupCommand(kConfirmButton);
    }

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
    virtual bool ShowsBuyTotals(const std::vector<COMBLEG>& ticked) const
    {
        return ticked.empty() || IsBuySide(ticked.back().side);
    }
    /// The rules that price the legs: the close rules when closing.
    virtual bool UsesCloseRules() const { return false; }
    /// How the legs are priced again as the market moves.
    virtual Repricing LegRepricing() const { return Repricing::NewOrder; }

    void CreateCtrl() override
    {
        m_newCaption = &m_group.AddLabel("新建:");
        m_basketName = &m_group.AddLabel(m_subject.basket.name.view());
        m_sizeCaption = &m_group.AddLabel(IsWeight() ? "委托金额" : "委托数量");
        m_sizeEdit =
            &m_group.AddNumber(&m_size, {0.01, IsWeight() ? kMostAmount + 1 : kMostUnits + 1, 2, 1}).OnChange([this] {
                OnQuantityChanged();
            });
        m_unitCaption = &m_group.AddLabel(IsWeight() ? "万元" : "份");
        m_modeCaption = &m_group.AddLabel("委托方式:");
        m_settings = &m_group.AddButton("设置", kSettingsButton).SetTextColor(Blue);
        m_autoReplaceItem = &m_group.AddCheck("是否自动替代", &m_autoReplace).OnChange([this] { SwitchAutoReplace(); });
        m_replace = &m_group.AddButton("替代停牌", kReplaceButton).SetTextColor(Blue).Show(false);
        m_fundAccount = &m_group.AddLabel("");
        m_hint = &m_group.AddLabel("点击“确认买入”将直接发送以上委托单!").SetTextColor(Red);
        m_sideCaption = &m_group.AddLabel("买入:").SetTextColor(Red);
        m_totals = &m_group.AddLabel("0    金额：0.00万");
        m_funds = &m_group.AddLabel("可用资金：--.--万");
        m_selectAllItem = &m_group.AddCheck("全选", &m_selectAll).OnChange([this] {
            m_group.UpdateData(true);
            m_list.TickAll(m_selectAll != 0);
            ShowTotals();
        });
        m_confirm = &m_group.AddButton("确认买入", kConfirmButton);
        m_chase = &m_group.AddButton("追单补单", kChaseButton).Enable(false);
        m_cancel = &m_group.AddButton("撤单", kCancelButton).Enable(false);
        m_return = &m_group.AddButton("返回", kReturnButton);
        m_list.Create({}, this, 1);
        m_list.Show();
        m_list.onFilterChanged = [this] { ReloadFollowed(); };
        CreateOrderCtrls();

        BasketHub& hub = m_desk.hub;
        if (const ACCTINFO* account = Account()) {
            m_fundAccount->SetText(account->szAcctNo.view());
            m_list.SetCredit(account->nAcctType == ACCT_TYPE_CREDIT);
        }
        ShowFunds();
        hub.FollowFunds(*this);
        const HWND self = GetSafeHwnd();
        hub.orders.SetListener(
            this, [self](std::vector<COMBORDERINFO>) { tt::PostMessage(self, WM_ORDER_LEGS_CHANGED, 0, 0); });
        if (m_followed > 0)
            ReloadFollowed();
        if (!m_listFollows)
            MakeLegs();
        SetTimer(kRefreshTimer, kRefreshMs);
        m_group.SetFocusItem(m_confirm->IsUsable() ? m_confirm : m_chase);
    }

    void ResetCtrlPos(const CRect& client) override
    {
        const CRect area(client.left, client.top, client.right - 1, client.bottom - 1);
        const int top = area.top;
        int x = area.left + 10;
        const auto next = [&](VQCtrlGroup_Item* item, int gap, int width, int from = 10, int to = 30) {
            x += gap;
            item->Place({x, top + from, x + width, top + to});
            x += width;
        };
        next(m_newCaption, 0, 60);
        next(m_basketName, 1, 120);
        next(m_sizeCaption, 30, 76);
        next(m_sizeEdit, 5, 60, 7, 29);
        next(m_unitCaption, 5, 30);
        if (m_part)
            m_part->Place({m_sizeCaption->GetRect().right + 5, m_sizeCaption->GetRect().top - 1,
                           m_sizeCaption->GetRect().right + 65, m_sizeCaption->GetRect().bottom + 1});
        next(m_modeCaption, 30, 60);
        next(m_settings, 5, 60, 8, 30);
        next(m_autoReplaceItem, 30, 90, 11, 29);
        next(m_replace, 5, 80, 8, 30);
        next(m_fundAccount, 20, 120);
        m_list.MoveWindow({area.left + 2, top + 40, area.right - 2, area.bottom - 60});
        m_hint->Place({area.right - 420, area.bottom - 55, area.right - 5, area.bottom - 35});
        m_sideCaption->Place({area.left + 10, area.bottom - 30, area.left + 55, area.bottom - 5});
        m_totals->Place({area.left + 55, area.bottom - 30, area.left + 205, area.bottom - 5});
        m_funds->Place({area.left + 210, area.bottom - 30, area.left + 410, area.bottom - 5});
        x = area.right - 370;
        m_selectAllItem->Place({x, area.bottom - 25, x + 50, area.bottom - 4});
        x += 50;
        for (VQCtrlGroup_Item* button : {m_confirm, m_chase, m_cancel, m_return}) {
            button->Place({x, area.bottom - 27, x + 70, area.bottom - 4});
            x += 78;
        }
    }

    void OnDraw(CDC& dc) override
    {
        const CRect client = GetClientRect();
        CVQDraw::draw_GradientFillNS(dc, client, RGB(0xF0, 0xF6, 0xFE), RGB(0xDA, 0xE7, 0xF7));
        DrawCtrls(dc);
    }

    void OnCtrlGroupCommand(UINT id) override
    {
        switch (id) {
        case kConfirmButton: Confirm(); break;
        case kSettingsButton: EditSettings(); break;
        case kReturnButton:
            if (MayLeave() && onReturn)
                onReturn();
            break;
        case kChaseButton: Chase(); break;
        case kCancelButton: CancelLegs(); break;
        case kReplaceButton: Replace(); break;
        default: break;
        }
    }

    void OnTimer(UINT id) override
    {
        if (id != kRefreshTimer)
            return;
        RequoteShownLegs();
        if (m_followed > 0)
            ReloadFollowed();
        else
            ShowTotals();
    }

    void OnTradeNotify(WPARAM function, LPARAM sub) override
    {
        if (function == FUN_FUNDS_AND_POSITIONS && sub == SUB_FUNDS) {
            // The margin moves with the funds: it is asked for again, and shown when its own answer comes.
            if (BuysOnMargin())
                m_desk.hub.AskCreditAssets(Account());
            else
                ShowFunds(true);
        } else if (function == FUN_CREDIT_ASSET_DEBT && BuysOnMargin()) {
            ShowFunds(true);
        }
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ORDER_LEGS_CHANGED) {
            if (m_followed > 0)
                ReloadFollowed();
            return 0;
        }
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    }

    /// "+" and "-" move the price of the legs a step up or down; the focus goes to the confirm button.
    bool PreTranslateMessage(MSG& message) override
    {
        if (message.message != WM_KEYDOWN)
            return CVQWnd_Base::PreTranslateMessage(message);
        const bool plus = message.wParam == VK_ADD || message.wParam == VK_EQUALS;
        const bool minus = message.wParam == VK_SUBTRACT || message.wParam == VK_MINUS;
        if ((!plus && !minus) || m_listFollows || m_group.GetFocusItem() == m_sizeEdit)
            return CVQWnd_Base::PreTranslateMessage(message);
        const std::vector<COMBLEG> legs = m_list.Rows<COMBLEG>();
        if (!legs.empty()) {
            COMBTRADERULE& rules = Rules();
            std::int32_t& offset = IsBuySide(legs.front().side) ? rules.buyOffset : rules.sellOffset;
            offset = SteppedOffset(offset, plus);
            MakeLegs();
        }
        m_group.SetFocusItem(m_confirm);
        return true;
    }

    // Shared steps

    bool IsWeight() const { return IsWeightBasket(m_subject.basket); }

    /// The order's account as it is logged in now, which the check before its question takes (`CUserInfoMgr::Renewed`).
    const ACCTINFO* LoggedInAccount()
    {
        const ACCTINFO* account = Account();
        return account ? m_desk.hub.accounts.Renewed(account->nAcctType, account->szAcctNo.view()) : nullptr;
    }

    /// The account the order goes or went through: the followed order's own, listed among the logged-in accounts,
    /// whichever the bar shows; else the current one.
    const ACCTINFO* Account() const
    {
        BasketHub& hub = m_desk.hub;
        if (m_followed <= 0)
            return hub.CurrentAccount();
        const auto record = hub.orders.FindOrderInfo(m_followed);
        if (!record)
            return nullptr;
        const ACCTINFO& made = record->head.account;
        const auto listed = hub.accounts.GetAcctInfoByType(made.nAcctType);
        const auto found =
            std::ranges::find_if(listed, [&](const ACCTINFO& account) { return account.szAcctNo == made.szAcctNo; });
        return found != listed.end() ? &*found : nullptr;
    }

    int AcctType() const
    {
        const ACCTINFO* account = Account();
        return account ? account->nAcctType : ACCT_TYPE_STOCK;
    }

    COMBTRADESET& Settings() { return m_desk.hub.settings.Of(AcctType()); }
    COMBTRADERULE& Rules() { return UsesCloseRules() ? Settings().close : Settings().open; }

    /// The legs for the size (or part) and the rules, with the replacement that the user chose here.
    void MakeLegs()
    {
        if (!m_subject.makeLegs)
            return;
        std::vector<COMBLEG> legs = m_subject.makeLegs(m_part ? PartSold() : m_size);
        if (m_replacement) {
            legs = ApplyReplacement(std::move(legs), *m_replacement);
            ResizeLegs(legs, IsWeight() ? 1 : m_size, Rules(), MemberMarketsOf(m_desk.quotes));
        }
        m_list.ShowLegs(std::move(legs));
        m_selectAll = m_list.GetRecordCount() > 0 ? 1 : 0;
        m_group.UpdateData(false);
        ShowTotals();
        // The rules choose what pays for the buys: financing buys are paid from the margin.
        if (BuysOnMargin() && !m_desk.hub.CreditAssetsOf(Account()))
            m_desk.hub.AskCreditAssets(Account());
        ShowFunds();
    }

    std::size_t ClampedPart() const
    {
        return static_cast<std::size_t>(std::clamp(m_partIndex, 0, static_cast<int>(std::size(kCloseFractions)) - 1));
    }

    /// The part of each leg that a close takes (1 the whole).
    double PartSold() const { return kCloseFractions[ClampedPart()].factor; }

    void OnQuantityChanged()
    {
        if (m_group.GetFocusItem() != m_sizeEdit)
            return;
        m_group.UpdateData(true);
        const SizeCheck checked = CheckWindowSize(m_size, IsWeight());
        if (!checked.refusal.empty()) {
            m_size = checked.size;
            m_group.UpdateData(false);
            VQMessageBox(this, checked.refusal, "风险警告！！", MB_ICONWARNING);
        }
        MakeLegs();
    }

    /// The count and amount of the ticked legs on the side they buy or sell.
    void ShowTotals()
    {
        const std::vector<COMBLEG> ticked = m_list.Ticked();
        const bool buys = ShowsBuyTotals(ticked);
        int count = 0;
        double amount = 0;
        for (const COMBLEG& leg : ticked)
            if (IsBuySide(leg.side) == buys) {
                ++count;
                amount += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty);
            }
        m_totals->SetText(Format("%d    金额：%0.2f万", count, amount / 10000));
        Invalidate();
    }

    /// What pays for the window's buys: the cash, or for financing buys the credit account's margin.
    BasketHub::BuyingFunds FundsForBuys() const { return m_desk.hub.FundsForBuys(Account(), BuysOnMargin()); }

    bool BuysOnMargin() const
    {
        return std::ranges::any_of(m_list.Rows<COMBLEG>(), [](const COMBLEG& leg) {
            return IsBuySide(leg.side) && leg.creditDirection == CREDIT_FINANCING_BUY;
        });
    }

    /// At creation, on each funds answer and as the followed order moves; an answer without funds leaves out the unit.
    void ShowFunds(bool answered = false)
    {
        const BasketHub::BuyingFunds funds = FundsForBuys();
        m_funds->SetText(funds.available ? Format("%s：%0.2f万", funds.name, *funds.available / 10000)
                         : answered      ? Format("%s：--.--", funds.name)
                                         : Format("%s：--.--万", funds.name));
        Invalidate();
    }

    /// The legs to send, priced again from the quotes as they are now; once sent, they are followed instead.
    void RequoteShownLegs()
    {
        if (m_listFollows)
            return;
        std::vector<COMBLEG> legs = m_list.Rows<COMBLEG>();
        if (legs.empty())
            return;
        RequoteLegs(legs, MemberMarketsOf(m_desk.quotes), LegRepricing());
        m_list.Refresh(std::move(legs));
    }

    void Confirm()
    {
        std::vector<COMBLEG> ticked = TickedPricedNow();
        if (ticked.empty()) {
            VQMessageBox(this, kNothingTicked, "提示", MB_ICONINFORMATION);
            return;
        }
        // Kept before the questions: while one is open the account may log out, and the bar go on to another.
        const ACCTINFO* shown = LoggedInAccount();
        const std::optional<ACCTINFO> checked = shown ? std::optional(*shown) : std::nullopt;
        std::vector<std::string> refused;
        if (!LeaveOutRefused(ticked, refused, shown))
            return;
        const Shortfall shortfall = FundsShortfall(ticked);
        // Funds that have not come (as on an account just logged in again) are asked for, not weighed as 0.
        if (shortfall.pending) {
            VQMessageBox(this, kFundsPending, "提示", MB_ICONINFORMATION);
            return;
        }
        if (shortfall) {
            if (VQMessageBox(this,
                             Format("%s不足, 是否继续下单？\n委托金额：%0.2f万元\n%s：%0.2f万元", shortfall.funds,
                                    shortfall.amount / 10000, shortfall.funds, shortfall.available / 10000),
                             "警告", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
                return;
            // The list is priced anew while the user reads the question: what goes out is what it shows at the answer.
            ticked = TickedPricedNow();
            if (ticked.empty())
                return;
        }
        // Only to the account that the legs were checked on, and only while it is logged in.
        if (!checked) {
            VQMessageBox(this, kNoAccount, "提示", MB_ICONINFORMATION);
            return;
        }
        const ACCTINFO* account = m_desk.hub.AccountOrSay(this, *checked, kNothingSent);
        if (!account)
            return;
        if (shortfall)
            OrderNothingOf(ticked, refused, account);
        EnableForSent(true);
        Send(std::move(ticked), *account, [self = WndRef<CVQWnd_CombOrderBase>(this)](std::int64_t sent) {
            if (!self)
                return;  // closed while the order's files were written
            if (sent <= 0)
                self->EnableForSent(false);
            else
                self->Follow(sent);
        });
    }

    /// Names the ticked legs that the exchange or the account would refuse and, once the user agrees to send the
    /// rest, keeps them in the order with nothing ordered (a re-order takes them up once they may go); their codes go
    /// to `refused`. False when the user keeps the order back or when none of its legs could go.
    bool LeaveOutRefused(std::vector<COMBLEG>& ticked, std::vector<std::string>& refused, const ACCTINFO* account)
    {
        std::vector<RefusedOrder> named;
        bool anyGoes = false;
        for (const COMBLEG& leg : ticked) {
            auto refusal = LegOrderRefusal(leg, account);
            if (!refusal) {
                anyGoes = anyGoes || leg.orderQty > 0;
                continue;
            }
            named.push_back({Format("%s %s", leg.code.view(), leg.name.view()), *refusal});
            refused.emplace_back(leg.code.view());
        }
        if (!MaySendWithoutRefused(this, named, anyGoes))
            return false;
        OrderNothingOf(ticked, refused, account);
        return true;
    }

    /// The refused legs go with the order but order nothing, and show as refused, with why, as a refusal by the
    /// broker shows.
    void OrderNothingOf(std::vector<COMBLEG>& ticked, std::span<const std::string> refused, const ACCTINFO* account)
    {
        for (COMBLEG& leg : ticked)
            if (std::ranges::find(refused, leg.code.view()) != refused.end()) {
                if (const auto refusal = LegOrderRefusal(leg, account))
                    leg.note = *refusal;
                leg.orderQty = 0;
                leg.state = COMB_STATE_REFUSED;
                leg.status = kLegError;
            }
    }

    /// The ticked legs, priced at this moment: the market has moved since the window last priced them.
    std::vector<COMBLEG> TickedPricedNow()
    {
        RequoteShownLegs();
        return m_list.Ticked();
    }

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
    Shortfall FundsShortfall(const std::vector<COMBLEG>& ticked) const
    {
        if (!ShowsBuyTotals(ticked))
            return {};
        double amount = 0;
        for (const COMBLEG& leg : ticked)
            if (IsBuySide(leg.side))
                amount += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty);
        const BasketHub::BuyingFunds funds = FundsForBuys();
        if (!funds.available)
            return {.funds = funds.name, .amount = amount, .pending = true};
        const double available = *funds.available;
        return {.funds = funds.name,
                .amount = amount,
                .available = available,
                .isShort = available <= 0 || amount > available};
    }

    /// After sending the window follows the order: its progress, chase and cancel.
    void Follow(std::int64_t orderId)
    {
        m_followed = orderId;
        m_listFollows = true;
        m_list.SetFilter(kUnfinishedFilter);
        ReloadFollowed();
    }

    void EnableForSent(bool sent)
    {
        m_chase->Enable(sent);
        m_cancel->Enable(sent);
        for (VQCtrlGroup_Item* item : {m_confirm, m_sizeEdit, m_settings, m_replace, m_autoReplaceItem})
            item->Enable(!sent);
        if (m_part)
            m_part->Enable(!sent);
        Invalidate();
    }

    std::shared_ptr<CCombOrderData> FollowedData() const
    {
        return m_followed > 0 ? m_desk.hub.orders.FindOrder(m_followed) : nullptr;
    }

    /// The followed order's legs and how far they have come.
    void ReloadFollowed()
    {
        const auto order = FollowedData();
        if (!order)
            return;
        const std::vector<COMBLEG> legs = order->LegRows();
        const int cancellable = static_cast<int>(order->GetCancellable().size());
        if (m_listFollows)
            m_list.Refresh(legs);
        const OrderProgress progress = MeasureProgress(legs);
        m_hint->SetText(ProgressHint(progress, legs.size(), cancellable));
        if (progress.Complete(legs.size())) {
            m_chase->Enable(false);
            m_cancel->Enable(false);
        }
        ShowTotals();
        ShowFunds();
    }

    bool IsOrderComplete() const
    {
        const auto order = FollowedData();
        if (!order)
            return true;
        const std::vector<COMBLEG> legs = order->LegRows();
        return MeasureProgress(legs).Complete(legs.size());
    }

    void SwitchAutoReplace()
    {
        m_group.UpdateData(true);
        BasketHub& hub = m_desk.hub;
        hub.replacements.SetAutoReplace(m_autoReplace != 0, TellUnsaved("“是否自动替代”"));
        if (!m_autoReplace)
            m_replacement.reset();
        MakeLegs();
    }

    void EditSettings()
    {
        BasketHub& hub = m_desk.hub;
        if (!EditTradeSettings(this, hub.settings, AcctType(), UsesCloseRules()))
            return;
        hub.settings.SetChaseRules(Rules());
        MakeLegs();
    }

    void Replace()
    {
        LogUsage(kUsageReplace);
        const std::int64_t basketId = m_subject.basket.id;
        if (const auto replacement =
                EditReplacement(this, m_desk.quotes, m_desk.hub.replacements, basketId, m_list.Rows<COMBLEG>())) {
            m_replacement = *replacement;
            MakeLegs();
        }
    }

    /// The side that every leg shares, for the chase rules' rows.
    ChaseRows LegsSide() const
    {
        const std::vector<COMBLEG> legs = m_list.Rows<COMBLEG>();
        const bool buys = std::ranges::any_of(legs, [](const COMBLEG& leg) { return IsBuySide(leg.side); });
        const bool sells = std::ranges::any_of(legs, [](const COMBLEG& leg) { return !IsBuySide(leg.side); });
        return buys && !sells ? ChaseRows::BuyOnly : sells && !buys ? ChaseRows::SellOnly : ChaseRows::Both;
    }

    /// "追单补单": what the ticked legs still lack, ordered again at the chase rules' prices.
    void Chase()
    {
        LogUsage(kUsageChase);
        BasketHub& hub = m_desk.hub;
        const auto order = FollowedData();
        const auto record = m_followed > 0 ? hub.orders.FindOrderInfo(m_followed) : std::nullopt;
        if (!order || !record) {
            VQMessageBox(this, "请先登录该组合单的账户！", "提示", MB_ICONINFORMATION);
            return;
        }
        const ACCTINFO* account = hub.OrderAccountOrSay(this, m_followed);
        if (!account)
            return;
        m_chase->Enable(false);
        const auto rules =
            ConfirmChaseRules(this, hub.settings, hub.settings.ChaseRules(), account->nAcctType, LegsSide(), false);
        // Read again: the account may have logged out while the question was open, and its place in the list be
        // another's.
        account = rules ? hub.OrderAccountOrSay(this, m_followed) : nullptr;
        if (account) {
            std::set<std::string> ticked;
            for (const COMBLEG& leg : m_list.Ticked())
                ticked.insert(leg.code.str());
            std::vector<CombLeg> legs = order->GetLegs(true);
            std::erase_if(legs, [&](const CombLeg& leg) { return !ticked.contains(leg.row.code.str()); });
            const std::string batch = NextBatchCode(hub.Codes(), record->head.orderGroup.view());
            const ChaseOutcome outcome = ReorderUnfilled(hub.chase, *order, legs, order->GetCancellable(), *account,
                                                         *rules, batch, Clock::Now());
            if (!outcome.message.empty())
                VQMessageBox(this, outcome.message, "提示", MB_ICONINFORMATION);
        }
        m_chase->Enable(true);
        ReloadFollowed();
    }

    /// "撤单": one working order of each ticked leg.
    void CancelLegs()
    {
        const auto order = FollowedData();
        const ACCTINFO* account = order ? m_desk.hub.OrderAccountOrSay(this, m_followed) : nullptr;
        if (!account)
            return;
        const std::vector<COMBLEG> ticked = m_list.Ticked();
        if (ticked.empty())
            return;
        const std::vector<tagAns_Fun1025> rows = order->GetCancellable();
        if (rows.empty()) {
            VQMessageBox(this, kNothingToCancel, "提示", MB_ICONINFORMATION);
            return;
        }
        const std::vector<KCDINFO> entries = MakeCancelEntries(ticked, rows, *account);
        if (entries.empty() || VQMessageBox(this, kAskCancel, "提示", MB_OKCANCEL) != IDOK)
            return;
        // Read again: the account may have logged out while the question was open, and its place in the list be
        // another's.
        account = m_desk.hub.OrderAccountOrSay(this, m_followed);
        if (!account)
            return;
        m_cancel->Enable(false);
        if (!ChaseLegs(m_desk.hub.chase, *order, MakeCancelEntries(ticked, rows, *account), KCD_MODE_CANCEL))
            VQMessageBox(this, kCancelFailed, "提示", MB_ICONINFORMATION);
        m_cancel->Enable(true);
    }

    /// A trade manager of the account that the order goes through; says so when there is none.
    std::shared_ptr<ITradeMgr> TradeOrSay(const ACCTINFO& account)
    {
        auto trade = m_desk.hub.accounts.GetTradeMgr(account.nAcctType, account.nLinkId);
        if (!trade)
            VQMessageBox(this, kNoAccount, "提示", MB_ICONINFORMATION);
        return trade;
    }

    /// Tells the user why nothing went out, or which legs did not.
    std::int64_t Outcome(const SendOutcome& outcome)
    {
        if (!outcome.message.empty())
            VQMessageBox(this, outcome.message, "提示", MB_ICONINFORMATION);
        return outcome.orderId;
    }
    /// The same for a new order, whose outcome may come once the window is closed; then `sent` goes unheard.
    std::function<void(SendOutcome)> OutcomeTo(std::function<void(std::int64_t)> sent)
    {
        return [self = WndRef<CVQWnd_CombOrderBase>(this), sent = std::move(sent)](const SendOutcome& outcome) {
            if (self)
                sent(self->Outcome(outcome));
        };
    }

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
    CVQWnd_CombNewOrderDetail(const DeskServices& desk, OrderWindowSubject subject, char side)
        : CVQWnd_CombOrderBase(desk, std::move(subject)), m_side(side)
    {
    }

private:
    void CreateOrderCtrls() override
    {
        m_replace->Show(true);
        const bool buys = m_side == SIDE_BUY;
        m_confirm->SetText(buys ? "确认买入" : "确认卖出").SetTextColor(buys ? Red : Green);
        if (!buys) {
            m_sideCaption->SetText("卖出").SetTextColor(Green);
            m_hint->SetText("点击“确认卖出”将直接发送以上委托单!");
        }
    }

    bool ShowsBuyTotals(const std::vector<COMBLEG>&) const override { return m_side == SIDE_BUY; }

    void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) override
    {
        const auto trade = TradeOrSay(account);
        if (!trade)
            return sent(0);
        LogUsage(m_side == SIDE_BUY ? kUsageBuy : kUsageSell);
        BasketHub& hub = m_desk.hub;
        NewOrderRequest request;
        request.name = m_subject.basket.name.str();
        request.side = m_side;
        request.units = m_size;
        request.weightBasket = IsWeight();
        request.account = account;
        request.settings = m_desk.hub.settings.Of(account.nAcctType);
        request.viewNumber = kViewId;
        request.scale = ScaleOf(ticked);
        request.legs = std::move(ticked);
        const COMBTRADERULE rules = request.settings.open;
        SendNewOrder(hub.orders, hub.Codes(), trade, GetSafeHwnd(), std::move(request),
                     OutcomeTo([&hub, rules, sent = std::move(sent)](std::int64_t orderId) {
                         // A chase of this order goes by the rules it was sent with.
                         if (orderId > 0)
                             hub.settings.SetChaseRules(rules);
                         sent(orderId);
                     }));
    }

    char m_side;
};

/// "补单": what the unfinished legs lack, ordered as a new batch of the order; the order's progress shows from the
/// start, and its working legs may be chased or cancelled.
class CVQWnd_CombBD : public CVQWnd_CombOrderBase {
public:
    using CVQWnd_CombOrderBase::CVQWnd_CombOrderBase;

private:
    void CreateOrderCtrls() override
    {
        m_sizeCaption->SetText("未完成金额");
        m_unitCaption->SetText("万元");
        m_hint->SetText("点击“确认补单”将直接发送以上委托单！");
        m_confirm->SetText("确认补单").SetTextColor(Red);
        if (const auto record = m_desk.hub.orders.FindOrderInfo(m_subject.orderId)) {
            m_newCaption->SetText(record->head.orderGroup.view());
            m_basketName->SetText(record->head.name.view());
            // The order's progress shows, and its working legs may be chased or cancelled, before anything is sent.
            m_followed = m_subject.orderId;
            m_size = UnfinishedAmount() / 10000;
        }
        m_sizeEdit->Enable(false);
        m_chase->Enable(true);
        m_cancel->Enable(true);
        m_group.UpdateData(false);
    }

    /// What the legs still lack, at their order prices (the latest where there is none).
    double UnfinishedAmount() const
    {
        double amount = 0;
        if (m_subject.makeLegs)
            for (const COMBLEG& leg : m_subject.makeLegs(1))
                amount += static_cast<double>(leg.orderQty) *
                          (leg.orderPrice > 0 ? PriceFromInt(leg.orderPrice) : leg.latest);
        return amount;
    }

    Repricing LegRepricing() const override { return Repricing::FollowUp; }

    void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) override
    {
        BasketHub& hub = m_desk.hub;
        const auto record = hub.orders.FindOrderInfo(m_subject.orderId);
        const auto trade = record ? TradeOrSay(account) : nullptr;
        if (!trade)
            return sent(0);
        LogUsage(kUsageReorder);
        sent(Outcome(SendReorder(
            hub.orders, hub.Codes(), *trade, GetSafeHwnd(),
            {m_subject.orderId, SendingSide(record->head.side), record->head.settings, std::move(ticked)})));
    }
};

/// "平仓": what an order holds, or a held basket, sold (or bought back) in the chosen part.
class CVQWnd_CombClose : public CVQWnd_CombOrderBase {
public:
    using CVQWnd_CombOrderBase::CVQWnd_CombOrderBase;

private:
    void CreateOrderCtrls() override
    {
        m_sizeCaption->SetText("平仓数量：");
        m_sideCaption->SetText("卖出：").SetTextColor(Green);
        m_hint->SetText("点击“确认平仓”将直接发送以上委托单！");
        m_confirm->SetText("确认平仓").SetTextColor(Blue);
        for (VQCtrlGroup_Item* item : {m_sizeEdit, m_unitCaption, m_autoReplaceItem})
            item->Show(false);
        std::vector<std::string> parts;
        for (const CloseFraction& part : kCloseFractions)
            parts.emplace_back(part.text);
        m_part = &m_group.AddCombo(parts, &m_partIndex).OnChange([this] {
            m_group.UpdateData(true);
            MakeLegs();
        });
        if (const auto record = m_desk.hub.orders.FindOrderInfo(m_subject.orderId)) {
            m_newCaption->SetText(record->head.orderGroup.view());
            m_basketName->SetText(record->head.name.view());
        }
        m_group.UpdateData(false);
    }

    /// A held basket is sold as a new order, by the open rules; a combination order is closed by its close rules.
    bool UsesCloseRules() const override { return m_subject.kind != OrderWindowKind::CloseHeld; }
    Repricing LegRepricing() const override
    {
        return m_subject.kind == OrderWindowKind::CloseHeld ? Repricing::NewOrder : Repricing::FollowUp;
    }

    void Send(std::vector<COMBLEG> ticked, const ACCTINFO& account, Sent sent) override
    {
        const auto trade = TradeOrSay(account);
        if (!trade)
            return sent(0);
        LogUsage(kUsageClose);
        BasketHub& hub = m_desk.hub;
        COMBTRADESET settings = hub.settings.Of(account.nAcctType);
        if (m_subject.kind == OrderWindowKind::CloseHeld) {
            NewOrderRequest request;
            request.name = m_subject.basket.name.str();
            request.side = SIDE_SELL;
            // The held legs are sized by the part sold, of whatever kind the basket is: each is to sell that part
            // of its holding.
            request.units = PartSold();
            request.account = account;
            request.settings = HeldSaleSettings(settings);
            request.viewNumber = kViewId;
            request.scale = ScaleOf(ticked);
            request.legs = std::move(ticked);
            return SendNewOrder(hub.orders, hub.Codes(), trade, GetSafeHwnd(), std::move(request),
                                OutcomeTo(std::move(sent)));
        }
        const auto record = hub.orders.FindOrderInfo(m_subject.orderId);
        if (!record)
            return sent(0);
        const char side = IsBuySide(record->head.side) ? SIDE_SELL : SIDE_BUY;
        const std::int64_t closed = Outcome(SendClose(hub.orders, hub.Codes(), *trade, GetSafeHwnd(),
                                                      {m_subject.orderId, side, settings, std::move(ticked)}));
        sent(closed > 0 ? m_subject.orderId : 0);
    }
};

std::unique_ptr<CVQWnd_CombOrderBase> MakeOrderWindow(const DeskServices& desk, OrderWindowSubject subject)
{
    switch (subject.kind) {
    case OrderWindowKind::Buy: return std::make_unique<CVQWnd_CombNewOrderDetail>(desk, std::move(subject), SIDE_BUY);
    case OrderWindowKind::Sell: return std::make_unique<CVQWnd_CombNewOrderDetail>(desk, std::move(subject), SIDE_SELL);
    case OrderWindowKind::Reorder: return std::make_unique<CVQWnd_CombBD>(desk, std::move(subject));
    case OrderWindowKind::Close:
    case OrderWindowKind::CloseHeld: return std::make_unique<CVQWnd_CombClose>(desk, std::move(subject));
    }
    return nullptr;
}

/// "组合委托": hosts the order window; leaving asks first while the order is unfinished.
class CVQDlg_CombTradeBuyOrder : public CVQDialog {
public:
    CVQDlg_CombTradeBuyOrder(const DeskServices& desk, OrderWindowSubject subject)
        : CVQDialog("组合委托"), m_window(MakeOrderWindow(desk, std::move(subject)))
    {
        SetButtons("", "");
        m_window->onReturn = [this] { EndDialog(IDOK); };
    }

    std::int64_t FollowedOrder() const { return m_window->FollowedOrder(); }

private:
    // Wide enough for every column of the legs, "备注" with a refusal's reason included, beside the scroll bar.
    void OnInitDialog(Form& form) override { form.Row().Window(*m_window, {1000, 520}); }
    bool OnCancel() override { return m_window->MayLeave(); }
    void OnEnter() override { m_window->OnEnterKey(); }

    std::unique_ptr<CVQWnd_CombOrderBase> m_window;
};

/// A window over an order that the centre still follows, named after its basket, with the legs that `legsOf` gives
/// for the order's head; nothing once the order is gone.
template <class LegsOf>
std::optional<OrderWindowSubject> SubjectOfOrder(const CCombOrderDataMgr& orders, OrderWindowKind kind,
                                                 std::int64_t orderId, LegsOf legsOf)
{
    const auto record = orders.FindOrderInfo(orderId);
    if (!record || !orders.FindOrder(orderId))
        return std::nullopt;
    OrderWindowSubject subject{.kind = kind, .orderId = orderId, .makeLegs = legsOf(record->head)};
    subject.basket.name = record->head.name.view();
    return subject;
}

/// The legs that `make` gives of an order as the centre now holds it, priced by `rules`; none once it is gone.
template <class Make>
std::vector<COMBLEG> PricedLegsOf(const DeskQuotes& quotes, const CCombOrderDataMgr& orders, std::int64_t orderId,
                                  const COMBTRADERULE& rules, Make make)
{
    const auto order = orders.FindOrder(orderId);
    if (!order)
        return {};
    std::vector<COMBLEG> legs = make(*order);
    PriceLegs(legs, rules, MemberMarketsOf(quotes));
    return legs;
}

}  // namespace

std::int64_t OpenOrderWindow(CWnd* owner, const DeskServices& desk, OrderWindowSubject subject)
{
    CVQDlg_CombTradeBuyOrder dialog(desk, std::move(subject));
    dialog.DoModal(owner);
    return dialog.FollowedOrder();
}

bool OpenReorderWindow(CWnd* owner, const DeskServices& desk, std::int64_t orderId)
{
    const CCombOrderDataMgr& orders = desk.hub.orders;
    auto subject =
        SubjectOfOrder(orders, OrderWindowKind::Reorder, orderId,
                       [&orders, &quotes = desk.quotes, orderId](const COMBORDERHEAD& head) {
                           return [&orders, &quotes, orderId, rules = head.settings.open](double) {
                               return PricedLegsOf(quotes, orders, orderId, rules, [&](const CCombOrderData& order) {
                                   return MakeReorderLegs(order.LegRows(), order.GetCancellable(), rules);
                               });
                           };
                       });
    if (!subject)
        return false;
    if (subject->makeLegs(1).empty()) {
        VQMessageBox(owner, "无未完成品种！", "提示", MB_ICONINFORMATION);
        return false;
    }
    OpenOrderWindow(owner, desk, std::move(*subject));
    return true;
}

bool OpenCloseWindow(CWnd* owner, const DeskServices& desk, std::int64_t orderId)
{
    BasketHub& hub = desk.hub;
    auto subject = SubjectOfOrder(
        hub.orders, OrderWindowKind::Close, orderId, [&hub, &quotes = desk.quotes, orderId](const COMBORDERHEAD& head) {
            return [&hub, &quotes, orderId, acctType = head.account.nAcctType](double part) {
                const COMBTRADERULE rules = hub.settings.Of(acctType).close;
                return PricedLegsOf(quotes, hub.orders, orderId, rules, [&](const CCombOrderData& order) {
                    return MakeCloseLegs(order.LegRows(), part, rules);
                });
            };
        });
    if (!subject)
        return false;
    OpenOrderWindow(owner, desk, std::move(*subject));
    return true;
}

}  // namespace tt::trading::basketorders
