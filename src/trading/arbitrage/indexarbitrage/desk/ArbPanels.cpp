// "已开仓套利单", the selected position's rows with what acts on them, and "平仓功能界面".

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/arbitrage/indexarbitrage/desk/Dialogs.h"
#include "trading/arbitrage/indexarbitrage/desk/PanelOrders.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::indexarbitrage {
namespace {

using namespace TradeColor;

// Keeps three panes in step with the desk's position manager: the list of open positions, the rows
// of the current one, and its closing summary. Each pane registers its window with the manager
// when its controls are made, fills itself once by hand, and afterwards redraws on the manager's
// notices. The order commands take a snapshot of the current position, turn checked rows or the
// row under the cursor into a batch, and hand that to the chase service. Reordering and closing
// turn back while the current order still has working rows and lead the user to the page where
// these can be cancelled.
enum DetailCommand : UINT {
    CMD_STOCK_TICKET = 40201,
    CMD_FUT_TICKET = 40202,
    CMD_REORDER = 40203,
    CMD_ADJUST = 40204,
    CMD_ROLLOVER = 40205,
    CMD_SELECT_ALL = 40206,
    CMD_CHASE = 40207,
    CMD_CANCEL = 40208,
};
// Belongs to the closing pane's own control group, so it stands apart from the detail pane's
// commands above.
constexpr UINT CMD_CLOSE = 410;

// One tab of the detail pane. The page number is handed to the tab bar as the tab's id, and the
// same numbers are what ShowPage switches on.
struct DetailTab {
    std::string_view text;
    int page;
};
constexpr DetailTab kDetailTabs[] = {{"套利单明细", CVQWnd_ArbDetail::PAGE_LEGS},
                                     {" 可撤单 ", CVQWnd_ArbDetail::PAGE_WORKING},
                                     {"成交明细", CVQWnd_ArbDetail::PAGE_DEALS},
                                     {"委托明细", CVQWnd_ArbDetail::PAGE_ORDERS}};

// Shared by Reorder and Close, the two actions that are refused while the current order has
// working rows.
constexpr std::string_view kCancelFirst = "当前组合还有可撤单委托。\n\r请先完成撤单！";

// A closed position counts as closing too. The answer greys "补单" in Reload and picks the close
// side for a chase in CancelAndChase; every other state is treated as the opening side.
bool IsClosing(const ARBHEAD& head)
{
    return head.state == LEG_CLOSING || head.state == LEG_CLOSED;
}

void Tell(CWnd* owner, std::string_view text, UINT icon)
{
    VQMessageBox(owner, text, "提示", MB_OK | icon);
}

/// The selected position with its order's rows, or nothing; its chases and cancels go from its own accounts as they
/// are logged in now.
struct Selection : CurrentPosition {
    ArbSnapshot rows;
};
/// The links that a position's orders go on, and the kind of its stock side's account, whichever the desk shows.
WaveLinks LinksOf(const CurrentPosition& position)
{
    // The values are positional: the futures link, the stock link, then the type of the stock
    // account. Changing their order would mix up the two sides' links.
    return {position.head.futuresAccount.nLinkId, position.head.stockAccount.nLinkId,
            position.order->StockAccountType()};
}

// Renews the position before the order's rows are read, so the accounts in the head are the
// present ones when a command starts. An empty result means that there is no current position, and
// the callers then stop without a message.
std::optional<Selection> CurrentSelection(CArbSystemMgr& positions)
{
    const auto position = positions.RenewCurPosition();
    if (!position)
        return std::nullopt;
    // The rows are held in the Selection itself, so a command keeps working on one set of rows
    // even if the lists are refilled meanwhile.
    return Selection{*position, position->order->Snapshot()};
}

}  // namespace

// The positions.

void CVQWnd_ArbHead::CreateCtrl()
{
    m_title = &m_group.AddLabel("已开仓套利单").SetFont({13, 1});
    m_unit = &m_group.AddLabel("(资金单位：万元)");
    m_list.Create("", this, 0);
    m_list.ShowWindow(true);
    m_desk.positions.AddObserver(GetSafeHwnd());
    // The list is filled by hand here, so positions that exist already show without waiting for
    // the first notice.
    m_list.ShowHeads(m_desk.positions.GetHeads());
}

void CVQWnd_ArbHead::ResetCtrlPos(const CRect&)
{
    // The title is null until CreateCtrl has run, so a layout asked for earlier places nothing.
    if (!m_title)
        return;
    const CRect client = GetClientRect();
    m_title->Place({5, 2, 100, 22});
    m_unit->Place({120, 2, 250, 22});
    m_list.MoveWindow({0, 25, client.Width(), client.bottom});
}

// A changed list, changed accounts and a new position all refill the list. Only a new position
// also moves the cursor, and that has to come after the refill, since its row is not in the list
// before.
void CVQWnd_ArbHead::OnTradeNotify(WPARAM wParam, LPARAM)
{
    CArbSystemMgr& manager = m_desk.positions;
    if (wParam == NOTICE_ARB_CHANGED || wParam == NOTICE_ARB_ACCOUNTS)
        m_list.ShowHeads(manager.GetHeads());
    else if (wParam == NOTICE_ARB_CREATED)
        m_list.ShowHeads(manager.GetHeads()), m_list.MoveCursorTo(manager.GetCurIndex());
}

// The selected position's rows.

CVQWnd_ArbDetail::CVQWnd_ArbDetail(const DeskServices& desk) : m_desk(desk) {}

// Resetting the service by hand fixes the order of destruction whatever the order in which the
// members are declared. If CreateCtrl never ran, the pointer is empty and the reset does nothing.
CVQWnd_ArbDetail::~CVQWnd_ArbDetail()
{
    // The service's chases end before the lists go.
    m_kcd.reset();
}

// Takes back the callback that CreateCtrl gave the view. Its lambda captures this pane, so a call
// after the pane is gone would reach a dead object.
void CVQWnd_ArbDetail::OnDestroy()
{
    // The view outlives its panes: it must not ask this one any more.
    if (auto* view = dynamic_cast<CVQView_IndexArbitrage*>(GetParentView()))
        view->onShowCancellable = nullptr;
    CVQWnd_Base::OnDestroy();
}

void CVQWnd_ArbDetail::CreateCtrl()
{
    m_stockTicket = &m_group.AddButton("证券账户", CMD_STOCK_TICKET);
    m_futTicket = &m_group.AddButton("期货账户", CMD_FUT_TICKET).SetTextColor(0x00C000);
    m_reorder = &m_group.AddButton("补单", CMD_REORDER);
    // Adjusting and rolling positions over are not offered: both stay disabled.
    m_adjust = &m_group.AddButton("调仓", CMD_ADJUST).Enable(false);
    m_rollover = &m_group.AddButton("展期", CMD_ROLLOVER).Enable(false);
    m_selectAllCheck = &m_group.AddCheck("全选", &m_selectAll, CMD_SELECT_ALL);
    m_chase = &m_group.AddButton("撤单补单", CMD_CHASE);
    m_cancel = &m_group.AddButton("撤单", CMD_CANCEL);
    // The four lists are children of this pane and share its area; ShowPage shows one of them at a
    // time.
    for (CVQList_Base* list : std::initializer_list<CVQList_Base*>{&m_legs, &m_working, &m_deals, &m_orders})
        list->Create("", this, -1);
    for (const DetailTab& tab : kDetailTabs)
        m_tabBar.AddTabItem({.text = std::string(tab.text), .id = tab.page});
    // Has to follow the creation of the buttons and lists, because ShowPage goes through all of
    // them without checking for null.
    ShowPage(PAGE_LEGS);
    // CancelAndChase and Cancel dereference this service without a check, so it must exist before
    // a command can arrive.
    m_kcd = std::make_unique<CKCDMgr>(m_desk.accounts);
    // The closing pane asks the view to show the working orders before a close.
    if (auto* view = dynamic_cast<CVQView_IndexArbitrage*>(GetParentView()))
        view->onShowCancellable = [this] { return ShowCancelPage(); };
    m_desk.positions.AddObserver(GetSafeHwnd());
    Reload();
}

void CVQWnd_ArbDetail::ResetCtrlPos(const CRect&)
{
    if (!m_futTicket)
        return;
    const CRect client = GetClientRect();
    const int left = client.left, right = client.right, bottom = client.bottom, top = client.top;
    m_tabBar.SetTabPos({left + 1, 2, std::min(right - 1, 290), 25});
    m_stockTicket->Place({300, 2, 380, 22});
    m_futTicket->Place({400, 2, 480, 22});
    // The two button sets share three places: "补单" with "全选", "调仓" with "撤单补单", "展期" with "撤单".
    // This works because ShowPage never shows both sets together. With a right edge at 800, the
    // middle pair lies at 600 to 680 and the last at 700 to 780.
    m_reorder->Place({left + 10, bottom - 25, left + 90, bottom - 5});
    m_adjust->Place({right - 200, bottom - 25, right - 120, bottom - 5});
    m_rollover->Place({right - 100, bottom - 25, right - 20, bottom - 5});
    m_selectAllCheck->Place({left + 10, bottom - 25, left + 90, bottom - 5});
    m_chase->Place({right - 200, bottom - 25, right - 120, bottom - 5});
    m_cancel->Place({right - 100, bottom - 25, right - 20, bottom - 5});
    // The first two lists end 30 above the bottom to leave room for the button row. Deals and
    // orders have no buttons and run down to the edge.
    m_legs.MoveWindow({left, top + 26, right, bottom - 30});
    m_working.MoveWindow({left, top + 26, right, bottom - 30});
    m_deals.MoveWindow({left, top + 26, right, bottom});
    m_orders.MoveWindow({left, top + 26, right, bottom});
}

// Hides every button and list first and then shows those of the one page, so no earlier page has
// to be known. A number that is no page leaves everything hidden and returns before the repaint.
void CVQWnd_ArbDetail::ShowPage(int page)
{
    for (VQCtrlGroup_Item* item : {m_reorder, m_adjust, m_rollover, m_selectAllCheck, m_chase, m_cancel})
        item->Show(false);
    for (CVQList_Base* list : std::initializer_list<CVQList_Base*>{&m_legs, &m_working, &m_deals, &m_orders})
        list->ShowWindow(false);
    switch (page) {
    case PAGE_WORKING:
        for (VQCtrlGroup_Item* item : {m_selectAllCheck, m_chase, m_cancel})
            item->Show(true);
        m_working.ShowWindow(true);
        break;
    case PAGE_ORDERS: m_orders.ShowWindow(true); break;
    case PAGE_DEALS: m_deals.ShowWindow(true); break;
    case PAGE_LEGS:
        for (VQCtrlGroup_Item* item : {m_reorder, m_adjust, m_rollover})
            item->Show(true);
        m_legs.ShowWindow(true);
        break;
    default: return;
    }
    Invalidate();
}

// Moves the tab bar and the page together so that they agree. It is reached from Reorder and,
// through the view's callback, from the closing pane; false tells the caller that the tabs have
// not been made yet.
bool CVQWnd_ArbDetail::ShowCancelPage()
{
    if (m_tabBar.GetItemCount() == 0)
        return false;
    m_tabBar.SetCurSelTo(PAGE_WORKING);
    ShowPage(PAGE_WORKING);
    return true;
}

// A change of accounts alone touches only the ticket button's caption; the rows are read again
// when the positions change.
void CVQWnd_ArbDetail::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam == NOTICE_ARB_CHANGED) {
        Reload();
    } else if (wParam == NOTICE_ARB_ACCOUNTS) {
        RelabelStockButton();
        Invalidate();
    }
}

void CVQWnd_ArbDetail::Reload()
{
    CArbSystemMgr& manager = m_desk.positions;
    // Without a current position the button keeps the state that it had.
    if (const auto head = manager.GetCurHead(); head && manager.GetCurIndex() >= 0)
        m_reorder->Enable(!IsClosing(*head));
    CArbitragyInfo* order = manager.GetCurArbInfo();
    if (!order) {
        for (CVQList_Base* list : std::initializer_list<CVQList_Base*>{&m_legs, &m_working, &m_deals, &m_orders})
            list->ClearListData();
        return;
    }
    ArbSnapshot rows = order->Snapshot();
    // The checks of the working orders outlive a refresh: they are put back by contract number.
    std::vector<std::string> checked;
    // Must be read before SetListData replaces the rows below. Contract numbers are kept rather
    // than record indexes, because rows move up when others leave: with A and C checked in A, B,
    // C, a refresh to B, C checks C again at its new index 1.
    for (const ARBTRADEROW& row : m_working.Rows<ARBTRADEROW>(m_working.GetCheckedRecords()))
        checked.push_back(row.contractNo.str());
    // Read back, the rows hold only what came before today until the accounts have told the day.
    if (order->OrdersUnread())
        for (ARBDETAIL& row : rows.details)
            row.stateText = kStateUnknown;
    m_legs.ShowRows(std::move(rows.details), rows.legs);
    // Taken now, with the count below, because the working rows are moved into the list further
    // down and must not be asked afterwards.
    const bool working = !rows.working.empty();
    m_chase->Enable(working);
    m_cancel->Enable(working);
    const std::size_t workingCount = rows.working.size();
    m_working.SetListData(std::move(rows.working));
    for (int record = 0; record < m_working.GetRecordCount(); ++record)
        if (std::ranges::find(checked, m_working.GetRecordData<ARBTRADEROW>(record)->contractNo.str()) != checked.end())
            m_working.SetCheck(record, true);
    // "全选" is set only when there are working rows and all of them are checked: 3 of 3 gives 1, 2
    // of 3 gives 0. The test for working rows keeps an empty list from counting as fully checked.
    m_selectAll = working && m_working.GetCheckedRecords().size() >= workingCount ? 1 : 0;
    // Carries m_selectAll from the member to the check box.
    m_group.UpdateData(false);
    m_deals.SetListData(std::move(rows.deals));
    m_orders.SetListData(std::move(rows.orders));
    Invalidate();
}

// The button follows the desk's present stock account: ordinary in the default colour, credit in
// red. For any other type it keeps its last caption and colour.
void CVQWnd_ArbDetail::RelabelStockButton()
{
    if (m_desk.accounts.StockAccountType() == LEG_STOCK)
        m_stockTicket->SetText("证券账户").SetTextColor(0);
    else if (m_desk.accounts.StockAccountType() == LEG_CREDIT)
        m_stockTicket->SetText("信用账户").SetTextColor(Red);
}

void CVQWnd_ArbDetail::OnCtrlGroupCommand(UINT id)
{
    switch (id) {
    // The account type is asked for at the click, so the ticket matches the account of that
    // moment.
    case CMD_STOCK_TICKET: OpenTicket(m_desk.accounts.StockAccountType()); break;
    case CMD_FUT_TICKET: OpenTicket(LEG_FUTURES); break;
    case CMD_REORDER: Reorder(); break;
    case CMD_SELECT_ALL: SelectAll(); break;
    case CMD_CHASE: CancelAndChase(); break;
    case CMD_CANCEL: Cancel(); break;
    default: break;
    }
}

// If no account of the type is current, nothing opens and nothing is said.
void CVQWnd_ArbDetail::OpenTicket(int accountType)
{
    if (const ACCTINFO* account = m_desk.accounts.GetCurAcctInfoByType(accountType))
        ShowTicketOfAccount(*account);
}

void CVQWnd_ArbDetail::Reorder()
{
    LogUsagePoint(LOG_FROM_INDEX_ARBITRAGE, "期指套利补单", "922600640006");
    CArbitragyInfo* order = m_desk.positions.GetCurArbInfo();
    // Asks the order itself rather than m_working, whose rows are only as fresh as the last
    // Reload.
    if (order && !order->Snapshot().working.empty()) {
        if (VQMessageBox(nullptr, kCancelFirst, "提示", MB_OK | MB_ICONWARNING) == IDOK)
            ShowCancelPage();
        return;
    }
    if (m_legs.GetRecordCount() == 0) {
        Tell(this, "没有明细记录！", MB_ICONINFORMATION);
        return;
    }
    CVQDlg_TradeBuild dialog(m_desk);
    dialog.SetMode(BUILD_RESEND);
    dialog.DoModal(this);
}

// Writes the state of "全选" to every working row, so clearing the box also clears checks that were
// set one by one.
void CVQWnd_ArbDetail::SelectAll()
{
    for (int record = 0; record < m_working.GetRecordCount(); ++record)
        m_working.SetCheck(record, m_selectAll != 0);
    m_working.Invalidate();
}

// Cancels the chosen working orders and sends them again at the prices the user picks. The order
// of steps matters: snapshot, count, question, renewed check of the accounts, and only then the
// batch, since accounts can change while the question is open.
void CVQWnd_ArbDetail::CancelAndChase()
{
    LogUsagePoint(LOG_FROM_INDEX_ARBITRAGE, "期指套利撤单补单", "922600640009");
    if (m_working.GetRecordCount() == 0) {
        Tell(this, "没有可撤单记录！", MB_ICONINFORMATION);
        return;
    }
    const auto selection = CurrentSelection(m_desk.positions);
    if (!selection || selection->rows.legs.empty() || selection->rows.details.empty())
        return;
    // Held by value, so a refresh of the list during the question does not change what was
    // checked.
    const std::vector<ARBTRADEROW> checked = m_working.Rows<ARBTRADEROW>(m_working.GetCheckedRecords());
    const ARBTRADEROW* cursor = m_working.GetSelectedData<ARBTRADEROW>();
    const WaveSide side = IsClosing(selection->head) ? WAVE_SIDE_CLOSE : WAVE_SIDE_OPEN;
    // The counts serve three steps: the test for an empty choice, the figures in the question, and
    // which accounts must still be able to send.
    const ChaseCounts counts = CountChaseSides(checked, cursor, selection->rows.legs);
    if (counts.futures + counts.stocks == 0) {
        Tell(this, "没有选中项！", MB_ICONINFORMATION);
        return;
    }
    const auto choice = AskChase(this, PanelChasePreset(side), counts.stocks, counts.futures);
    if (!choice)
        return;
    // The position's own accounts as they are after the question: one may have logged out, or out and in again on
    // another link, while it was open.
    const auto now = PositionAfterQuestion(m_desk, selection->head, counts.futures > 0, counts.stocks > 0);
    // An empty reason stops the command silently; otherwise the user is told why nothing was sent.
    if (!now) {
        if (!now.Reason().empty())
            Tell(this, NothingSent(now.Reason()), MB_ICONWARNING);
        return;
    }
    // The rows still come from the snapshot taken before the question, while the links come from
    // the position after it. If a link differs between the two, they no longer belong together and
    // nothing is sent.
    if (LinksMoved(selection->head, now->head)) {
        Tell(this, kRowsPending, MB_ICONWARNING);
        return;
    }
    const WaveLinks accounts = LinksOf(*now);
    const ChasePrices prices = ChasePricesOf(*choice);
    ChaseBatch batch =
        CollectChaseEntries(m_desk.quotes, checked, selection->rows, side, accounts, prices, /*limitTests=*/true);
    // When rows were checked but none of them needs chasing, the user is told so; the cursor row
    // is tried only when nothing was checked at all.
    if (batch.Empty() && !checked.empty()) {
        Tell(this, "没有需要撤单补单的项！", MB_ICONWARNING);
    } else if (batch.Empty() && cursor) {
        batch = CollectCursorChase(*cursor, selection->rows, side, accounts, prices);
        if (!batch.found)
            return;
        if (batch.Empty())
            Tell(this, "没有需要撤单补单的项！", MB_ICONWARNING);
    }
    if (!batch.Empty()) {
        // The batch goes over as a whole, and each refusal that comes back is shown in a box of
        // its own.
        const ChaseRefusals outcome = HandOverChase(*m_kcd, batch, *selection->order, side, accounts.stockType);
        for (const std::string_view failure : outcome.failures)
            Tell(this, failure, MB_ICONERROR);
    }
    m_desk.positions.SaveAll();
}

// Cancels without a question, so one selection serves throughout. Checked rows come first, then
// the row under the cursor, and the accounts are tested just before the handover, for the sides
// that the batch really holds.
void CVQWnd_ArbDetail::Cancel()
{
    const auto selection = CurrentSelection(m_desk.positions);
    if (!selection)
        return;
    if (m_working.GetRecordCount() == 0) {
        Tell(this, "没有可撤单记录！", MB_ICONINFORMATION);
        return;
    }
    const WaveLinks accounts = LinksOf(*selection);
    const std::vector<ARBTRADEROW> rows = m_working.Rows<ARBTRADEROW>(m_working.GetCheckedRecords());
    CancelBatch batch = CollectCancelEntries(rows, selection->rows, accounts);
    if (batch.Empty()) {
        // Nothing checked that can be cancelled: the row under the cursor, futures first.
        const ARBTRADEROW* cursor = m_working.GetSelectedData<ARBTRADEROW>();
        if (!cursor) {
            Tell(this, "没有选中项！", MB_ICONINFORMATION);
            return;
        }
        // The single row is passed as a range of one, so it goes through the same collection as
        // the checked rows. If that yields futures entries, the stock entries are dropped.
        batch = CollectCancelEntries({cursor, 1}, selection->rows, accounts);
        if (!batch.futures.empty())
            batch.stocks.clear();
    }
    // Of an account that cannot send now, nothing is handed over: the cancel would fail without its name.
    const auto gone = PositionAfterQuestion(m_desk, selection->head, !batch.futures.empty(), !batch.stocks.empty());
    // Despite its name, gone holds a value when the accounts can still send; the branch is taken
    // when it is empty.
    if (!gone) {
        if (!gone.Reason().empty())
            Tell(this, Format("%s，撤单未发送！", gone.Reason()), MB_ICONWARNING);
        return;
    }
    for (const std::string_view failure : HandOverCancels(*m_kcd, batch))
        Tell(this, failure, MB_ICONERROR);
}

// The closing summary.

void CVQWnd_ClosePos::CreateCtrl()
{
    for (VQCtrlGroup_Item*& line : m_lines)
        line = &m_group.AddLabel(" ");
    // The order is fixed: OnDraw draws its figures by index next to these captions, from the
    // futures holding at 0 to the profit at 3.
    constexpr std::string_view kCaptions[] = {"期货持仓：", "现货持仓：", "持仓敞口：", "预估收益："};
    for (std::size_t index = 0; index < m_captions.size(); ++index)
        m_captions[index] = &m_group.AddLabel(kCaptions[index]);
    m_button = &m_group.AddButton("平仓", CMD_CLOSE);
    m_button->Control<CButton>().SetFaces(OrderButtonFaces("平仓", Green), kOrderButtonFaceCount);
    m_desk.positions.AddObserver(GetSafeHwnd());
    // Plays a change notice to itself for the first fill. The labels have to exist by then,
    // because the handler sets their texts.
    OnTradeNotify(NOTICE_ARB_CHANGED, 0);
}

void CVQWnd_ClosePos::ResetCtrlPos(const CRect&)
{
    // The button is the last control made, so once it is there the labels are there too.
    if (!m_button)
        return;
    const CRect client = GetClientRect();
    const int left = client.left, top = client.top, bottom = client.bottom;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const int lineTop = top + 20 + 25 * static_cast<int>(index);
        m_lines[index]->Place({left + 20, lineTop, left + 180, lineTop + 20});
    }
    // The captions are counted up from the bottom: they start 175, 150, 125 and 100 above it. The
    // last ends 80 above the bottom, 5 clear of the button.
    for (std::size_t index = 0; index < m_captions.size(); ++index) {
        const int lineTop = bottom - 175 + 25 * static_cast<int>(index);
        m_captions[index]->Place({left + 12, lineTop, left + 82, lineTop + 20});
    }
    m_button->Place({30, bottom - 75, 173, bottom - 9});
}

void CVQWnd_ClosePos::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), Background);
    // Draws a figure straight after its caption, so it follows wherever ResetCtrlPos put that
    // label. Zero is not positive and comes out green.
    const auto figure = [&](std::size_t index, const std::string& text, bool positive) {
        const CRect label = m_captions[index]->GetRect();
        dc.SetTextColor(positive ? Red : Green);
        dc.TextOut(label.right, label.top + 2, text);
    };
    dc.SelectObject(CFont(13));
    if (m_known) {
        figure(0, Format("%10d手", m_futPosition), m_futPosition > 0);
        // The small threshold keeps rounding remains from counting as positive: 0.000001 prints as
        // 0.00 and stays green.
        figure(1, Format("%10.2f万", m_spotValue), m_spotValue > 0.000005);
        figure(2, Format("%10.2f万", m_exposure), m_exposure > 0.000005);
        figure(3, Format("%10.2f万", m_profit), m_profit > 0.000005);
    } else {
        figure(0, Format("%10s手", "--"), false);
        for (std::size_t index = 1; index < 4; ++index)
            figure(index, Format("%10s万", "--.--"), false);
    }
    m_group.OnDraw(dc);
}

void CVQWnd_ClosePos::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam != NOTICE_ARB_CHANGED)
        return;
    CArbSystemMgr& manager = m_desk.positions;
    const auto head = manager.GetCurIndex() >= 0 ? manager.GetCurHead() : std::nullopt;
    if (head) {
        const std::string_view batch = head->batchNo.view();
        // The first four characters of the batch number are left out, so "202400017" shows as
        // "00017". Taking the smaller of 4 and the length matters, because substr throws when it
        // starts past the end; a number of two characters simply gives nothing.
        m_lines[0]->SetText(Format("%s：%s", batch.substr(std::min<std::size_t>(4, batch.size())), head->statusText));
        m_lines[1]->SetText(head->futuresCode.view());
        m_lines[2]->SetText(head->basketName.view());
        m_futPosition = head->futPositionQty;
        m_spotValue = head->spotPositionValue;
        m_exposure = head->positionExposure;
        m_profit = head->estimatedProfit;
        // A position whose state is still unknown shows dashes in OnDraw instead of figures that
        // may not hold.
        m_known = head->statusText.view() != kStateUnknown;
    } else {
        for (VQCtrlGroup_Item* line : m_lines)
            line->SetText("");
        m_futPosition = 0;
        m_spotValue = m_exposure = m_profit = 0;
        // Having no position is a known state, so zeros are drawn and not dashes.
        m_known = true;
    }
    Invalidate();
}

void CVQWnd_ClosePos::OnCtrlGroupCommand(UINT id)
{
    if (id == CMD_CLOSE)
        Close();
}

// Refuses a close on the same condition as Reorder. The page with the working orders belongs to
// another pane, so the way there goes through the parent view; without a view of that class only
// the message shows.
void CVQWnd_ClosePos::Close()
{
    CArbitragyInfo* order = m_desk.positions.GetCurArbInfo();
    if (order && !order->Snapshot().working.empty()) {
        auto* view = dynamic_cast<CVQView_IndexArbitrage*>(GetParentView());
        if (VQMessageBox(nullptr, kCancelFirst, "提示", MB_OK | MB_ICONWARNING) == IDOK && view)
            view->ShowCancellableTab();
        return;
    }
    CVQDlg_TradeBuild dialog(m_desk);
    dialog.SetMode(BUILD_CLOSE);
    dialog.DoModal(this);
}

}  // namespace tt::trading::indexarbitrage
