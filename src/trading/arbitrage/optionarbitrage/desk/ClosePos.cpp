/*
 * Shows the opened positions in a list, with a pane beside it that closes the chosen one. The
 * position book is the state they share: the list loads its heads from there, names the row under
 * the cursor as the current position, and both windows listen to the book's notifications. The
 * pane keeps no choice of its own but asks the list for the selected head whenever it needs one.
 * Deleting blocks in a modal loop until the book answers or time runs out, while closing passes
 * two checks before the confirmation dialog opens.
 */
#include "trading/arbitrage/optionarbitrage/desk/ClosePos.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"
#include "trading/core/api/HoldingText.h"
#include "trading/core/api/RecordTimes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading::optionarbitrage {
namespace {

using Head = OPSTRATEGYTLHEAD;

// Both timers may share an id because they run in different windows.
constexpr UINT kTimer = 1000, kDeletionTimer = 1000;
constexpr std::chrono::milliseconds kDeletionTimeout{15000};
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGrey = 0xB4B4B4;
constexpr COLORREF kCloseGreen = 0x008000;

// Only an exact zero is blank; losses are shown with their sign.
std::string Money(double value)
{
    return value != 0 ? Format("%0.2f", value) : std::string(" ");
}

// An amount of 125000 becomes "12.50"; zero and negative amounts are blank.
std::string TenThousands(double value)
{
    return value > 0 ? Format("%0.2f", value / 10000) : std::string(" ");
}

// A head has one stock-side and one option account, while the list has a column for each account
// type. An account appears only under its own type, and the other columns stay blank.
std::string AccountOfType(const Head& head, int type)
{
    if (head.stockAccount.nAcctType == type)
        return head.stockAccount.szAcctNo.str();
    if (head.optionAccount.nAcctType == type)
        return head.optionAccount.szAcctNo.str();
    return " ";
}

// A profit of 500 on an opening amount of 20000 gives 2.5. Without an opening amount the result is
// 0, which avoids a division by zero.
double Ratio(const Head& head)
{
    return head.openAmount > 0 ? head.floatProfit / head.openAmount * 100 : 0;
}

// Zero yields 0, which `OnGetRecordItemInfo` treats as having no colour of its own.
COLORREF SignColor(double value)
{
    return value > 0 ? kRed : value < 0 ? kBlue : 0;
}

/// A figure that the position's orders give: blank while a position read back has not taken them up.
ListColumn<Head> FromOrders(ListColumn<Head> column)
{
    return BlankWhileUnknown(std::move(column), [](const Head& head) { return head.ordersUnread != 0; });
}

/// A money figure of the legs, which a position whose legs were made again from its head does not know.
ListColumn<Head> FromLegsMoney(ListColumn<Head> column)
{
    return NotKnownWhen(FromOrders(std::move(column)), [](const Head& head) { return head.amountsUnknown != 0; });
}

// The titles also serve as keys: `OnGetRecordItemInfo` finds the coloured columns by comparing
// them, so a title changed only here loses its colour.
std::vector<ListColumn<Head>> Columns()
{
    const ListColumnOptions money{.decimals = 2};
    const ListColumnOptions right{.align = ListAlign::Right};
    return {
        {"批号", 40, &Head::batch},
        {"策略类型", 88, &Head::kindText},
        {"策略名称", 184, &Head::name},
        {"开仓规模", 88, [](const Head& head) { return ScaleText(head); }, right},
        {"交易状态", 120, [](const Head& head) { return PositionStateCell(head).first; }},
        // What the long legs opened for: an opening figure that no close moves.
        FromLegsMoney({"开仓价差(元)", 88, &Head::longOpenAmount, money}),
        FromLegsMoney({"当前价差(元)", 88, &Head::longValue, money}),
        FromLegsMoney({"浮动盈亏", 88, [](const Head& head) { return Money(head.floatProfit); }, right}),
        FromLegsMoney({"持仓市值", 88,
                       [](const Head& head) { return Format("%0.2f", head.longValue + head.shortValue); }, right}),
        FromLegsMoney({"盈亏比(%)", 64, [](const Head& head) { return Money(Ratio(head)); }, right}),
        FromLegsMoney({"多头盈亏", 88, [](const Head& head) { return Money(head.longProfit); }, right}),
        FromLegsMoney({"空头盈亏", 88, [](const Head& head) { return Money(head.shortProfit); }, right}),
        FromLegsMoney({"开仓金额(万)", 88, [](const Head& head) { return TenThousands(head.openAmount); }, right}),
        FromLegsMoney({"平仓金额(万)", 88, [](const Head& head) { return TenThousands(head.closeAmount); }, right}),
        {"策略ID", 136, [](const Head& head) { return std::to_string(head.id); }},
        {"开仓时间", 168, [](const Head& head) { return DateTimeText(head.openDate, head.openTime, " "); }},
        {"平仓时间", 168, [](const Head& head) { return DateTimeText(head.closeDate, head.closeTime, " "); }},
        {"衍生品账号", 104, [](const Head& head) { return AccountOfType(head, ACCT_TYPE_OPTION); }},
        {"证券账号", 104, [](const Head& head) { return AccountOfType(head, ACCT_TYPE_STOCK); }},
        {"信用账号", 104, [](const Head& head) { return AccountOfType(head, ACCT_TYPE_CREDIT); }},
        {"期货账号", 104, [](const Head& head) { return AccountOfType(head, ACCT_TYPE_FUTURES); }},
    };
}

/// Blocks the desk until the position manager answers a deletion, or the time is up.
class CVQDialog_DelTLInfo : public CWnd {
public:
    CVQDialog_DelTLInfo(OptionPositionBook& positions, std::chrono::milliseconds timeout)
        : m_positions(positions), m_timeout(timeout)
    {
    }
    bool Deleted() const { return m_deleted; }
    bool Answered() const { return m_answered; }

private:
    int OnCreate() override
    {
        m_positions.RegObserver(GetSafeHwnd());
        // The time runs from the creation of the window, so it includes what the start of the
        // deletion takes.
        SetTimer(kDeletionTimer, static_cast<int>(m_timeout.count()));
        return 0;
    }
    void OnDestroy() override { m_positions.UnRegObserver(GetSafeHwnd()); }
    void OnTimer(UINT id) override
    {
        // Both flags stay false here, so a timeout counts as not deleted.
        if (id == kDeletionTimer)
            EndModal(IDCANCEL);
    }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TRADE_NOTIFY || wParam != TL_EVENT_TL_DELETED)
            return CWnd::OnMessage(message, wParam, lParam);
        m_deleted = lParam == TL_DELETE_DONE;
        // Set for a refusal too. `DeleteAndWait` reads it to skip the modal loop when the answer
        // came during the start, as no second answer would end that loop.
        m_answered = true;
        EndModal(m_deleted ? IDOK : IDCANCEL);
        return 1;
    }

    OptionPositionBook& m_positions;
    std::chrono::milliseconds m_timeout;
    bool m_deleted = false, m_answered = false;
};

}  // namespace

std::pair<std::string, COLORREF> PositionStateCell(const Head& head)
{
    const std::string text = FormatTLProgress(head);
    if (text.empty())
        return {" ", 0};
    // Only a running opening or closing is coloured, and not while the position's orders are still
    // unread.
    const bool underWay = !head.ordersUnread && (head.state == TL_STATE_OPENING || head.state == TL_STATE_CLOSING);
    return {text, !underWay ? 0 : head.state == TL_STATE_OPENING ? kRed : kBlue};
}

bool DeleteAndWait(OptionPositionBook& positions, const std::function<bool()>& start, std::chrono::milliseconds timeout)
{
    CVQDialog_DelTLInfo waiter(positions, timeout);
    waiter.Create(nullptr, {0, 0, 1, 1}, WS_POPUP);
    waiter.SetWindowTranslucence(0);
    // The waiter listens before the deletion starts: the answer may come at once.
    if (start() && !waiter.Answered())
        waiter.RunModal();
    const bool deleted = waiter.Deleted();
    waiter.DestroyWindow();
    return deleted;
}

// The list

OptionHeadList::OptionHeadList(const DeskServices& desk) : m_desk(desk)
{
    // Rows stay in the order of the book; `OnTradeNotify` counts on that when it takes the last
    // line for the newly opened position.
    EnableSort(false);
    SetHeadDef<Head>(Columns());
}

int OptionHeadList::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    SetTimer(kTimer, 2000);
    Reload();
    ChooseWhenUnchosen();
    return 0;
}

void OptionHeadList::OnTimer(UINT id)
{
    // This only repaints; the heads are loaded again by `Reload`.
    if (id == kTimer)
        Invalidate();
    CVQList_Base::OnTimer(id);
}

void OptionHeadList::Reload()
{
    SetListData(m_desk.positions.GetTLHeadList());
}

void OptionHeadList::ChooseWhenUnchosen()
{
    // Positions loaded at start, before any click: without a row under the cursor the pane beside the list would
    // show no amounts and the status window no legs.
    if (GetCursorLine() >= 0 || GetRecordCount() < 1 || m_deleting)
        return;
    const std::int64_t current = m_desk.positions.GetCurTLId();
    int line = 0;
    for (int record = 0; record < GetRecordCount(); ++record)
        if (GetRecordData<Head>(record)->id == current)
            line = std::max(GetListRecord(record), 0);
    SetCursorLine(line, false);
    // Noted here so that a later selection report for the same record does not make it current
    // once more.
    m_lastRecord = GetDataBufferRecord(line);
    MakeCurrent(line);
}

std::optional<Head> OptionHeadList::Selected() const
{
    const Head* head = GetSelectedData<Head>();
    return head ? std::optional(*head) : std::nullopt;
}

void OptionHeadList::MakeCurrent(int line)
{
    // A line without a head leaves the current position as it was.
    if (const Head* head = GetItemData<Head>(line))
        m_desk.positions.SetCurTL(head->id);
}

void OptionHeadList::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam == TL_EVENT_HEADS_REFRESHED) {
        Reload();
        ChooseWhenUnchosen();
    } else if (wParam == TL_EVENT_TL_OPENED) {
        Reload();
        if (GetRecordCount() > 0) {
            // A position just opened takes the cursor even if another was chosen, whereas a plain
            // refresh keeps the choice.
            SetCursorLine(GetLineCount() - 1, false);
            m_lastRecord = GetDataBufferRecord(GetCursorLine());
            MakeCurrent(GetCursorLine());
        }
    }
}

void OptionHeadList::OnChangedSelectItem(int line)
{
    const int record = GetDataBufferRecord(line);
    // Compares records, not lines, so that selecting the same position again does nothing in the
    // book.
    if (GetRecordCount() > 0 && record != m_lastRecord) {
        m_lastRecord = record;
        MakeCurrent(line);
    }
    CVQList_Base::OnChangedSelectItem(line);
}

void OptionHeadList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& column, int record, ListCell& cell)
{
    const Head* head = GetRecordData<Head>(record);
    if (!head)
        return;
    if (column.title == "交易状态")
        cell.textColor = PositionStateCell(*head).second;
    else if (column.title == "浮动盈亏")
        cell.textColor = SignColor(head->floatProfit);
    else if (column.title == "盈亏比(%)")
        cell.textColor = SignColor(Ratio(*head));
    // On the cursor row coloured text turns white; text without a colour is left alone.
    if (cell.isCursor && cell.textColor != 0)
        cell.textColor = kWhite;
    // Grey marks positions whose accounts were not found. These can be neither deleted from the
    // menu nor closed in the pane.
    if (!head->accountsFound)
        cell.SetBack(kGrey);
}

void OptionHeadList::OnRButtonUp(UINT flags, CPoint point)
{
    CVQList_Base::OnRButtonUp(flags, point);
    const auto head = Selected();
    OfferDeletion(*this, point, head && head->accountsFound && !m_deleting, [this] { Delete(); });
}

void OptionHeadList::Delete()
{
    const auto head = Selected();
    // The confirmation and the wait keep handling messages, so a second request could arrive
    // meanwhile; the flag turns it away. It is set only when a head is selected, and cleared at
    // the end whether or not the deletion worked.
    if (!head || std::exchange(m_deleting, true))
        return;
    // Read before the reload, after which the row is gone.
    const int record = GetDataBufferRecord(GetCursorLine());
    const bool deleted = DeleteWhenConfirmed(this, head->name.view(), [&] {
        OptionPositionBook& positions = m_desk.positions;
        // Uses the head copied at the start, so the position deleted is the one the user
        // confirmed, even if the cursor has moved since.
        positions.SetCurTL(head->id);
        return DeleteAndWait(
            positions, [&] { return positions.DeleteCurTL(head->id); }, kDeletionTimeout);
    });
    if (deleted) {
        Reload();
        // The cursor goes to the record before the deleted one: after record 3 comes 2. After
        // record 0 it stays at 0 while others remain, and with an empty list -1 leaves no row
        // chosen.
        const int next = record - 1 >= 0 ? record - 1 : GetRecordCount() > 0 ? 0 : -1;
        SetCursorLine(next >= 0 ? GetListRecord(next) : -1, false);
        // Record numbers have shifted, so the old one could match a different position, and
        // selecting that would then be ignored.
        m_lastRecord = -1;
        if (next >= 0)
            MakeCurrent(GetCursorLine());
    }
    m_deleting = false;
}

// The pane

OptionClosePane::OptionClosePane(const DeskServices& desk)
    : CVQWnd_ClosePane(
          {.buttonWord = kCloseGreen, .quietValues = true, .offeredUnchosen = true, .refreshedHidden = true}),
      m_desk(desk), m_list(desk)
{
}

CWnd& OptionClosePane::CreatePositions()
{
    // The list comes first: its `OnCreate` loads the heads and picks a row, and the pane's
    // notification handler reads from it.
    m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_desk.positions.RegObserver(GetSafeHwnd());
    return m_list;
}

std::optional<ClosePaneChoice> OptionClosePane::Chosen() const
{
    const auto head = m_list.Selected();
    if (!head)
        return std::nullopt;
    // Read back after a restart, its figures are not known until its orders of the day are taken up.
    const auto known = [&head](double value) {
        // An empty value tells the pane that the figure is unknown, which a plain 0 would not.
        return head->ordersUnread || head->amountsUnknown ? std::nullopt : std::optional(value);
    };
    // Relies on the numeric order of the states: from `TL_STATE_CLOSING` upwards a position can no
    // longer be closed.
    return ClosePaneChoice{.name = head->name.str(),
                           .longValue = known(head->longValue),
                           .shortValue = known(head->shortValue),
                           .closable = head->state < TL_STATE_CLOSING && head->accountsFound};
}

void OptionClosePane::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // Other kinds of change do not touch the pane, which shows the current position only.
    if (wParam == TL_EVENT_TL_CHANGED && lParam == TL_CHANGE_CURRENT)
        ShowChosen();
    else if (wParam == TL_EVENT_TL_DELETED && m_list.GetRecordCount() == 0)
        ShowNoPosition();
}

bool OptionClosePane::Close()
{
    // Closing takes over the legs' order slots: an order still working would no longer be followed.
    if (!PositionWithoutWorkingOrders(this, m_desk.positions, "当前策略的委托单未撤销，请先撤单后才能平仓!", "平仓失败",
                                      MB_OK | MB_ICONINFORMATION))
        return false;
    const auto head = m_list.Selected();
    // With no row selected both flags are false. `MayStartClosing` must refuse whenever the first
    // is false, because `*head` is read below without another test.
    if (!MayStartClosing(this, head && head->state < TL_STATE_CLOSING, head && head->state == TL_STATE_OPENING))
        return false;
    // Logged once the checks have passed, so an attempt that the user then cancels in the
    // confirmation is counted too.
    LogUsagePoint(LOG_FROM_OPTION_ARBITRAGE, "平仓", "922600650004");
    return RunCloseConfirm(this, m_desk, *head);
}

}  // namespace tt::trading::optionarbitrage
