/*
 * Runs the window in which a basket is bought, sold, re-ordered or closed, from preparing the legs
 * to following them once sent. A base window holds the shared controls and flow; the derived ones
 * adapt captions, sizing and pricing. While an order is prepared, MakeLegs builds the rows from
 * the subject's maker and the timer requotes them; after Follow, which sets m_listFollows, the
 * rows come from the sent order. The orders' listener only posts a message, so that the list is
 * changed by the window's own message handling. The functions at the end build the subjects and
 * run the dialog.
 */
#include "trading/baskets/basketorders/OrderWindow.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/CombOrderWindow.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/ReplaceDialog.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/tickets/common/api/WndBase.h"

#include <set>

namespace tt::trading::basketorders {

// Sorts each leg by state into done, open or refused. A leg in any other state enters none of
// these counts, but its quantities are still summed.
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
        // Adds 1 for a leg with any tracking, whatever its state, so that ProgressHint can tell
        // legs that are merely open from legs still being worked.
        progress.working += leg.tracking != LEG_TRACK_NONE;
        // These sums go by quantity, not by legs: legs of 100 and 900 with only the first filled
        // make 100 of 1000, though one leg in two is done.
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
        // A leg that ordered nothing has nothing to finish. Of the others, 1000 ordered with 600
        // filled stays and 1000 with 1000 goes.
        return leg.orderQty == 0 || leg.orderQty <= OrderedFilled(leg);
    });
    return legs;
}

// Stepping up lowers the index: from 5, up gives 4 and down gives 6. At the ends it stands still,
// so 0 stays 0 going up and 14 stays 14 going down.
int SteppedOffset(int index, bool up)
{
    constexpr int kLowest = 14;
    return up ? (index > 0 ? index - 1 : index) : (index < kLowest ? index + 1 : index);
}

namespace {

using namespace TradeColor;

constexpr UINT kSettingsButton = 0x1605, kConfirmButton = 0x160A, kReturnButton = 0x160B, kChaseButton = 0x160C,
               kCancelButton = 0x160D, kReplaceButton = 0x1612;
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
// The combo of the close window lists these texts in this order and m_partIndex counts into the
// same table, so index 2 means a third. An entry added here appears in the combo by itself.
constexpr CloseFraction kCloseFractions[] = {{"全部", 1},   {"1/2", 0.5}, {"1/3", 1.0 / 3},
                                             {"1/4", 0.25}, {"1/5", 0.2}, {"1/10", 0.1}};

/// A price in ten-thousandths, blank when there is none.
std::string PriceText(std::int64_t price)
{
    return price > 0 ? RoundedPriceText(price, 2) : " ";
}

const CBitmap& LockIcon()
{
    static const CBitmap icon =
        CBitmap::Sketch("4,8 12,8 12,14 4,14 4,8; 5.5,8 5.5,5 o 8,5 2.5,2.5; 10.5,5 10.5,8", RGB(150, 110, 20));
    return icon;
}

}  // namespace

CVQList_CombOrderDetail::CVQList_CombOrderDetail(OrderWindowKind kind) : m_kind(kind)
{
    // Both kinds of close show the quantity to close instead of the sample quantity. Only the
    // close of a followed order always shows closing fills; for the other kinds the leg's own
    // round decides.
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
             // An error outranks the lock, so a refused leg shows its error icon even while it is
             // marked as chased.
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
             // The average is a double, brought to ten-thousandths for PriceText, which leaves the
             // cell blank when it is 0.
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

// For newly made legs: every row starts ticked, whatever was unticked before. Refresh is the one
// that keeps the user's ticks.
void CVQList_CombOrderDetail::ShowLegs(std::vector<COMBLEG> legs)
{
    SetListData(m_filter == kUnfinishedFilter ? UnfinishedLegs(std::move(legs)) : std::move(legs));
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, true);
    Invalidate();
}

void CVQList_CombOrderDetail::Refresh(std::vector<COMBLEG> legs)
{
    // Ticks go by record index, which new data can shift, so they are carried over by code.
    // Remembering the unticked codes rather than the ticked ones lets a leg that newly appears
    // come in ticked. Legs with the same code would share one tick.
    std::set<std::string> unticked;
    for (int record = 0; record < GetRecordCount(); ++record)
        if (!GetCheck(record))
            unticked.insert(GetRecordData<COMBLEG>(record)->code.str());
    SetListData(m_filter == kUnfinishedFilter ? UnfinishedLegs(std::move(legs)) : std::move(legs));
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, !unticked.contains(GetRecordData<COMBLEG>(record)->code.str()));
    Invalidate();
}

void CVQList_CombOrderDetail::TickAll(bool on)
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, on);
    Invalidate();
}

void CVQList_CombOrderDetail::SetFilter(int filter)
{
    // Both flags derive from the one filter, so the two check boxes behave like radio buttons:
    // clicking the one already on just puts its tick back. The rows themselves change only with
    // the next ShowLegs or Refresh.
    m_filter = filter;
    m_unfinishedOn = filter == kUnfinishedFilter;
    m_allOn = filter == kAllFilter;
    m_group.UpdateData(false);
}

int CVQList_CombOrderDetail::OnCreate()
{
    m_filterItems = {&m_group.AddCheck("未完成品种", &m_unfinishedOn).OnChange([this] { Choose(kUnfinishedFilter); }),
                     &m_group.AddCheck("全部品种", &m_allOn).OnChange([this] { Choose(kAllFilter); })};
    return CVQList_Base::OnCreate();
}

void CVQList_CombOrderDetail::LayOutBands(CDC&, CRect& area)
{
    constexpr int kStripHeight = 26;
    int left = area.left + 10;
    for (VQCtrlGroup_Item* item : m_filterItems) {
        if (item)
            item->Place({left, area.top + 4, left + 120, area.top + 24});
        left += 130;
    }
    // Takes the strip off the area, so that what remains begins below the filter boxes.
    area.top += kStripHeight;
}

void CVQList_CombOrderDetail::Choose(int filter)
{
    SetFilter(filter);
    // The list cannot widen the filter by itself, because the legs it filtered out are no longer
    // among its rows; the owner has to load them again.
    if (onFilterChanged)
        onFilterChanged();
}

std::string CVQList_CombOrderDetail::DirectionText(const COMBLEG& leg) const
{
    if (!m_credit || leg.creditDirection == 0)
        return IsBuySide(leg.side) ? "买入" : "卖出";
    static constexpr std::string_view kCredit[] = {"融资买入", "融券卖出", "买券还券", "卖券还款"};
    // The direction is a digit character that indexes the table, so '1' gives 融券卖出, and the texts
    // must keep the order of the codes. A character outside '0' to '3' falls back to plain buying
    // or selling.
    const int index = leg.creditDirection - '0';
    return index >= 0 && index < 4 ? std::string(kCredit[index]) : (IsBuySide(leg.side) ? "买入" : "卖出");
}

// The list takes its kind from m_subject, not from the parameter, which has been moved from by
// then. This needs m_subject to be declared before m_list in the class.
CVQWnd_CombOrderBase::CVQWnd_CombOrderBase(const DeskServices& desk, OrderWindowSubject subject)
    : m_desk(desk), m_subject(std::move(subject)), m_list(m_subject.kind)
{
    m_size = m_subject.size;
    m_autoReplace = m_desk.hub.replacements.AutoReplace() ? 1 : 0;
}

bool CVQWnd_CombOrderBase::MayLeave()
{
    // With no order followed this is true, so a window that sent nothing closes without a
    // question. A re-order window follows its order from the start and therefore asks while that
    // is unfinished.
    if (IsOrderComplete())
        return true;
    return VQMessageBox(this, kLeaveUnfinished, "提示:", MB_OKCANCEL) == IDOK;
}

void CVQWnd_CombOrderBase::OnEnterKey()
{
    // Takes the same path as a click, and only while the button is usable: EnableForSent disables
    // it, so Enter does not send the same order again.
    if (m_group.GetFocusItem() == m_confirm && m_confirm->IsUsable())
        OnCtrlGroupCommand(kConfirmButton);
}

bool CVQWnd_CombOrderBase::ShowsBuyTotals(const std::vector<COMBLEG>& ticked) const
{
    // The last ticked leg decides the side, and with nothing ticked the totals are those of
    // buying.
    return ticked.empty() || IsBuySide(ticked.back().side);
}

void CVQWnd_CombOrderBase::CreateCtrl()
{
    m_newCaption = &m_group.AddLabel("新建:");
    m_basketName = &m_group.AddLabel(m_subject.basket.name.view());
    m_sizeCaption = &m_group.AddLabel(IsWeight() ? "委托金额" : "委托数量");
    // The field's upper bound lies one above the permitted most, so that an entry just over the
    // limit can reach OnQuantityChanged and be refused there with a message.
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
        // UpdateData(true) reads the controls into their variables, here m_selectAll before its
        // use; UpdateData(false) writes the variables to the controls.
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
    // Has to come after the shared controls, which the derived windows rename, hide or disable,
    // and before the account is asked for: the re-order window sets m_followed in here, and
    // Account then gives the order's account instead of the current one.
    CreateOrderCtrls();

    BasketHub& hub = m_desk.hub;
    if (const ACCTINFO* account = Account()) {
        m_fundAccount->SetText(account->szAcctNo.view());
        m_list.SetCredit(account->nAcctType == ACCT_TYPE_CREDIT);
    }
    ShowFunds();
    hub.FollowFunds(*this);
    // The listener captures only the window handle and posts, so no control is touched from the
    // orders' worker. The records it receives are ignored; the message handler reads the legs
    // afresh.
    const HWND self = GetSafeHwnd();
    hub.orders.SetListener(this,
                           [self](std::vector<COMBORDERINFO>) { tt::PostMessage(self, WM_ORDER_LEGS_CHANGED, 0, 0); });
    // A re-order does both: it shows the progress of the existing order and makes the legs still
    // to be sent, since m_listFollows stays off until Follow.
    if (m_followed > 0)
        ReloadFollowed();
    if (!m_listFollows)
        MakeLegs();
    SetTimer(kRefreshTimer, kRefreshMs);
    m_group.SetFocusItem(m_confirm->IsUsable() ? m_confirm : m_chase);
}

void CVQWnd_CombOrderBase::ResetCtrlPos(const CRect& client)
{
    const CRect area(client.left, client.top, client.right - 1, client.bottom - 1);
    const int top = area.top;
    int x = area.left + 10;
    // Places items from left to right: skip the gap, take the width, leave x at the right edge.
    // Counted from the area's left, the first caption spans 10 to 70, the basket name 71 to 191
    // and the size caption 221 to 297.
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
    // The combo of the close window sits where the hidden size field would be. It is placed from
    // the caption's rectangle, so the caption must have been placed already.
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
    // Four buttons of 70 in steps of 78 start 320 left of the right edge and end 16 short of it,
    // which leaves no room for a fifth.
    for (VQCtrlGroup_Item* button : {m_confirm, m_chase, m_cancel, m_return}) {
        button->Place({x, area.bottom - 27, x + 70, area.bottom - 4});
        x += 78;
    }
}

void CVQWnd_CombOrderBase::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, client, RGB(0xF0, 0xF6, 0xFE), RGB(0xDA, 0xE7, 0xF7));
    DrawCtrls(dc);
}

void CVQWnd_CombOrderBase::OnCtrlGroupCommand(UINT id)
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

void CVQWnd_CombOrderBase::OnTimer(UINT id)
{
    if (id != kRefreshTimer)
        return;
    // Does nothing once the list follows the sent order. ReloadFollowed refreshes the totals
    // itself, so only the other branch has to ask for them.
    RequoteShownLegs();
    if (m_followed > 0)
        ReloadFollowed();
    else
        ShowTotals();
}

void CVQWnd_CombOrderBase::OnTradeNotify(WPARAM function, LPARAM sub)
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

LRESULT CVQWnd_CombOrderBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ORDER_LEGS_CHANGED) {
        if (m_followed > 0)
            ReloadFollowed();
        return 0;
    }
    return CVQWnd_Base::OnMessage(message, wParam, lParam);
}

bool CVQWnd_CombOrderBase::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return CVQWnd_Base::PreTranslateMessage(message);
    const bool plus = message.wParam == VK_ADD || message.wParam == VK_EQUALS;
    const bool minus = message.wParam == VK_SUBTRACT || message.wParam == VK_MINUS;
    // The keys step the price only while legs are being prepared. In the size field they belong to
    // the typing, and after sending there is nothing left to reprice.
    if ((!plus && !minus) || m_listFollows || m_group.GetFocusItem() == m_sizeEdit)
        return CVQWnd_Base::PreTranslateMessage(message);
    const std::vector<COMBLEG> legs = m_list.Rows<COMBLEG>();
    if (!legs.empty()) {
        COMBTRADERULE& rules = Rules();
        // The first leg decides which side's offset moves. Both names are references into the
        // window's rules, so the new offset stays in force for every later MakeLegs.
        std::int32_t& offset = IsBuySide(legs.front().side) ? rules.buyOffset : rules.sellOffset;
        offset = SteppedOffset(offset, plus);
        MakeLegs();
    }
    m_group.SetFocusItem(m_confirm);
    return true;
}

const ACCTINFO* CVQWnd_CombOrderBase::Account() const
{
    BasketHub& hub = m_desk.hub;
    if (m_followed <= 0)
        return hub.CurrentAccount();
    // Once an order is followed, the account that made it counts, whichever is current now. Its
    // record holds a copy, so the entry is looked up in the hub's list by type and number. The
    // result is null when the order is gone or the account is no longer listed, and callers have
    // to allow for that.
    const auto record = hub.orders.FindOrderInfo(m_followed);
    if (!record)
        return nullptr;
    const ACCTINFO& made = record->head.account;
    const auto listed = hub.accounts.GetAcctInfoByType(made.nAcctType);
    const auto found =
        std::ranges::find_if(listed, [&](const ACCTINFO& account) { return account.szAcctNo == made.szAcctNo; });
    return found != listed.end() ? &*found : nullptr;
}

int CVQWnd_CombOrderBase::AcctType() const
{
    const ACCTINFO* account = Account();
    // Without an account the window goes by the rules of an ordinary stock account.
    return account ? account->nAcctType : ACCT_TYPE_STOCK;
}

void CVQWnd_CombOrderBase::MakeLegs()
{
    if (!m_subject.makeLegs)
        return;
    // With a part combo the maker gets the fraction to close, such as 0.5, and otherwise the
    // amount or number of units.
    std::vector<COMBLEG> legs = m_subject.makeLegs(m_part ? PartSold() : m_size);
    // The maker knows nothing of the chosen replacement, so it is applied again to every new set
    // of legs. The quantities are worked out after that, when the replacing members are in place.
    if (m_replacement) {
        legs = ApplyReplacement(std::move(legs), *m_replacement);
        ResizeLegs(legs, IsWeight() ? 1 : m_size, Rules(), MemberMarketsOf(m_desk.quotes));
    }
    m_list.ShowLegs(std::move(legs));
    // ShowLegs has just ticked every row, so the select-all box is on unless the list is empty.
    m_selectAll = m_list.GetRecordCount() > 0 ? 1 : 0;
    m_group.UpdateData(false);
    ShowTotals();
    // The rules choose what pays for the buys: financing buys are paid from the margin.
    if (BuysOnMargin() && !m_desk.hub.CreditAssetsOf(Account()))
        m_desk.hub.AskCreditAssets(Account());
    ShowFunds();
}

std::size_t CVQWnd_CombOrderBase::ClampedPart() const
{
    // An index outside the table is pulled to its nearest end: -1 gives 0, the whole, and 9 gives
    // 5, a tenth.
    return static_cast<std::size_t>(std::clamp(m_partIndex, 0, static_cast<int>(std::size(kCloseFractions)) - 1));
}

double CVQWnd_CombOrderBase::PartSold() const
{
    return kCloseFractions[ClampedPart()].factor;
}

void CVQWnd_CombOrderBase::OnQuantityChanged()
{
    // Only typing counts. A size written into the field by the code while the focus is elsewhere
    // does not rebuild the legs.
    if (m_group.GetFocusItem() != m_sizeEdit)
        return;
    m_group.UpdateData(true);
    const SizeCheck checked = CheckWindowSize(m_size, IsWeight());
    // The corrected size is written back before the warning opens, and the legs below are then
    // made from it, so window and legs agree.
    if (!checked.refusal.empty()) {
        m_size = checked.size;
        m_group.UpdateData(false);
        VQMessageBox(this, checked.refusal, "风险警告！！", MB_ICONWARNING);
    }
    MakeLegs();
}

void CVQWnd_CombOrderBase::ShowTotals()
{
    const std::vector<COMBLEG> ticked = m_list.Ticked();
    const bool buys = ShowsBuyTotals(ticked);
    int count = 0;
    double amount = 0;
    // Ticked legs of the other side are left out. Two buys, 1000 at 123400 (12.34) and 500 at
    // 200000 (20.00), come to 22340 yuan and show as 2 and 2.23万.
    for (const COMBLEG& leg : ticked)
        if (IsBuySide(leg.side) == buys) {
            ++count;
            amount += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty);
        }
    m_totals->SetText(Format("%d    金额：%0.2f万", count, amount / 10000));
    Invalidate();
}

bool CVQWnd_CombOrderBase::BuysOnMargin() const
{
    // Looks at the rows in the list, so MakeLegs may ask only after ShowLegs has put the new legs
    // there. A single financing buy is enough.
    return std::ranges::any_of(m_list.Rows<COMBLEG>(), [](const COMBLEG& leg) {
        return IsBuySide(leg.side) && leg.creditDirection == CREDIT_FINANCING_BUY;
    });
}

void CVQWnd_CombOrderBase::ShowFunds(bool answered)
{
    const BasketHub::BuyingFunds funds = FundsForBuys();
    // Three forms: the amount when it is known, "--.--" when an answer came without one, and
    // "--.--万" while none has come yet.
    m_funds->SetText(funds.available ? Format("%s：%0.2f万", funds.name, *funds.available / 10000)
                     : answered      ? Format("%s：--.--", funds.name)
                                     : Format("%s：--.--万", funds.name));
    Invalidate();
}

void CVQWnd_CombOrderBase::RequoteShownLegs()
{
    // The rows of a sent order come from the order itself and must not be given new prices here.
    if (m_listFollows)
        return;
    std::vector<COMBLEG> legs = m_list.Rows<COMBLEG>();
    if (legs.empty())
        return;
    // Works on a copy of the rows and puts it back with Refresh, not ShowLegs, which would tick
    // everything again every two seconds.
    RequoteLegs(legs, MemberMarketsOf(m_desk.quotes), LegRepricing());
    m_list.Refresh(std::move(legs));
}

void CVQWnd_CombOrderBase::SwitchAutoReplace()
{
    m_group.UpdateData(true);
    BasketHub& hub = m_desk.hub;
    hub.replacements.SetAutoReplace(m_autoReplace != 0, TellUnsaved("“是否自动替代”"));
    // Switching off also drops a replacement chosen in the dialog; otherwise MakeLegs would go on
    // applying it.
    if (!m_autoReplace)
        m_replacement.reset();
    MakeLegs();
}

void CVQWnd_CombOrderBase::EditSettings()
{
    BasketHub& hub = m_desk.hub;
    if (!EditTradeSettings(this, hub.settings, AcctType(), UsesCloseRules()))
        return;
    // The edited rules become the chase's rules as well, and the legs are made again to take up
    // the new prices.
    hub.settings.SetChaseRules(Rules());
    MakeLegs();
}

void CVQWnd_CombOrderBase::Replace()
{
    LogUsage(kUsageReplace);
    const std::int64_t basketId = m_subject.basket.id;
    if (const auto replacement =
            EditReplacement(this, m_desk.quotes, m_desk.hub.replacements, basketId, m_list.Rows<COMBLEG>())) {
        m_replacement = *replacement;
        MakeLegs();
    }
}

void CVQWnd_CombOrderBase::Follow(std::int64_t orderId)
{
    m_followed = orderId;
    // Must be set before ReloadFollowed, which touches the rows only when the list follows. The
    // filter comes first too, as Refresh applies it to the legs it is given.
    m_listFollows = true;
    m_list.SetFilter(kUnfinishedFilter);
    ReloadFollowed();
}

void CVQWnd_CombOrderBase::EnableForSent(bool sent)
{
    m_chase->Enable(sent);
    m_cancel->Enable(sent);
    for (VQCtrlGroup_Item* item : {m_confirm, m_sizeEdit, m_settings, m_replace, m_autoReplaceItem})
        item->Enable(!sent);
    // Only the close window makes this combo; for the others the pointer stays null.
    if (m_part)
        m_part->Enable(!sent);
    Invalidate();
}

std::shared_ptr<CCombOrderData> CVQWnd_CombOrderBase::FollowedData() const
{
    return m_followed > 0 ? m_desk.hub.orders.FindOrder(m_followed) : nullptr;
}

void CVQWnd_CombOrderBase::ReloadFollowed()
{
    const auto order = FollowedData();
    // When the order is gone, rows and hint stay as last shown.
    if (!order)
        return;
    const std::vector<COMBLEG> legs = order->LegRows();
    const int cancellable = static_cast<int>(order->GetCancellable().size());
    if (m_listFollows)
        m_list.Refresh(legs);
    const OrderProgress progress = MeasureProgress(legs);
    m_hint->SetText(ProgressHint(progress, legs.size(), cancellable));
    // A finished order leaves nothing to chase or cancel. The buttons are only switched off here;
    // switching them on is left to EnableForSent and the re-order window.
    if (progress.Complete(legs.size())) {
        m_chase->Enable(false);
        m_cancel->Enable(false);
    }
    ShowTotals();
    ShowFunds();
}

bool CVQWnd_CombOrderBase::IsOrderComplete() const
{
    const auto order = FollowedData();
    // No order, or one that is gone, counts as complete, so that MayLeave does not hold the user
    // back.
    if (!order)
        return true;
    const std::vector<COMBLEG> legs = order->LegRows();
    return MeasureProgress(legs).Complete(legs.size());
}

CVQWnd_CombNewOrderDetail::CVQWnd_CombNewOrderDetail(const DeskServices& desk, OrderWindowSubject subject, char side)
    : CVQWnd_CombOrderBase(desk, std::move(subject)), m_side(side)
{
}

void CVQWnd_CombNewOrderDetail::CreateOrderCtrls()
{
    m_replace->Show(true);
    const bool buys = m_side == SIDE_BUY;
    m_confirm->SetText(buys ? "确认买入" : "确认卖出").SetTextColor(buys ? Red : Green);
    // The base creates its controls with the texts and colours of buying, so only a sale has to
    // change the side caption and the hint.
    if (!buys) {
        m_sideCaption->SetText("卖出").SetTextColor(Green);
        m_hint->SetText("点击“确认卖出”将直接发送以上委托单!");
    }
}

void CVQWnd_CombBD::CreateOrderCtrls()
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
    // The size is a result here, not an input: 235000 yuan still missing shows as 23.50, and the
    // user cannot change it.
    m_sizeEdit->Enable(false);
    m_chase->Enable(true);
    m_cancel->Enable(true);
    m_group.UpdateData(false);
}

double CVQWnd_CombBD::UnfinishedAmount() const
{
    // Each leg counts at its order price, or at the latest price when it has none, so that it is
    // not valued at nothing: 500 at a latest price of 20 add 10000. The 1 handed to the maker has
    // no effect, as a re-order's maker ignores its argument.
    double amount = 0;
    if (m_subject.makeLegs)
        for (const COMBLEG& leg : m_subject.makeLegs(1))
            amount +=
                static_cast<double>(leg.orderQty) * (leg.orderPrice > 0 ? PriceFromInt(leg.orderPrice) : leg.latest);
    return amount;
}

void CVQWnd_CombClose::CreateOrderCtrls()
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
        // The index must be read from the combo before MakeLegs, which gets its fraction from it
        // through PartSold.
        m_group.UpdateData(true);
        MakeLegs();
    });
    if (const auto record = m_desk.hub.orders.FindOrderInfo(m_subject.orderId)) {
        m_newCaption->SetText(record->head.orderGroup.view());
        m_basketName->SetText(record->head.name.view());
    }
    m_group.UpdateData(false);
}

Repricing CVQWnd_CombClose::LegRepricing() const
{
    // Closing holdings is requoted like a new order, while closing a combination order counts as a
    // follow-up to it.
    return m_subject.kind == OrderWindowKind::CloseHeld ? Repricing::NewOrder : Repricing::FollowUp;
}

namespace {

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
        // The dialog has no button captions of its own. The window's return button asks MayLeave
        // before it calls onReturn, and OnCancel asks the same, so both ways out put the question.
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
    // legsOf is called once with the head and returns the maker that the window then calls
    // repeatedly. The record ends with this call, so the maker must copy what it needs from the
    // head.
    OrderWindowSubject subject{.kind = kind, .orderId = orderId, .makeLegs = legsOf(record->head)};
    subject.basket.name = record->head.name.view();
    return subject;
}

/// The legs that `make` gives of an order as the centre now holds it, priced by `rules`; none once it is gone.
template <class Make>
std::vector<COMBLEG> PricedLegsOf(const DeskQuotes& quotes, const CCombOrderDataMgr& orders, std::int64_t orderId,
                                  const COMBTRADERULE& rules, Make make)
{
    // The order is looked up by id on each call instead of being held, so that a rebuild sees the
    // latest fills and an order deleted meanwhile simply gives no legs.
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
    // Read after the modal loop has ended; the dialog still exists then and keeps its window.
    return dialog.FollowedOrder();
}

bool OpenReorderWindow(CWnd* owner, const DeskServices& desk, std::int64_t orderId)
{
    const CCombOrderDataMgr& orders = desk.hub.orders;
    auto subject =
        SubjectOfOrder(orders, OrderWindowKind::Reorder, orderId,
                       [&orders, &quotes = desk.quotes, orderId](const COMBORDERHEAD& head) {
                           // The rules are copied from the order's head, so a re-order is priced
                           // by the opening rules stored with the order, not by the current
                           // settings. The references point into the desk's services, which have
                           // to outlast the window.
                           return [&orders, &quotes, orderId, rules = head.settings.open](double) {
                               return PricedLegsOf(quotes, orders, orderId, rules, [&](const CCombOrderData& order) {
                                   return MakeReorderLegs(order.LegRows(), order.GetCancellable(), rules);
                               });
                           };
                       });
    if (!subject)
        return false;
    // A trial run of the maker, so that an order with nothing left says so instead of opening an
    // empty window. The window makes the legs again when it is created.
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
                // Read from the settings at every call, unlike the rules of a re-order, so that a
                // change made through the settings button takes effect when the legs are made
                // again.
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
