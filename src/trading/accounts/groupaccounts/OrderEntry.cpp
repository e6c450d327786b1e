/*
 * Turns the choices in an order window into one batch of orders over several accounts.
 * CVQWnd_InputOrder holds the account or group, the strategy, the code, the parameter and the
 * prices, and a change to one of them ends in RecalcAllocation, which has the chosen allocator
 * work out rows for CVQList_AllocOrder. There the user ticks rows and edits volumes; a tick comes
 * back through onTicksChanged, so that a shared total can be divided anew. PlaceBatchOrder builds
 * a CTask from the ticked rows as they stand, asks for confirmation where needed and opens the
 * execute window. No allocation runs until CreateCtrl has made the controls.
 */
#include "trading/accounts/groupaccounts/OrderEntry.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/accounts/groupaccounts/ListTicks.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/QueryLists.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>
#include <tuple>

namespace tt::trading::groupaccounts {
namespace {

enum EntryCommand : UINT { IDC_RANDOM = 2527, IDC_PLACE = 2532 };
using enum CVQList_AllocOrder::Column;

constexpr int kVolumeEditorId = 1000;
constexpr COLORREF kVolumeBack = 0xCDF9F8, kHintColor = 0x767573, kGrey = 0x808080;
// The upper end of both price boxes, given when they are made and again with each code's own
// format in TakeOrderCode.
constexpr double kLargestPrice = 999999;
/// The other end of a random price lies this many ticks away.
constexpr int kRandomTicks = 4;
// A row is 20 high with a gap of 11, which makes the step 31; the tops 6, 37 and 68 written out in
// ResetCtrlPos follow the same step.
constexpr int kLabelWidth = 52, kFieldLeft = 61, kFieldRight = 167, kRowStep = 31, kBandHeight = 28;
/// How often the allocation's rows take their accounts' funds and holdings again.
constexpr UINT kFiguresTimer = 1108;
constexpr UINT kFiguresMilliseconds = 2000;
/// Beside a futures code, the code box leaves this much to the open/close choice.
constexpr int kOpenCloseWidth = 76;

/// The open/close choice of a futures order, in the order the box lists them.
constexpr char kOpenCloseChoices[] = {OFFSET_OPEN, OFFSET_CLOSE, OFFSET_CLOSE_TODAY};

// An amount in units of ten thousand: 123456 gives "12.35". Zero gives an empty cell, while a
// small amount such as 30 still shows as "0.00".
std::string WanYuan(double amount)
{
    return amount != 0 ? Format("%0.2f", amount / 10000) : std::string();
}

/// A buy shows what pays for it, a sale and a buy-back what it takes from.
std::vector<ListColumn<CGroupOrder>> Columns(char side, bool closes)
{
    // A column with an id is found again by it in OnGetRecordItemInfo, which colours the cell or
    // replaces its text; a column without one shows what its getter returns.
    std::vector<ListColumn<CGroupOrder>> columns = {
        {"资金账户", 90, [](const CGroupOrder& row) { return row.chAccountID.view(); }},
        {"类别", 64, [](const CGroupOrder& row) { return OrderKindText(row); }, {.id = COLUMN_KIND}},
        {"代码", 60, [](const CGroupOrder& row) { return row.chCode.view(); }},
        {"名称", 72, [](const CGroupOrder& row) { return row.chObjectName.view(); }},
        {"委托数量", 72, &CGroupOrder::orderVolume, {.id = COLUMN_VOLUME}},
        {"委托价格", 64, &CGroupOrder::dOrderPrice, {.id = COLUMN_PRICE, .decimals = 3}},
        {"备注", 150, [](const CGroupOrder& row) { return row.chRemark.view(); }},
    };
    if (side == SIDE_BUY && !closes) {
        columns.push_back({"可用资金", 72, &CGroupOrder::dAvailFund, {.id = COLUMN_FUNDS, .decimals = 2}});
        columns.push_back({"总资产", 72, &CGroupOrder::dTotalAssets, {.id = COLUMN_ASSETS, .decimals = 2}});
    } else {
        columns.push_back({"可用数量", 72, &CGroupOrder::availableVolume});
        columns.push_back({"持仓数量", 72, &CGroupOrder::heldVolume});
    }
    columns.push_back({"账户名称", 90, [](const CGroupOrder& row) { return row.szAcctName.view(); }});
    columns.push_back({"经纪商", 90, [](const CGroupOrder& row) { return row.brokerName.view(); }});
    return columns;
}

}  // namespace

// The whole set comes first, so index 0 exists whatever else is listed, and AccountChooser::Reload
// can fall back to it. Groups are listed without regard to logins, but a single account is there
// only while it is logged in and drops out at the next reload.
std::vector<AccountChoice> AccountChoices(CAccount& all, const CAccountGroupManager& groups)
{
    std::vector<AccountChoice> choices{{&all, all.GetAccountName()}};
    for (CAccountGroup* group : groups.Groups())
        choices.push_back({group, group->GetAccountName()});
    for (CAccount* account : all.Members())
        if (account->GetLoginState() == kLoggedIn)
            choices.push_back({account, account->DisplayName()});
    return choices;
}

// The combo gets the address of m_index, so the chooser must stay at its place in memory while the
// group is in use. The item is kept for Reload, which has to give it new texts.
VQCtrlGroup_Item& AccountChooser::Add(CVQCtrlGroup& group)
{
    m_item = &group.AddCombo(Texts(), &m_index);
    return *m_item;
}

std::vector<std::string> AccountChooser::Texts() const
{
    std::vector<std::string> texts;
    for (const AccountChoice& choice : m_choices)
        texts.push_back(choice.text);
    return texts;
}

// Keeps the choice by account and not by position, since a login or logout shifts the list: with
// the whole set, two groups and accounts A and B, B stands at 4 and moves to 3 when A logs out. An
// account that is gone falls back to index 0. The caller still has to bring the new index to the
// combo, as ReloadAccounts does with UpdateData.
void AccountChooser::Reload()
{
    const CAccount* keep = Chosen();
    m_choices = AccountChoices(m_desk.All(), m_desk.Groups());
    if (m_item)
        m_item->Control<CComboBox>().SetItems(Texts());
    const auto found = std::ranges::find(m_choices, keep, &AccountChoice::account);
    m_index = found == m_choices.end() ? 0 : static_cast<int>(found - m_choices.begin());
}

// Null when the index points at no choice, so callers test the result before they use it.
CAccount* AccountChooser::Chosen() const
{
    return m_index >= 0 && m_index < std::ssize(m_choices) ? m_choices[m_index].account : nullptr;
}

// An account that is not among the choices leaves the index as it was and returns false; the
// caller then has nothing to refresh.
bool AccountChooser::Choose(const CAccount* account)
{
    const auto found = std::ranges::find(m_choices, account, &AccountChoice::account);
    if (found == m_choices.end())
        return false;
    m_index = static_cast<int>(found - m_choices.begin());
    return true;
}

// True when the batch may go on. A null task, which BuildBatch returns when there is nothing to
// order, ends here with a message, so a caller that gets true holds a task. The question about
// size comes once however many orders are too large, and an order of exactly kLargestStockOrder
// does not raise it.
bool ConfirmBatch(CWnd* owner, const CTask* task)
{
    if (!task) {
        VQMessageBox(owner, "没有生成订单", "提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const bool big = std::ranges::any_of(
        task->groupOrders, [](const CGroupOrder& order) { return order.orderVolume > kLargestStockOrder; });
    return !big || VQMessageBox(owner, "单笔委托数量超过100万股!\r\n\r\n已自动拆单\r\n\r\n是否继续？", "提示",
                                MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

std::string_view OrderButtonText(char side)
{
    return side == SIDE_BUY ? "多账户买入" : "多账户卖出";
}

// Makes the three controls with empty labels and a wide range; ShowParam gives them the strategy's
// own texts and limits. The box keeps the address of `value`, which must stay valid as long as the
// box does.
void StrategyRows::AddParam(CVQCtrlGroup& group, double& value, double step)
{
    paramLabel = &group.AddLabel("");
    paramItem = &group.AddNumber(&value, {0, 1e12, 0, step});
    paramUnit = &group.AddLabel("");
}

void StrategyRows::AddOrderButton(CVQCtrlGroup& group, char side, UINT id, std::function<void()> onClick)
{
    orderButton = &group.AddButton(OrderButtonText(side), id)
                       .SetTextColor(side == SIDE_BUY ? TradeColor::Red : TradeColor::Green)
                       .OnChange(std::move(onClick));
}

// A maximum of 0 means that the parameter has no upper limit, and the box then takes up to 1e12.
void StrategyRows::ShowParam(const AllocParam& param, double step)
{
    paramLabel->SetText(param.label);
    paramUnit->SetText(param.unit);
    paramItem->Control<CNumberEdit>().SetFormat(
        {param.minimum, param.maximum > 0 ? param.maximum : 1e12, param.decimals, step});
}

// A group without accounts cannot be ordered for, nor can an empty choice. A single account passes
// without its count being looked at.
void StrategyRows::EnableOrder(const CAccount* target)
{
    orderButton->Enable(target && !(target->IsGroup() && target->GetAccountCount() < 1));
}

// Returns true when the key is used up, and the caller must then not pass the message on. The
// focus may already have moved by the time it returns.
bool StrategyRows::WalkByKey(UINT key, CVQCtrlGroupFocusSwitch& keyOrder, const VQCtrlGroup_Item* focus,
                             bool inChoice) const
{
    if (key == VK_TAB && keyOrder.Move(!IsShiftDown()))
        return true;
    // Enter walks on to the order button, which it presses as a click does: from the last box at once.
    if (key == VK_RETURN) {
        // With the focus on the button, Enter presses it without moving; elsewhere Move takes the
        // focus one step on, and a step that lands on the button presses it too.
        const VQCtrlGroup_Item* next = focus == orderButton ? focus : keyOrder.Move(true);
        if (next == orderButton)
            orderButton->Control<CButton>().Click();
        // Enter is also used up when no item of the group has the focus. When there is a focus but
        // no next item, the key falls through to the last line, which returns false for it.
        if (next || !focus)
            return true;
    }
    // In a choice box the up and down keys are left to the box, which needs them to change its
    // selection.
    return (key == VK_DOWN || key == VK_UP) && !inChoice && keyOrder.Move(key == VK_DOWN);
}

CVQList_AllocOrder::CVQList_AllocOrder()
{
    SetUpList(*this, Columns(SIDE_BUY, false), {.check = true, .numberWidth = 28});
}

// Names a row by account, broker and security, so that its tick can be found again after a new
// allocation has changed volumes or the order of rows. Volume and price must stay out of the key,
// or a recalculation would lose the ticks. Two rows of one account for the same security would
// share a key.
std::string CVQList_AllocOrder::Key(const CGroupOrder& order)
{
    return order.chAccountID.str() + "|" + order.chBrokerID.str() + "|" + order.chMarket.str() + order.chCode.str();
}

void CVQList_AllocOrder::SetAllocResult(char side, std::vector<CGroupOrder> orders)
{
    // The ticks have to be read before the header and the rows are replaced, because they belong
    // to the old rows.
    const std::set<std::string> ticked = TickedKeys<CGroupOrder>(*this, Key);
    // One closing order is enough to switch the whole list to the holdings columns. An empty
    // result counts as not closing, so a buy then goes back to the funds columns.
    const bool closes = std::ranges::any_of(orders, &CGroupOrder::ClosesFutures);
    // The header is rebuilt only when the side or the closing changes, not at each recalculation.
    if (side != m_side || closes != m_closes) {
        m_side = side;
        m_closes = closes;
        SetSideColumns(side);
    }
    SetRowsKeepingTicks(*this, std::move(orders), ticked, Key);
    OnOrdersChanged();
    Invalidate();
}

void CVQList_AllocOrder::SetSideColumns(char side)
{
    SetHeadDef<CGroupOrder>(Columns(side, m_closes));
}

// onTicksChanged leads to the order window's RecalcAllocation, which may replace the rows before
// it returns. Nothing after that call may rely on rows read earlier.
void CVQList_AllocOrder::OnCheckChanged(int)
{
    OnOrdersChanged();
    if (onTicksChanged)
        onTicksChanged();
}

int CVQList_AllocOrder::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_volumeEditor.Create({}, this, kVolumeEditorId);
    m_volumeEditor.SetLimits(30, 0);
    m_volumeEditor.ShowWindow(false);
    // Enter and leaving the box both commit, so one edit can reach CommitQuantityEdit twice; see
    // there how the second call ends.
    m_volumeEditor.onEntered = [this] { CommitQuantityEdit(); };
    m_volumeEditor.onLeft = [this] { CommitQuantityEdit(); };
    SetTimer(kFiguresTimer, kFiguresMilliseconds);
    return 0;
}

void CVQList_AllocOrder::OnTimer(UINT id)
{
    if (id != kFiguresTimer)
        return CVQList_Base::OnTimer(id);
    // Rows under an open editor are left alone, since the edit holds a record number and a cell
    // position. The figures are taken at a later tick of the timer.
    if (!IsWindowVisible() || IsEditingQuantity())
        return;
    auto rows = Rows<CGroupOrder>();
    bool changed = false;
    for (CGroupOrder& row : rows) {
        // The four figures are compared as one tuple before and after the refresh, so that rows
        // whose accounts have not moved cause no reload and no repaint.
        const auto figures = [](const CGroupOrder& order) {
            return std::tuple(order.dAvailFund, order.dTotalAssets, order.availableVolume, order.heldVolume);
        };
        const auto before = figures(row);
        row.RefreshAccountFigures();
        changed = changed || figures(row) != before;
    }
    if (!changed)
        return;
    // Puts the same rows back without asking the allocator, so the refresh does not share the
    // order anew and keeps the ticks.
    ShowRowsInPlace(std::move(rows));
}

bool CVQList_AllocOrder::BeginQuantityEdit(int line)
{
    // The line on the screen and the record in the data are separate numbers: the cell is found by
    // line, the row by record.
    const int record = GetDataBufferRecord(line);
    const CGroupOrder* row = GetRecordData<CGroupOrder>(record);
    const CRect cell = GetItemRect(line, m_volumeColumn);
    // m_volumeColumn is set by OnGetRecordItemInfo, so there is nothing to edit until the list has
    // asked for a volume cell.
    if (!row || m_volumeColumn < 0 || cell.IsRectEmpty())
        return false;
    // The record stays set until a good commit, and the cell is kept so that the editor can open
    // again at the same place after a bad entry.
    m_editedRecord = record;
    m_editedCell = cell.Deflated(0, 1);
    // A volume of 0 opens as an empty box, and an empty box commits as 0, so opening and leaving
    // such a row does not change it.
    m_volumeEditor.ShowAt(m_editedCell,
                          row->orderVolume > 0 ? Format("%lld", static_cast<long long>(row->orderVolume)) : "");
    return true;
}

void CVQList_AllocOrder::CommitQuantityEdit()
{
    // The box that says why takes the focus from the editor, which would commit again.
    if (m_tellingBadVolume)
        return;
    const std::string text = m_volumeEditor.GetText();
    // Clearing the box is a valid entry of 0, which keeps the row out of the batch because
    // FillBatchOrders skips it. Text that is not a quantity gives no value.
    const auto volume = text.empty() ? std::optional<std::int64_t>(0) : ParseQuantity(text);
    // Bad text is reported only while a row is being edited. Otherwise the record is -1, and the
    // function returns below before it reads the missing volume.
    if (!volume && m_editedRecord >= 0) {
        // The row keeps its volume, and the editor what was typed, to be mended.
        m_tellingBadVolume = true;
        VQMessageBox(this, NotAQuantityText("委托数量", text), "提示", MB_OK | MB_ICONINFORMATION);
        m_tellingBadVolume = false;
        m_volumeEditor.ShowAt(m_editedCell, text);
        return;
    }
    // The record is given up before the editor is hidden, because hiding it can take the focus
    // away and commit again. That second call finds -1 and leaves the rows alone.
    const int record = std::exchange(m_editedRecord, -1);
    m_volumeEditor.Hide();
    auto rows = Rows<CGroupOrder>();
    // A new allocation may have brought fewer rows while the editor was open, so the record is
    // checked against the rows of now.
    if (record < 0 || record >= std::ssize(rows))
        return;
    rows[record].orderVolume = *volume;
    ShowRowsInPlace(std::move(rows));
}

// Carries the ticks over by position, so `rows` must be the shown rows in the same order and
// number. SetAllocResult, whose rows may differ from the shown ones, goes by Key instead. The
// ticks are read before SetListData replaces the rows they belong to.
void CVQList_AllocOrder::ShowRowsInPlace(std::vector<CGroupOrder> rows)
{
    std::vector<bool> ticks;
    for (int i = 0; i < std::ssize(rows); ++i)
        ticks.push_back(GetCheck(i));
    SetListData(std::move(rows));
    for (int i = 0; i < std::ssize(ticks); ++i)
        SetCheck(i, ticks[i]);
    OnOrdersChanged();
    Invalidate();
}

void CVQList_AllocOrder::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    const int line = GetRecordFromPoint(point);
    const int column = GetColumnFromPoint(point);
    // The test for a column of at least 0 matters before the volume column is known: a click
    // beside the columns and an unknown column could otherwise both be negative and match.
    if (line >= 0 && column >= 0 && column == m_volumeColumn)
        BeginQuantityEdit(line);
}

void CVQList_AllocOrder::CheckAll()
{
    // Noted before the ticking, since afterwards nothing is unticked. Listeners are told only when
    // a tick was really added, which keeps CheckAll and RecalcAllocation, each of which can call
    // the other, from going round without end.
    const bool unticked = GetCheckedRecords().size() < static_cast<std::size_t>(GetRecordCount());
    for (int i = 0; i < GetRecordCount(); ++i)
        SetCheck(i, true);
    OnOrdersChanged();
    Invalidate();
    if (unticked && onTicksChanged)
        onTicksChanged();
}

// An account counts as ticked when at least one of its rows is. Once the list has rows, an account
// without a row counts as unticked too: with A ticked, B unticked and C not shown, the result is B
// and C. An empty list leaves nobody out, so a first allocation covers all the accounts given.
std::set<const CAccount*> CVQList_AllocOrder::UntickedAccounts(std::span<CAccount* const> accounts) const
{
    const auto rows = Rows<CGroupOrder>();
    std::set<const CAccount*> shown, ticked;
    for (int i = 0; i < std::ssize(rows); ++i) {
        shown.insert(rows[i].pAccount);
        if (GetCheck(i))
            ticked.insert(rows[i].pAccount);
    }
    std::set<const CAccount*> unticked;
    for (const CAccount* account : accounts)
        if (!ticked.contains(account) && (shown.contains(account) || !rows.empty()))
            unticked.insert(account);
    return unticked;
}

void CVQList_AllocOrder::SetHint(std::string hint)
{
    m_hint = std::move(hint);
    Invalidate();
}

// Copies the ticked rows that have a volume, with the volumes as the user last edited them.
// Selection and remark are changed on the copies, so the list goes on showing its remarks.
std::vector<CGroupOrder> CVQList_AllocOrder::FillBatchOrders() const
{
    std::vector<CGroupOrder> batch;
    const auto rows = Rows<CGroupOrder>();
    for (int i = 0; i < std::ssize(rows); ++i) {
        if (!GetCheck(i) || rows[i].orderVolume <= 0)
            continue;
        CGroupOrder& order = batch.emplace_back(rows[i]);
        order.bIsSelected = true;
        order.chRemark.clear();
    }
    return batch;
}

// Ticked accounts that were meant to get a volume but got none, with the remark that says why. A
// row with a target of 500, volume 0 and a remark is returned; one that got 100 of its 500 is not,
// as it goes out through FillBatchOrders. No row can be in both results.
std::vector<CGroupOrder> CVQList_AllocOrder::LeftOutOrders() const
{
    std::vector<CGroupOrder> left;
    const auto rows = Rows<CGroupOrder>();
    for (int i = 0; i < std::ssize(rows); ++i) {
        const CGroupOrder& row = rows[i];
        if (!GetCheck(i) || row.orderVolume > 0 || row.iTargetVolume <= 0 || row.chRemark.empty())
            continue;
        left.push_back(row);
        left.back().bIsSelected = false;
    }
    return left;
}

std::string CVQList_AllocOrder::SummaryText() const
{
    // A bad entry in the parameter box takes the place of the totals, which would not belong to
    // what was typed.
    if (!m_inputError.empty())
        return m_inputError;
    int count = 0;
    std::int64_t volume = 0, available = 0, held = 0;
    double amount = 0;
    const auto rows = Rows<CGroupOrder>();
    for (int i = 0; i < std::ssize(rows); ++i) {
        if (!GetCheck(i))
            continue;
        ++count;
        // Rows edited by hand count with their new volume. The part left over is what was
        // requested less this sum: 10000 requested and 9700 in ticked rows shows 300 as unshared,
        // and a sum above the request shows nothing.
        volume += rows[i].orderVolume;
        available += rows[i].availableVolume;
        held += rows[i].heldVolume;
        amount += OrderAmount(rows[i]);
    }
    // Lots, funds, positions and accounts that cannot trade the market can leave part of a total unshared: the
    // user sees it before the send.
    const std::string shared =
        Format("委托账户:%d  委托总量:%lld", count, static_cast<long long>(volume)) +
        (m_requested > volume ? Format("  未分配:%lld", static_cast<long long>(m_requested - volume)) : std::string());
    if (m_side == SIDE_BUY && !m_closes)
        return Format("%s  金额:%0.2f万", shared, amount / 10000);
    return Format("%s  可用数量:%lld  持仓数量:%lld", shared, static_cast<long long>(available),
                  static_cast<long long>(held));
}

void CVQList_AllocOrder::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const CGroupOrder* row = GetRecordData<CGroupOrder>(record);
    if (!row)
        return;
    switch (head.id) {
    case COLUMN_KIND: cell.textColor = row->chSide == SIDE_BUY ? TradeColor::Red : TradeColor::Green; break;
    case COLUMN_VOLUME:
        // Where the user may have moved it to: a click there opens the volume editor.
        m_volumeColumn = cell.column;
        // The tint marks the cells that open an editor at a click.
        cell.SetBack(kVolumeBack);
        break;
    case COLUMN_PRICE:
        // Uses the decimals of the security in place of the column's fixed 3, and leaves a price
        // of 0 blank.
        cell.text = row->dOrderPrice != 0 ? Format("%0.*f", m_priceDecimals, row->dOrderPrice) : std::string();
        break;
    case COLUMN_FUNDS: cell.text = WanYuan(row->dAvailFund); break;
    case COLUMN_ASSETS: cell.text = WanYuan(row->dTotalAssets); break;
    default: break;
    }
    // Stands last so that grey wins over the red or green of the kind column for an account that
    // is not logged in.
    if (row->pAccount && row->pAccount->GetLoginState() != kLoggedIn)
        cell.textColor = kGrey;
}

// Takes a band of 28 off the top and the bottom of `area`, so an area from 0 to 300 leaves 28 to
// 272 for the list. The summary is worked out again each time this runs, so a repaint is enough to
// bring it up to date.
void CVQList_AllocOrder::LayOutBands(CDC& dc, CRect& area)
{
    const CRect top{area.left, area.top, area.right, area.top + kBandHeight};
    const CRect bottom{area.left, area.bottom - kBandHeight, area.right, area.bottom};
    dc.FillSolidRect(top, TradeColor::Background);
    dc.FillSolidRect(bottom, TradeColor::Background);
    dc.DrawText("账户分配  " + SummaryText() + "  (单位：万元)", {top.left + 6, top.top, top.right, top.bottom},
                DT_LEFT | DT_VCENTER | DT_SINGLELINE, TradeColor::Blue);
    dc.DrawText(m_hint, {bottom.left + 11, bottom.top, bottom.right, bottom.bottom},
                DT_LEFT | DT_VCENTER | DT_SINGLELINE, kHintColor);
    area.top = top.bottom;
    area.bottom = bottom.top;
}

// The allocation list is held by reference and belongs to someone else; `book` may be null, in
// which case codes are simply not passed on to it.
CVQWnd_InputOrder::CVQWnd_InputOrder(const DeskServices& desk, char side, CVQList_AllocOrder& allocation,
                                     CVQWnd_MiniBSHQ* book)
    : m_desk(desk), m_side(side), m_allocation(allocation), m_book(book), m_strategy{MakeAllocators(side)},
      m_accountChoice(desk.desk)
{
    // A total is shared over the ticked accounts: a tick changes the shares. The list and this window go in either
    // order as their frame closes: the list asks only while this window lives, and this window leaves the list alone.
    m_allocation.onTicksChanged = [this, alive = std::weak_ptr<void>(m_alive)] {
        if (!alive.expired())
            RecalcAllocation();
    };
}

CVQWnd_InputOrder::~CVQWnd_InputOrder() = default;

const COrderAllocator* CVQWnd_InputOrder::Allocator() const
{
    return m_strategy.Chosen();
}

void CVQWnd_InputOrder::CreateCtrl()
{
    m_group.SetObserver(this);
    // ResetCtrlPos places these by index, so their order here has to match the first three rows
    // there.
    m_labels = {&m_group.AddLabel("委托账户"), &m_group.AddLabel("分配策略"), &m_group.AddLabel("证券代码")};
    m_accountChoice.Add(m_group);
    m_strategyItem = &m_group.AddCombo(m_strategy.Names(), &m_strategy.index);
    m_codeItem = &m_group.AddWindow(m_code.Create(*this));
    std::vector<std::string> openClose;
    for (const char choice : kOpenCloseChoices)
        openClose.emplace_back(GetOpenCloseText(choice));
    m_openCloseItem = &m_group.AddCombo(openClose, &m_openCloseIndex);
    // The number box is bound to the value inside this element. Later code assigns to the element
    // in place and must not replace or move it, or the box would write to a dead address.
    m_strategyRows.AddParam(m_group, m_params.emplace_back().value, 100);
    m_priceLabel = &m_group.AddLabel("委托价格");
    m_priceItem = &m_group.AddNumber(&m_price, {0, kLargestPrice, 3, 0.001});
    m_randomItem = &m_group.AddCheck("随机", &m_random, IDC_RANDOM);
    m_otherPriceItem = &m_group.AddNumber(&m_otherPrice, {0, kLargestPrice, 3, 0.001});
    m_strategyRows.AddOrderButton(m_group, m_side, IDC_PLACE, [this] { PlaceBatchOrder(); });
    // The keys walk in this order. The open/close choice and the random box are not part of it and
    // are reached in other ways.
    m_keyOrder.SetItems(m_group, {m_accountChoice.Item(), m_strategyItem, m_codeItem, m_strategyRows.paramItem,
                                  m_priceItem, m_otherPriceItem, m_strategyRows.orderButton});
    // Comes after the controls and the parameter element exist, because both calls run
    // RecalcAllocation, which reads them.
    ReloadAccounts();
    OnStrategyChanged();
}

void CVQWnd_InputOrder::ResetCtrlPos(const CRect& area)
{
    const int right = area.right - 1;
    const auto row = [&](int top) { return std::pair{top, top + 20}; };
    const auto [t0, b0] = row(area.top + 6);
    const auto [t1, b1] = row(area.top + 37);
    const auto [t2, b2] = row(area.top + 68);
    m_labels[0]->Place({5, t0, 5 + kLabelWidth, b0});
    m_accountChoice.Item()->Place({kFieldLeft, t0, right, b0});
    m_labels[1]->Place({5, t1, 5 + kLabelWidth, b1});
    m_strategyItem->Place({kFieldLeft, t1, right, b1});
    m_labels[2]->Place({5, t2, 5 + kLabelWidth, b2});
    const bool futures = TradesContracts();
    // Beside the open/close choice the code box ends 4 before it; for other securities it is as
    // wide as the parameter and price boxes below.
    m_codeItem->Place({kFieldLeft, t2, futures ? right - kOpenCloseWidth - 4 : kFieldRight, b2});
    m_openCloseItem->Place({right - kOpenCloseWidth, t2, right, b2});
    m_openCloseItem->Show(futures);
    const int paramTop = t2 + kRowStep;
    m_strategyRows.paramLabel->Place({5, paramTop, 5 + kLabelWidth, paramTop + 20});
    m_strategyRows.paramItem->Place({kFieldLeft, paramTop, kFieldRight, paramTop + 20});
    m_strategyRows.paramUnit->Place({kFieldRight + 4, paramTop, right, paramTop + 20});
    const int priceTop = paramTop + 20 + 11;
    m_priceLabel->Place({5, priceTop, 5 + kLabelWidth, priceTop + 20});
    m_priceItem->Place({kFieldLeft, priceTop, kFieldRight, priceTop + 20});
    m_randomItem->Place({kFieldRight + 4, priceTop, right - 2, priceTop + 20});
    m_otherPriceItem->Place({kFieldLeft, priceTop + kRowStep, kFieldRight, priceTop + kRowStep + 20});
    m_otherPriceItem->Show(m_random != 0);
    // The button's place does not depend on whether the second price box is shown, so ticking the
    // random box does not move it.
    m_strategyRows.orderButton->Place({9, priceTop + 2 * kRowStep + 8, right - 10, priceTop + 2 * kRowStep + 54});
}

// Run again after logins or groups change: the chooser finds its account in the new list, and the
// members' login states, which are among the inputs of RecalcAllocation, bring a new allocation if
// they differ.
void CVQWnd_InputOrder::ReloadAccounts()
{
    m_accountChoice.Reload();
    m_group.UpdateData(false);
    RecalcAllocation();
}

void CVQWnd_InputOrder::OnAccountChanged()
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户切换委托账户", "922600620016");
    m_strategyRows.EnableOrder(m_accountChoice.Chosen());
    RecalcAllocation();
    // Ticks after the recalculation, so that it is the new account's rows that get the ticks.
    m_allocation.CheckAll();
    Invalidate();
}

void CVQWnd_InputOrder::OnStrategyChanged()
{
    COrderAllocator* allocator = m_strategy.Chosen();
    if (!allocator)
        return;
    bool randomAllowed = false;
    const auto params = allocator->GetParams(randomAllowed);
    // The window has one parameter box, so a strategy's first parameter is the one used; a
    // strategy without parameters gets an empty one.
    const AllocParam param = params.empty() ? AllocParam{} : params.front();
    // Replaces the typed value with the one the strategy gives. This also happens when
    // TakeOrderCode comes here, so taking a code again resets the parameter.
    m_params.front() = param;
    // Futures are counted in contracts.
    const bool contracts = m_quote && IsContract(m_quote->type);
    m_params.front().unit = contracts && param.unit == "股" ? "手" : param.unit;
    const int unit = m_quote && m_quote->lotSize > 0 ? m_quote->lotSize : kLot;
    // A percentage steps by the strategy's own step, other units by one lot: a security with a lot
    // of 200 steps by 200. Without a quote the step is kLot.
    m_strategyRows.ShowParam(m_params.front(), param.unit == "%" ? param.step : unit);
    m_randomItem->Show(randomAllowed);
    // The box is hidden for this strategy, and a tick left in it would still make RecalcAllocation
    // set a random price.
    if (!randomAllowed)
        m_random = 0;
    m_strategyRows.orderButton->SetText(allocator->Name());
    m_allocation.SetHint(allocator->Description());
    m_group.UpdateData(false);
    Invalidate();
    RecalcAllocation();
}

void CVQWnd_InputOrder::TakeOrderCode()
{
    const SecurityKey security = m_code.Security();
    // Compared before m_quote is replaced below. Leaving the code box with the same code gives
    // false, so a price typed by the user survives; as long as there is no quote it is true.
    const bool changed = !m_quote || m_quote->code.view() != security.code.view();
    m_quote = security.code.empty() ? std::nullopt : m_desk.quotes.Quote(security.code, security.market);
    if (onSecurityName)
        onSecurityName(m_quote ? m_quote->name.view() : std::string_view());
    if (m_book)
        m_book->SetStockCode(m_quote ? m_quote->code.view() : "", m_quote ? m_quote->market.view() : "", GetSafeHwnd(),
                             WM_MINIQUOTE_PRICE);
    // Falls back to 3 decimals when there is no quote or the quote names none.
    const int decimals = m_quote && m_quote->decimals > 0 ? m_quote->decimals : 3;
    const VQPROPERTY_FORMAT priceFormat{0, kLargestPrice, decimals, Tick()};
    m_priceItem->Control<CNumberEdit>().SetFormat(priceFormat);
    m_otherPriceItem->Control<CNumberEdit>().SetFormat(priceFormat);
    m_allocation.SetPriceDecimals(decimals);
    // A futures code has the open/close choice beside it.
    ResetCtrlPos(GetClientRect());
    Invalidate();
    if (changed) {
        m_price = DefaultPrice();
        // A buy at 10.00 with a tick of 0.01 gets 10.04 as its other end, a sale 9.96. The other
        // price can thus be the lower one, which is why RecalcAllocation sorts the two.
        m_otherPrice = m_price + (m_side == SIDE_BUY ? 1 : -1) * kRandomTicks * Tick();
        m_group.UpdateData(false);
    }
    // The prices have to be set by now, since this ends in the recalculation that uses them. It
    // runs for an unchanged code too, as the quote was fetched anew.
    OnStrategyChanged();
    if (changed)
        m_allocation.CheckAll();
}

bool CVQWnd_InputOrder::TradesContracts() const
{
    return m_quote && IsContract(m_quote->type);
}

// An index outside the box's list counts as opening.
char CVQWnd_InputOrder::OpenClose() const
{
    return m_openCloseIndex >= 0 && m_openCloseIndex < std::ssize(kOpenCloseChoices)
               ? kOpenCloseChoices[m_openCloseIndex]
               : OFFSET_OPEN;
}

// A code that is not among the choices selects the first one, which is opening.
void CVQWnd_InputOrder::SetOpenClose(char openClose)
{
    const auto found = std::ranges::find(kOpenCloseChoices, openClose);
    m_openCloseIndex =
        found == std::end(kOpenCloseChoices) ? 0 : static_cast<int>(found - std::begin(kOpenCloseChoices));
    m_group.UpdateData(false);
    RecalcAllocation();
}

// Without a quote the step is 0.01; a quote that names no decimals counts as having 2.
double CVQWnd_InputOrder::Tick() const
{
    return m_quote ? PriceTick(m_quote->code.view(), m_quote->decimals > 0 ? m_quote->decimals : 2) : 0.01;
}

// Takes the price at which the other side stands ready: the best ask for a buy, the best bid for a
// sale. When that side is empty and its price is 0, the last price is used, and without a quote
// the result is 0.
double CVQWnd_InputOrder::DefaultPrice() const
{
    if (!m_quote)
        return 0;
    const double best = (*m_quote)[m_side == SIDE_BUY ? Field::AskPrice1 : Field::BidPrice1];
    return best > 0 ? best : (*m_quote)[Field::Last];
}

// A limit holds only in the direction of the step, and a limit of 0 means none. With an upper
// limit of 11.00, a typed 12.00 steps up to 11.00, but steps down to 11.99. The price does not go
// below 0.
void CVQWnd_InputOrder::StepPrice(bool up)
{
    double price = m_price + (up ? Tick() : -Tick());
    if (m_quote) {
        const double upper = (*m_quote)[Field::UpperLimit], lower = (*m_quote)[Field::LowerLimit];
        if (up && upper > 0)
            price = std::min(price, upper);
        if (!up && lower > 0)
            price = std::max(price, lower);
    }
    m_price = std::max(0.0, price);
    m_group.UpdateData(false);
    RecalcAllocation();
}

// Every change of input ends here. It gathers the choices into one string, stops if the string is
// the same as last time, and otherwise sets up the allocator and gives its rows to the list. It
// can be entered again through CheckAll and onTicksChanged, so the remembered strings are stored
// before those calls.
void CVQWnd_InputOrder::RecalcAllocation()
{
    COrderAllocator* allocator = m_strategy.Chosen();
    // Calls can come before CreateCtrl, for instance from a tick in the list, when there is no box
    // to read yet.
    if (!allocator || !m_strategyRows.paramItem)
        return;
    CAccount* account = m_accountChoice.Chosen();
    // A fraction typed into a box of whole numbers gives no allocation, and the allocation says why.
    const auto& typed = m_strategyRows.paramItem->Control<CNumberEdit>();
    // Set ahead of the early return below, so the message appears and goes away even when the
    // numeric inputs compare equal.
    m_allocation.SetInputError(typed.HoldsNumber() ? std::string()
                                                   : NotAQuantityText(m_params.front().label, typed.GetText()));
    // Account and code together decide whether the ticks still mean anything: while both stay the
    // same, the user's ticks are kept.
    const std::string key = Format("%lld|%s", static_cast<long long>(reinterpret_cast<std::uintptr_t>(account)),
                                   m_quote ? m_quote->code.view() : "");
    const std::vector<CAccount*> members = AccountsOf(account);
    // A total goes to the ticked accounts only; another account or security ticks them all again.
    const std::set<const CAccount*> leftOut = allocator->SharesTotal() && key == m_lastKey
                                                  ? m_allocation.UntickedAccounts(members)
                                                  : std::set<const CAccount*>();
    // Stays empty for a strategy that does not share a total. A tick is then no change of input,
    // and volumes typed into the rows survive it.
    std::string leftOutKey;
    for (const CAccount* unticked : leftOut)
        leftOutKey += Format("%lld,", static_cast<long long>(reinterpret_cast<std::uintptr_t>(unticked)));
    // Who can trade now: an account that logs out or in on the home page changes the allocation at once.
    std::string membersKey;
    for (const CAccount* member : members)
        membersKey += Format("%lld:%d,", static_cast<long long>(reinterpret_cast<std::uintptr_t>(member)),
                             member->GetLoginState());
    // A volume edited in the list stays until one of the choices that the allocation comes from changes.
    const char openClose = OpenClose();
    // Whatever the allocation depends on must be in this string, or a change to it would be taken
    // for none and leave old rows standing. Moving quotes and funds are not in it, so they do not
    // overwrite what the user edited. Numbers are compared to six decimals.
    const std::string inputs = Format("%lld|%s|%d|%0.6f|%0.6f|%d|%0.6f|%s|%c|%s",
                                      static_cast<long long>(reinterpret_cast<std::uintptr_t>(account)), membersKey,
                                      m_strategy.index, m_params.front().value, m_price, m_random, m_otherPrice,
                                      m_quote ? m_quote->code.view() : "", openClose, leftOutKey);
    // The new string is stored in either case. An empty list is worked out even for equal inputs,
    // so an allocation that failed or found nothing is tried again at the next call.
    if (std::exchange(m_lastInputs, inputs) == inputs && m_allocation.GetRecordCount() > 0)
        return;
    const int unit = m_quote && m_quote->lotSize > 0 ? m_quote->lotSize : kLot;
    allocator->SetOrderParams(unit, m_side, m_quote ? static_cast<int>(m_quote->type) : 16,
                              m_quote ? m_quote->code.view() : "", m_quote ? m_quote->market.view() : "",
                              m_quote ? m_quote->name.view() : "", m_quote ? m_quote->decimals : 2);
    allocator->SetOpenClose(openClose);
    allocator->LeaveOut(leftOut);
    if (m_random)
        allocator->SetRandomPrice(std::min(m_price, m_otherPrice), std::max(m_price, m_otherPrice));
    else
        allocator->SetFixedPrice(m_price);
    // Stays empty without an account, and is cleared when Allocate throws, so that rows filled
    // before the failure are not shown. An empty result empties the list as well.
    std::vector<CGroupOrder> orders;
    try {
        if (account)
            allocator->Allocate(m_desk.quotes, m_params, account, orders);
    } catch (const AllocationError&) {
        // No number typed yet: the allocation shows the accounts without volumes.
        orders.clear();
    }
    // Done before the next line moves `orders` away and shows the rows with their summary. Without
    // rows the total is 0, and nothing is reported as unshared.
    m_allocation.SetRequestedTotal(orders.empty() ? 0 : allocator->RequestedTotal());
    m_allocation.SetAllocResult(m_side, std::move(orders));
    // m_lastKey is stored before CheckAll, which can come back into this method; the inner call
    // then sees an unchanged key and does not tick again.
    if (std::exchange(m_lastKey, key) != key)
        m_allocation.CheckAll();
}

// Builds the task from the list as it is shown, without a new allocation, so edited volumes and
// ticks go in as they are. Null means that there is nothing to order: no strategy, account or
// security, or no ticked row with a volume.
std::shared_ptr<CTask> CVQWnd_InputOrder::BuildBatch() const
{
    const COrderAllocator* allocator = Allocator();
    CAccount* account = m_accountChoice.Chosen();
    // Without a security there is nothing to order, whatever volume was typed into the allocation.
    if (!allocator || !account || !m_quote)
        return nullptr;
    auto task = std::make_shared<CTask>();
    task->groupOrders = m_allocation.FillBatchOrders();
    if (task->groupOrders.empty())
        return nullptr;
    const AllocParam& param = m_params.front();
    task->chMarket = m_quote ? m_quote->market.view() : "--";
    task->chAccountID = account->GetAccountID();
    task->chBrokerID = Format("%d", account->GetBrokerID());
    task->pAccount = account;
    task->chAccountName = account->DisplayName();
    // The parameter goes into this name, so a strategy X at 1000 without decimals reads X(1000);
    // the next field keeps the bare name.
    task->chAllocName = Format("%s(%0.*f)", allocator->Name(), param.decimals, param.value);
    task->chPrimitiveAllocName = allocator->Name();
    task->allocationParameters = Format("%s:%0.*f%s ", param.label, param.decimals, param.value, param.unit);
    task->chSide = m_side;
    task->dOrderPrice = m_price;
    task->dOtherPrice = m_otherPrice;
    task->randomPrice = m_random != 0;
    if (m_quote) {
        task->nDec = m_quote->decimals;
        task->chCode = m_quote->code.view();
        task->chObjectName = m_quote->name.view();
        task->szCombinationName = Format("%s %s", m_quote->code, m_quote->name);
    }
    // Equals the full count, because FillBatchOrders marks each order it returns as selected.
    task->nSelectedGroupOrderItems = static_cast<int>(task->groupOrders.size());
    return task;
}

void CVQWnd_InputOrder::PlaceBatchOrder()
{
    // Checked before the batch is built, as the rows may still come from an earlier, valid number
    // in the box.
    if (!CheckQuantityBox(*this, m_group, *m_strategyRows.paramItem, m_params.front().label))
        return;
    const auto task = BuildBatch();
    // Also stops a null task, so the calls below can rely on having one.
    if (!ConfirmBatch(this, task.get()))
        return;
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, m_side == SIDE_BUY ? "多账户买入" : "多账户卖出",
                  m_side == SIDE_BUY ? "922600620008" : "922600620009");
    // The execute window prices, checks and sends the batch; what the user ticks there goes out.
    OpenExecuteTask(m_desk, task, this);
}

// Setting the text does not itself take the code here; for a user that happens on Enter or on
// leaving the box, so it is called directly.
void CVQWnd_InputOrder::SetOrderCode(std::string_view code)
{
    m_code.SetSecurity({.code = code});
    TakeOrderCode();
}

// The index follows the order of AccountChoices, with 0 for the whole set. Like the other setters,
// this changes the bound field, brings it to the control and then takes the same path as a change
// by the user.
void CVQWnd_InputOrder::ChooseAccount(int index)
{
    m_accountChoice.ChooseAt(index);
    m_group.UpdateData(false);
    OnAccountChanged();
}

// An account that is not listed, such as one logged out since the last reload, leaves the present
// choice as it is.
void CVQWnd_InputOrder::SelectAccountGroupByKey(const CAccount* account)
{
    if (m_accountChoice.Choose(account)) {
        m_group.UpdateData(false);
        OnAccountChanged();
    }
}

CAccount* CVQWnd_InputOrder::ChosenAccount() const
{
    return m_accountChoice.Chosen();
}

// Copies the account and the code but not the strategy, parameter or price. An equal code is not
// set again, because that would reset this window's parameter; an empty one in the other window
// clears the code here.
void CVQWnd_InputOrder::CopyOrderInput(const CVQWnd_InputOrder& other)
{
    if (CAccount* account = other.ChosenAccount())
        SelectAccountGroupByKey(account);
    const std::string code = other.m_quote ? other.m_quote->code.str() : std::string();
    if (code != (m_quote ? m_quote->code.str() : std::string()))
        SetOrderCode(code);
}

void CVQWnd_InputOrder::ChooseStrategy(int index)
{
    m_strategy.index = index;
    m_group.UpdateData(false);
    OnStrategyChanged();
}

void CVQWnd_InputOrder::SetParam(double value)
{
    m_params.front().value = value;
    m_group.UpdateData(false);
    RecalcAllocation();
}

void CVQWnd_InputOrder::SetPrice(double price)
{
    m_price = price;
    m_group.UpdateData(false);
    RecalcAllocation();
}

void CVQWnd_InputOrder::OnItemValueChanged(VQCtrlGroup_Item& item)
{
    if (&item == m_accountChoice.Item())
        OnAccountChanged();
    else if (&item == m_strategyItem)
        OnStrategyChanged();
    else if (&item == m_randomItem) {
        // The second price box is shown only with the random box ticked, so the controls are laid
        // out again before the allocation is.
        ResetCtrlPos(GetClientRect());
        Invalidate();
        RecalcAllocation();
    } else
        RecalcAllocation();
}

// The code is taken when the box is left and not at each keystroke, so a half-typed code is not
// looked up.
void CVQWnd_InputOrder::OnKillFocusItem(VQCtrlGroup_Item& item)
{
    if (&item == m_codeItem)
        TakeOrderCode();
}

bool CVQWnd_InputOrder::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN) {
        const auto key = static_cast<UINT>(message.wParam);
        const VQCtrlGroup_Item* focus = m_group.GetFocusItem();
        const bool inPrice = focus == m_priceItem || focus == m_otherPriceItem;
        // In the price boxes these keys step the price, so the arrows do not move the caret and a
        // minus is not typed.
        if (inPrice && (key == VK_LEFT || key == VK_SUBTRACT || key == VK_MINUS)) {
            StepPrice(false);
            return true;
        }
        if (inPrice && (key == VK_RIGHT || key == VK_ADD || key == VK_EQUALS)) {
            StepPrice(true);
            return true;
        }
        // Must come before WalkByKey, which would move on from the code box without taking the
        // code first.
        if (key == VK_RETURN && m_code.Window().HasFocus()) {
            EnterCode();
            return true;
        }
        const bool inChoice = focus == m_accountChoice.Item() || focus == m_strategyItem;
        if (m_strategyRows.WalkByKey(key, m_keyOrder, focus, inChoice))
            return true;
    }
    return CVQWnd_Base::PreTranslateMessage(message);
}

// Moving the focus off the code box can run TakeOrderCode once more through OnKillFocusItem. With
// a quote found, the code is then unchanged and the price stays.
void CVQWnd_InputOrder::EnterCode()
{
    TakeOrderCode();
    m_group.SetFocusItem(m_strategyRows.paramItem);
}

bool CVQWnd_InputOrder::OnVQProcessor(UINT command, CommandValue argument)
{
    // The code box's suggestions keep Enter to themselves and tell of the code they gave.
    if (command != charts::CODE_EDIT_TAKEN)
        return CVQWnd_Base::OnVQProcessor(command, argument);
    EnterCode();
    return true;
}

LRESULT CVQWnd_InputOrder::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MINIQUOTE_PRICE)
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    // The message carries a pointer to the quote and the number of the field that was picked. The
    // quote is read during the call and not kept; a field of 0 or less only repaints.
    const auto field = static_cast<int>(lParam);
    if (field > 0 && m_priceItem->IsUsable()) {
        m_price = (*reinterpret_cast<const stock_hq*>(wParam))[field];
        m_group.UpdateData(false);
        // With the focus in the price box, the arrow keys can step the price just taken.
        m_group.SetFocusItem(m_priceItem);
        RecalcAllocation();
    }
    Invalidate();
    return 1;
}

void CVQWnd_InputOrder::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    if (!shown)
        return;
    // Accounts are loaded and ticked at the first showing only. Later showings keep the user's
    // account and ticks, and just put the focus back in the code box.
    if (!std::exchange(m_shownOnce, true)) {
        ReloadAccounts();
        m_allocation.CheckAll();
    }
    FocusCode();
}

}  // namespace tt::trading::groupaccounts
