/*
 * Runs the tabbed window over the accounts and, in it, the funds and position lists. The pages are
 * created once; ShowTab then shows and hides them, and HandleKey leads keys to it. On the funds
 * tab the funds list leads: the line selected there decides, through ShowAccount, whose positions
 * are listed below. The position list rebuilds its lines from the accounts at each Reload, merging
 * equal positions of a group on request, and turns selected or all holdings into a batch of
 * closing orders for OpenExecuteTask. Lines borrow their account pointers, and a line merged from
 * several accounts has none.
 */
#include "trading/accounts/groupaccounts/QueryWindow.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/accounts/groupaccounts/CloseOut.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

// The tab bar, ShowTab and ShowPage all work with these ids, not with positions in the bar.
enum QueryTab : int {
    TAB_CANCEL = 4001,
    TAB_ORDERS = 4003,
    TAB_DEALS = 4004,
    TAB_FUNDS = 4005,
    TAB_HISTORY = 4011,
    TAB_BATCHES = 4012,
};
/// The tabs in their order, with the keys that choose them.
constexpr struct {
    std::string_view text;
    int id;
    // 0 stands for a tab without a key; HandleKey keeps key 0 out of its search so that it cannot
    // match such a tab.
    UINT key;
} kQueryTabs[] = {
    {"撤单(F3)", TAB_CANCEL, VK_F3}, {"资金持仓(F5)", TAB_FUNDS, VK_F5}, {"成交(F4)", TAB_DEALS, VK_F4},
    {"委托(F6)", TAB_ORDERS, VK_F6}, {"历史成交", TAB_HISTORY, 0},       {"批单操作(F9)", TAB_BATCHES, VK_F9},
};
// The ids mark columns that OnGetRecordItemInfo treats specially. Each list has its own override,
// so the two enums are independent of each other.
enum FundsColumn : int { COLUMN_TYPE = 1 };
enum PositionColumn : int { COLUMN_COST = 2, COLUMN_LAST, COLUMN_RATIO, COLUMN_DIRECTION };
enum QueryCommand : UINT { IDC_UNIT = 2526, IDC_REFRESH = 10001 };
constexpr int kRefreshMilliseconds = 2000, kBandHeight = 28;
// With red in the low byte of a COLORREF, profit is red and loss is blue.
constexpr COLORREF kBand = 0xF3EEDB, kProfit = 0x0000FF, kLoss = 0xFF0000;
constexpr COLORREF kFutures = 0x038103, kCredit = 0x1AA2F9, kOption = 0x6AC0FF;
constexpr COLORREF kUnitColor = 0x16159F, kLongColor = 0x0000FF, kShortColor = 0xFF0000;
constexpr std::string_view kTotalName = "##合计";

const std::vector<ListColumn<FundsLine>>& FundsColumns()
{
    // Built on the first call and shared afterwards, so the getters take everything from the line
    // they are given. The amounts need no conversion here, because FundsLines has already brought
    // them to the chosen unit.
    static const std::vector<ListColumn<FundsLine>> columns = {
        {"  ", 32, [](const FundsLine&) { return std::string_view(); }, {.id = COLUMN_TYPE}},
        {"资金账户", 88, [](const FundsLine& row) { return std::string_view(row.id); }},
        {"账户名称", 88, [](const FundsLine& row) { return std::string_view(row.name); }},
        {"总资产", 88, [](const FundsLine& line) { return line.row.dTotalAssets; }, {.decimals = 2}},
        {"可用资金", 88, [](const FundsLine& line) { return line.row.dAvailFund; }, {.decimals = 2}},
        {"证券市值", 88, [](const FundsLine& line) { return line.row.dMarketValue; }, {.decimals = 2}},
        {"浮动盈亏", 88, [](const FundsLine& line) { return line.row.dProfit; }, {.decimals = 2}},
        {"资金余额", 88, [](const FundsLine& line) { return line.row.dBalance; }, {.decimals = 2}},
        {"可取资金", 88, [](const FundsLine& line) { return line.row.dWithdrawable; }, {.decimals = 2}},
        {"其他",
         88,
         [](const FundsLine& row) {
             // Only a futures account shows a risk figure: 35.5 reads "风险度:35.50%". The others
             // stay blank.
             return row.type == ACCOUNT_FUTURES ? Format("风险度:%0.2f%%", row.row.dRiskPercent) : std::string();
         },
         {.align = ListAlign::Right}},
    };
    return columns;
}

const std::vector<ListColumn<PositionLine>>& PositionColumns()
{
    // The direction getter returns nothing, since OnGetRecordItemInfo writes that text together
    // with its colour. The account texts are views into the line and last no longer than it does.
    static const std::vector<ListColumn<PositionLine>> columns = {
        {"代码", 72, [](const PositionLine& line) { return line.row.chCode.view(); }},
        {"名称", 72, [](const PositionLine& line) { return line.row.chObjectName.view(); }},
        {"方向", 32, [](const PositionLine&) { return std::string_view(); }, {.id = COLUMN_DIRECTION}},
        {"持仓数量", 72, [](const PositionLine& line) { return line.row.heldVolume; }},
        {"可用数量", 64, [](const PositionLine& line) { return line.row.availableVolume; }},
        {"成本价",
         72,
         [](const PositionLine& line) { return line.row.dCostPrice; },
         {.id = COLUMN_COST, .decimals = 3}},
        {"最新价",
         72,
         [](const PositionLine& line) { return line.row.dLastPrice; },
         {.id = COLUMN_LAST, .decimals = 3}},
        {"市值", 96, [](const PositionLine& line) { return line.row.dMarketValue; }, {.decimals = 2}},
        {"浮动盈亏", 96, [](const PositionLine& line) { return line.row.dProfit; }, {.decimals = 2}},
        {"盈亏率(%)",
         72,
         [](const PositionLine& line) { return line.row.dProfitRatio; },
         {.id = COLUMN_RATIO, .decimals = 2}},
        {"资金账号", 88, [](const PositionLine& line) { return std::string_view(line.accountId); }},
        {"账户名", 72, [](const PositionLine& line) { return std::string_view(line.accountName); }},
    };
    return columns;
}

/// Adds a position to the line of its security.
void AddToLine(PositionLine& line, const PositionLine& more)
{
    PositionRow& row = line.row;
    // The joint cost has to be taken before the volumes are added up, as it needs both old
    // volumes. 100 at 10.00 and 300 at 12.00 give 1000 + 3600 = 4600.
    const double cost = row.dCostPrice * static_cast<double>(row.heldVolume) +
                        more.row.dCostPrice * static_cast<double>(more.row.heldVolume);
    row.heldVolume += more.row.heldVolume;
    row.availableVolume += more.row.availableVolume;
    row.todayVolume += more.row.todayVolume;
    row.todayAvailableVolume += more.row.todayAvailableVolume;
    row.dMarketValue += more.row.dMarketValue;
    row.dProfit += more.row.dProfit;
    // The new cost price is the average weighted by volume: 4600 / 400 = 11.50. An empty holding
    // gets 0 instead of a division by zero.
    row.dCostPrice = row.heldVolume > 0 ? cost / static_cast<double>(row.heldVolume) : 0;
    // The ratio is worked out anew from the sums, as ratios cannot be added: a profit of 460 on a
    // cost of 4600 is 10. Without a positive cost it is 0.
    row.dProfitRatio = cost > 0 ? row.dProfit / cost * 100 : 0;
    // Once two accounts meet in a line it belongs to neither, and the null account tells the code
    // below so. Two positions of the same account keep it.
    if (line.account != more.account) {
        line.account = nullptr;
        line.accountId.clear();
        line.accountName.clear();
    }
}

/// An entry of a list's menu, which acts on the list's lines.
struct LineAction {
    std::string_view text;
    std::function<void()> act;
};

/// The menu of a right click over the list's lines, each entry greyed while it has none; false for a click beside
/// them, which is the list's own.
bool OfferLineActions(CVQList_Base& list, CPoint point, std::initializer_list<LineAction> actions)
{
    // The false return obliges the caller to pass the click on to its base class.
    if (!list.GetListRect().PtInRect(point))
        return false;
    const bool empty = list.GetRecordCount() == 0;
    CMenu menu;
    for (const LineAction& action : actions)
        menu.Add(action.text, action.act).Enable(!empty);
    menu.TrackPopupMenu(list.ClientToScreen(point), list);
    return true;
}

}  // namespace

std::vector<FundsLine> FundsLines(CAccount* chosen, bool inWan)
{
    // The first line is set aside for the total. It carries the chosen account or group itself, so
    // selecting it shows the positions of the whole choice.
    std::vector<FundsLine> lines{{.account = chosen, .name = std::string(kTotalName)}};
    for (CAccount* account : AccountsOf(chosen))
        if (const auto funds = account->GetFundRow(CURRENCY_RMB))
            lines.push_back({.account = account,
                             .id = account->GetAccountID(),
                             .name = account->GetAccountName(),
                             .type = account->GetAccountType(),
                             .row = *funds});
    // A total is worth a line only over more than one account.
    if (lines.size() <= 2) {
        // A size of 2 is the total and one account, a size of 1 the total alone; with the total
        // gone, an empty result means no account had funds in this currency.
        lines.erase(lines.begin());
    } else {
        for (auto line = lines.begin() + 1; line != lines.end(); ++line)
            AddMoney(lines.front().row, line->row);
    }
    // Converted after the total is formed, so the total and its parts are divided once each:
    // 1234567 becomes 123.4567. The pointers of MoneyOf lead into the line, which is changed in
    // place.
    if (inWan)
        for (FundsLine& line : lines)
            for (double* money : MoneyOf(line.row))
                *money /= 10000;
    return lines;
}

std::vector<PositionLine> PositionLines(CAccount* shown, bool summed)
{
    std::vector<PositionLine> lines;
    for (CAccount* account : AccountsOf(shown))
        if (const auto* traded = dynamic_cast<CTradeAccount*>(account))
            for (const PositionRow& row : traded->Positions()) {
                const PositionLine line{account->GetAccountID(), account->GetAccountName(), account, row};
                const auto same = std::ranges::find_if(
                    lines, [&row](const PositionLine& other) { return SamePosition(other.row, row); });
                // Lines are merged only for a group and only on request; otherwise equal positions
                // stay apart. The iterator is used before the next push_back, which could
                // invalidate it.
                if (summed && shown->IsGroup() && same != lines.end())
                    AddToLine(*same, line);
                else
                    lines.push_back(line);
            }
    // The stable sort brings the lines of one code together and leaves them in the sequence of the
    // accounts.
    std::ranges::stable_sort(lines, {}, [](const PositionLine& line) { return line.row.chCode.str(); });
    return lines;
}

CVQList_Position::CVQList_Position(const DeskServices& desk) : CVQList_Refreshing(kRefreshMilliseconds), m_desk(desk)
{
    // Several lines can be selected at once, which BuildCloseSelected relies on.
    SetUpList(*this, PositionColumns(), {.sort = true, .multiSelect = true});
}

int CVQList_Position::OnCreate()
{
    if (CVQList_Refreshing::OnCreate() < 0)
        return -1;
    m_title = &m_group.AddLabel("持仓明细");
    m_summedItem = &m_group.AddCheck("按股票汇总", &m_summed).OnChange([this] {
        LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户持仓汇总", "922600620022");
        // The box's new state reaches m_summed only through this call, and Reload reads m_summed.
        m_group.UpdateData(true);
        Reload();
    });
    m_closeAllItem = &AddBarButton(m_group, "全部平仓", TradeColor::Green, [this] { CloseAll(); });
    m_summary = &m_group.AddLabel("品种:0只  市值:0.00万");
    return 0;
}

void CVQList_Position::ShowAccount(CAccount* account)
{
    // The pointer is kept but not owned, and each Reload uses it again, so it must stay valid
    // until another account or null is shown.
    m_account = account;
    Reload();
}

void CVQList_Position::SetSummed(bool summed)
{
    m_summed = summed;
    // The opposite direction to the box's own handler: the member was set by code and the box has
    // to follow.
    m_group.UpdateData(false);
    Reload();
}

void CVQList_Position::Reload()
{
    // A single account has nothing to sum, so the flag is dropped and stays off when a group is
    // shown later. The UpdateData below brings the box in line.
    const bool group = m_account && m_account->IsGroup();
    if (!group)
        m_summed = 0;
    std::string title = "持仓明细";
    if (m_account)
        title += group ? Format(":(%s)", m_account->GetAccountName())
                       : Format(":%s(%s)", m_account->GetAccountID(), m_account->GetAccountName());
    std::vector<PositionLine> lines = PositionLines(m_account, m_summed != 0);
    m_marketValue = 0;
    for (const PositionLine& line : lines)
        m_marketValue += line.row.dMarketValue;
    // The funds list can call ShowAccount while it is being created, before OnCreate here has made
    // the labels, hence the test.
    if (m_title) {
        m_title->SetText(title);
        m_summedItem->Enable(group);
        // The sum is shown in units of 10000: 1234567 reads "123.46万".
        m_summary->SetText(Format("品种:%d只  市值:%0.2f万", static_cast<int>(lines.size()), m_marketValue / 10000));
        m_group.UpdateData(false);
    }
    SetListData(std::move(lines));
    Invalidate();
}

void CVQList_Position::LayOutBands(CDC& dc, CRect& area)
{
    dc.FillSolidRect({area.left, area.top, area.right, area.top + kBandHeight}, kBand);
    m_title->Place({area.left + 2, area.top + 4, area.right - 100, area.top + 22});
    m_summedItem->Place({area.right - 90, area.top + 4, area.right - 10, area.top + 22});
    area.top += kBandHeight;
    // The buttons' bar comes out of what the header left of `area`; the controls are drawn after
    // both bands so that they lie on top.
    const CRect bar = BottomBar(dc, area, 28);
    m_closeAllItem->Place({bar.left, bar.top, bar.left + 80, bar.bottom});
    m_summary->Place({bar.left + 100, bar.top, bar.right, bar.bottom});
    m_group.OnDraw(dc);
}

void CVQList_Position::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const PositionLine* line = GetRecordData<PositionLine>(record);
    if (!line)
        return;
    const PositionRow& row = line->row;
    // A profit of exactly 0 counts as a gain and is red.
    cell.textColor = row.dProfit >= 0 ? kProfit : kLoss;
    switch (head.id) {
    case COLUMN_COST:
        // A cost price of 0 is shown as an empty cell.
        if (row.dCostPrice == 0)
            cell.text.clear();
        break;
    case COLUMN_RATIO:
        // The sign is always written: 5.5 reads "+5.50%" and -0.25 reads "-0.25%". Without a
        // positive cost, or at exactly 0, the cell is blank.
        cell.text = row.dCostPrice <= 0 || row.dProfitRatio == 0 ? " " : Format("%+3.2f%%", row.dProfitRatio);
        break;
    case COLUMN_DIRECTION:
        // Only a futures position has a direction; a summed line of several accounts has no account to ask.
        if (line->account && line->account->GetAccountType() == ACCOUNT_FUTURES) {
            // The direction colours replace the profit colour in this cell alone.
            const bool buys = row.chDirection == SIDE_BUY;
            cell.text = buys ? "买" : "卖";
            cell.textColor = buys ? kLongColor : kShortColor;
        }
        break;
    default: break;
    }
}

void CVQList_Position::OnLButtonDown(UINT flags, CPoint point)
{
    const int line = GetRecordFromPoint(point);
    if (const PositionLine* row = line >= 0 ? GetItemData<PositionLine>(line) : nullptr; row && onPickCode)
        onPickCode(row->row.chCode.view());
    CVQList_Base::OnLButtonDown(flags, point);
}

void CVQList_Position::OnLButtonDblClkOnListRecord(int line)
{
    // The account passed on is null for a line merged from several accounts, so the receiver has
    // to expect that.
    if (const PositionLine* row = GetItemData<PositionLine>(line); row && onCloseFrom)
        onCloseFrom(row->row, row->account);
}

void CVQList_Position::OnRButtonUp(UINT flags, CPoint point)
{
    // A click outside the lines goes on to the base class, which would otherwise never see it.
    if (!OfferLineActions(*this, point,
                          {{"平仓", [this] { CloseSelected(); }},
                           {"全部平仓", [this] { CloseAll(); }},
                           {"复制到剪贴板", [this] { CopyShownLines(*this); }}}))
        CVQList_Base::OnRButtonUp(flags, point);
}

std::shared_ptr<CTask> CVQList_Position::BuildCloseSelected()
{
    // Null means there is nothing to close, and OpenCloseBatch then does nothing.
    if (!m_account)
        return nullptr;
    std::vector<PositionLine> chosen;
    // The lines are copied, so the orders can be built without relying on the list's own data.
    for (const int record : GetSelectedRecords())
        if (const PositionLine* line = GetRecordData<PositionLine>(record))
            chosen.push_back(*line);
    if (chosen.empty())
        return nullptr;
    std::ranges::stable_sort(chosen, {}, [](const PositionLine& line) { return line.row.chCode.str(); });
    auto task = std::make_shared<CTask>();
    NameCloseOutBatch(*task, *m_account, "平仓");
    // A summed line stands for every member that holds the security.
    const bool summed = m_summed && m_account->IsGroup();
    // For lines shown one by one the loop gets an empty vector and does nothing; the second half
    // handles those.
    for (CAccount* member : summed ? m_account->Members() : std::vector<CAccount*>{})
        if (auto* traded = dynamic_cast<CTradeAccount*>(member)) {
            // Held in a local variable because the one-element spans below point into it.
            const std::vector<PositionRow> held = traded->Positions();
            // A merged line has only summed volumes, so the orders are built from each member's
            // own matching positions. A member without the security adds none.
            for (const PositionLine& line : chosen)
                for (const PositionRow& position : held)
                    if (SamePosition(position, line.row))
                        for (CGroupOrder& order : CloseOrders(m_desk.quotes, *member, std::span(&position, 1)))
                            task->groupOrders.push_back(std::move(order));
        }
    // Here a line is a single holding of a known account, so its own row is enough to build the
    // orders.
    if (!summed)
        for (const PositionLine& line : chosen)
            if (line.account)
                for (CGroupOrder& order : CloseOrders(m_desk.quotes, *line.account, std::span(&line.row, 1)))
                    task->groupOrders.push_back(std::move(order));
    // The first half gathers orders member by member; sorting brings each code together, with the
    // members still in their sequence.
    std::ranges::stable_sort(task->groupOrders, {}, [](const CGroupOrder& order) { return order.chCode.str(); });
    // All orders of the new batch start out counted as selected.
    task->nSelectedGroupOrderItems = static_cast<int>(task->groupOrders.size());
    return task;
}

std::shared_ptr<CTask> CVQList_Position::BuildCloseAll()
{
    // Built from the account itself and not from the lines, so neither the selection nor the
    // summing has an influence.
    return m_account ? BuildCloseOutBatch(m_desk.quotes, *m_account) : nullptr;
}

void CVQList_Position::OpenCloseBatch(std::shared_ptr<CTask> task)
{
    // Covers an empty list, no account and no selected line alike.
    if (!task)
        return;
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户平仓", "922600620012");
    m_busy = false;
    OpenExecuteTask(m_desk, std::move(task), this);
    Reload();
}

void CVQList_Position::CloseSelected()
{
    // Marks the list as busy while the batch is being built; the mark is taken back before the
    // batch is opened.
    m_busy = true;
    auto task = GetRecordCount() > 0 ? BuildCloseSelected() : nullptr;
    m_busy = false;
    OpenCloseBatch(std::move(task));
}

void CVQList_Position::CloseAll()
{
    m_busy = true;
    auto task = GetRecordCount() > 0 ? BuildCloseAll() : nullptr;
    m_busy = false;
    OpenCloseBatch(std::move(task));
}

CVQList_Account::CVQList_Account(const DeskServices& desk, CVQList_Position& positions)
    : CVQList_AccountQuery(desk, {}, kRefreshMilliseconds), m_positions(positions)
{
    SetHeadDef<FundsLine>(FundsColumns());
}

int CVQList_Account::OnCreate()
{
    // These controls are added before the base's OnCreate, so they exist when it runs the first
    // Reload; PlaceHeaderItems uses them without a test.
    m_unitLabel = &m_group.AddLabel("账户资金 ( 单位: ");
    m_unit = &m_group.AddButton("万元", IDC_UNIT).SetTextColor(kUnitColor).OnChange([this] {
        // The button shows the unit in use, not the one a click would lead to. Reload is needed
        // because the amounts are converted while the lines are built.
        m_inWan = !m_inWan;
        m_unit->SetText(m_inWan ? "万元" : "元");
        Reload();
    });
    m_closeLabel = &m_group.AddLabel("）");
    return CVQList_AccountQuery::OnCreate();
}

void CVQList_Account::OnTimer(UINT id)
{
    CVQList_AccountQuery::OnTimer(id);
    if (IsWindowVisible())
        m_positions.Reload();
}

void CVQList_Account::OnChosen()
{
    CVQList_AccountQuery::OnChosen();
    // A new choice starts on its first line, which is the total when more than one account has
    // funds.
    SetCursorLine(0);
}

void CVQList_Account::Reload()
{
    // Read before the rows are replaced. The cursor is then put back by its number, so it stays on
    // the same line only while the sequence of accounts is unchanged.
    const int cursor = GetCursorLine();
    auto lines = FundsLines(Chosen(), m_inWan);
    const bool empty = lines.empty();
    SetListData(std::move(lines));
    if (cursor >= 0 && cursor < GetRecordCount())
        SetCursorLine(cursor, false);
    // Without funds lines the positions are emptied too. Otherwise they get the first line's
    // account only if they show none yet, so a reload does not override the user's selection.
    if (empty)
        m_positions.ShowAccount(nullptr);
    else if (!m_positions.Shown())
        m_positions.ShowAccount(GetRecordData<FundsLine>(0)->account);
    Invalidate();
}

void CVQList_Account::OnChangedSelectItem(int line)
{
    CVQList_AccountQuery::OnChangedSelectItem(line);
    // Without a row under the selection the positions stay as they are.
    if (const FundsLine* row = GetItemData<FundsLine>(line))
        m_positions.ShowAccount(row->account);
}

void CVQList_Account::OpenAccount(int line)
{
    const FundsLine* row = GetItemData<FundsLine>(line);
    // The total line holds a group, which is no trade account; the cast gives null and nothing
    // opens.
    if (const auto* account = row ? dynamic_cast<const CTradeAccount*>(row->account) : nullptr)
        account->OpenTicket();
}

void CVQList_Account::OnLButtonDblClkOnListRecord(int line)
{
    OpenAccount(line);
    CVQList_AccountQuery::OnLButtonDblClkOnListRecord(line);
}

void CVQList_Account::OnRButtonUp(UINT flags, CPoint point)
{
    // "打开" opens the line under the click, as a double click there would.
    if (!OfferLineActions(*this, point,
                          {{"打开", [this, point] { OpenAccount(GetRecordFromPoint(point)); }},
                           {"复制到剪贴板", [this] { CopyShownLines(*this); }}}))
        CVQList_AccountQuery::OnRButtonUp(flags, point);
}

void CVQList_Account::PlaceHeaderItems(int x, int top, int bottom, int /*right*/)
{
    x += 8;
    m_unitLabel->Place({x, top, x + 120, bottom});
    x += 120;
    // The closing bracket follows the button's width, which depends on whether the caption has one
    // character or two.
    const int unitWidth = m_inWan ? 40 : 24;
    m_unit->Place({x, top, x + unitWidth, bottom});
    m_closeLabel->Place({x + unitWidth + 2, top, x + unitWidth + 20, bottom});
}

void CVQList_Account::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const FundsLine* row = GetRecordData<FundsLine>(record);
    if (!row)
        return;
    // The total line is black whatever its profit; the others follow the sign of theirs.
    const bool total = row->account && row->account->IsGroup();
    cell.textColor = total ? 0 : row->row.dProfit >= 0 ? kProfit : kLoss;
    if (head.id != COLUMN_TYPE)
        return;
    // The type mark has a colour of its own, which replaces the profit colour in this column; the
    // other account types leave it blank.
    if (row->type == ACCOUNT_FUTURES) {
        cell.text = "期";
        cell.textColor = kFutures;
    } else if (row->type == ACCOUNT_CREDIT) {
        cell.text = "融";
        cell.textColor = kCredit;
    } else if (row->type == ACCOUNT_OPTION) {
        cell.text = "期";
        cell.textColor = kOption;
    }
}

CVQWnd_QueryInfo::CVQWnd_QueryInfo(const DeskServices& desk) : m_desk(desk), m_batches(MakeWnd<CVQWnd_Task>(desk)) {}

CVQWnd_QueryInfo::~CVQWnd_QueryInfo() = default;

void CVQWnd_QueryInfo::CreateCtrl()
{
    for (const auto& tab : kQueryTabs)
        m_tabBar.AddTabItem({.text = std::string(tab.text), .id = tab.id});
    m_refresh = &m_group.AddButton("刷新(F11)", IDC_REFRESH).OnChange([this] { Refresh(); });
    // The funds list comes before the positions, and its first Reload already calls them;
    // CVQList_Position::Reload allows for that.
    m_cancellable.Create({}, this, 1);
    m_funds.Create({}, this, 2);
    m_positions.Create({}, this, 3);
    m_deals.Create({}, this, 4);
    m_orders.Create({}, this, 5);
    m_history.Create({}, this, 6);
    m_batches->Create({}, this, 7);
    // Comes last because it shows or hides every page and so needs all of them created.
    ShowTab(TAB_FUNDS);
}

void CVQWnd_QueryInfo::ResetCtrlPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left + 2, area.top, area.right - 100, area.top + kTabBarHeight + 4});
    m_refresh->Place({area.right - 90, area.top + 2, area.right - 4, area.top + 22});
    const CRect body{area.left, area.top + kTabBarHeight + 6, area.right, area.bottom};
    // The funds get two fifths of the height: a body of 500 is split into 200 for the funds and,
    // after a gap of 2, 298 for the positions.
    const int split = body.top + body.Height() * 2 / 5;
    m_funds.MoveWindow({body.left, body.top, body.right, split});
    m_positions.MoveWindow({body.left, split + 2, body.right, body.bottom});
    // These pages share the whole body, since ShowTab shows at most one of them at a time.
    for (CWnd* page : std::initializer_list<CWnd*>{&m_cancellable, &m_deals, &m_orders, &m_history, m_batches.get()})
        page->MoveWindow(body);
}

void CVQWnd_QueryInfo::ShowTab(int tab)
{
    m_tab = tab;
    const bool funds = tab == TAB_FUNDS;
    m_funds.Show(funds);
    m_positions.Show(funds);
    m_cancellable.Show(tab == TAB_CANCEL);
    m_deals.Show(tab == TAB_DEALS);
    m_orders.Show(tab == TAB_ORDERS);
    m_history.Show(tab == TAB_HISTORY);
    m_batches->Show(tab == TAB_BATCHES);
    m_tabBar.SetCurSelTo(tab);
    // Reloaded here as well, so picking the tab again while it is open brings it up to date.
    if (funds)
        m_funds.Reload();
    else if (tab == TAB_BATCHES)
        m_batches->Reload();
    Invalidate();
}

void CVQWnd_QueryInfo::ShowPage(int page)
{
    // `page` is one of the QueryTab ids, such as 4003 for the orders. A number that is none of
    // them hides all pages.
    ShowTab(page);
}

void CVQWnd_QueryInfo::SetCodePicker(std::function<void(std::string_view code)> pick)
{
    // The lists share copies of one callback. The last assignment moves `pick`, so a further list
    // has to be added before it.
    m_positions.onPickCode = pick;
    m_orders.onPickCode = pick;
    m_deals.onPickCode = pick;
    m_batches->Detail().onPickCode = pick;
    m_history.onPickCode = std::move(pick);
}

void CVQWnd_QueryInfo::Refresh()
{
    // Asks all accounts of the desk, whatever the lists have chosen; the reloads below then show
    // what the accounts hold at that moment.
    for (CTradeAccount* account : m_desk.desk.Accounts())
        account->QueryAll();
    for (CVQList_AccountQuery* list :
         std::initializer_list<CVQList_AccountQuery*>{&m_cancellable, &m_funds, &m_deals, &m_orders})
        list->Reload();
    m_positions.Reload();
    m_batches->Reload();
}

void CVQWnd_QueryInfo::RefreshGroupChoosers()
{
    // The history list belongs here although Refresh leaves it out, because its header offers the
    // same accounts and groups.
    for (CVQList_AccountQuery* list :
         std::initializer_list<CVQList_AccountQuery*>{&m_cancellable, &m_funds, &m_deals, &m_orders, &m_history})
        list->ReloadChoices();
}

bool CVQWnd_QueryInfo::HandleKey(UINT key, UINT modifiers)
{
    // F11 works on any tab, so it is tested before the tab matters. The return value says whether
    // the key was used up.
    if (key == VK_F11) {
        Refresh();
        return true;
    }
    // '/' cancels every listed order while the cancellable orders are shown; with Shift that key types '?'.
    const bool slash = key == VK_DIVIDE || (key == VK_SLASH && !(modifiers & Modifier::Shift));
    // On the other tabs a slash falls through to the search, matches no tab key and is reported as
    // unused.
    if (slash && m_tab == TAB_CANCEL) {
        m_cancellable.CancelAll();
        return true;
    }
    // A key is looked up in the tab table: F6 finds the orders and opens 4003.
    const auto found =
        key == 0 ? std::end(kQueryTabs) : std::ranges::find(kQueryTabs, key, [](const auto& tab) { return tab.key; });
    if (found == std::end(kQueryTabs))
        return false;
    ShowTab(found->id);
    return true;
}

}  // namespace tt::trading::groupaccounts
