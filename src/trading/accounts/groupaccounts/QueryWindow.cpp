#include "trading/accounts/groupaccounts/QueryWindow.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/DC.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

enum QueryTab : int { TAB_FUNDS = 4005, TAB_BATCHES = 4012 };
enum FundsColumn : int { COLUMN_TYPE = 1 };
enum QueryCommand : UINT { IDC_UNIT = 2526, IDC_REFRESH = 10001 };
constexpr UINT kRefreshTimer = 1001;
constexpr int kRefreshMilliseconds = 2000, kBandHeight = 28;
constexpr COLORREF kBand = 0xF3EEDB, kProfit = 0x0000FF, kLoss = 0xFF0000, kFutures = 0x038103, kCredit = 0x1AA2F9;
constexpr COLORREF kUnitColor = 0x16159F;
constexpr std::string_view kTotalName = "##合计";

const std::vector<ListColumn<FundsLine>>& FundsColumns()
{
    static const std::vector<ListColumn<FundsLine>> columns = {
        {"  ", 32, [](const FundsLine&) { return std::string_view(); }, {.id = COLUMN_TYPE}},
        {"资金账户", 88, [](const FundsLine& row) { return std::string_view(row.id); }},
        {"账户名称", 88, [](const FundsLine& row) { return std::string_view(row.name); }},
        {"总资产", 88, &FundsLine::dTotalAssets, {.decimals = 2}},
        {"可用资金", 88, &FundsLine::dAvailFund, {.decimals = 2}},
        {"证券市值", 88, &FundsLine::dMarketValue, {.decimals = 2}},
        {"浮动盈亏", 88, &FundsLine::dProfit, {.decimals = 2}},
        {"资金余额", 88, &FundsLine::dBalance, {.decimals = 2}},
    };
    return columns;
}

const std::vector<ListColumn<PositionLine>>& PositionColumns()
{
    static const std::vector<ListColumn<PositionLine>> columns = {
        {"资金账户", 88, [](const PositionLine& line) { return std::string_view(line.accountId); }},
        {"代码", 64, [](const PositionLine& line) { return line.row.chCode.view(); }},
        {"名称", 80, [](const PositionLine& line) { return line.row.chObjectName.view(); }},
        {"持仓数量", 80, [](const PositionLine& line) { return line.row.iHoldVolumn; }},
        {"可用数量", 80, [](const PositionLine& line) { return line.row.iAvailVolumn; }},
        {"成本价", 72, [](const PositionLine& line) { return line.row.dCostPrice; }, {.decimals = 3}},
        {"最新价", 72, [](const PositionLine& line) { return line.row.dLastPrice; }, {.decimals = 3}},
        {"市值", 88, [](const PositionLine& line) { return line.row.dMarketValue; }, {.decimals = 2}},
        {"浮动盈亏", 88, [](const PositionLine& line) { return line.row.dProfit; }, {.decimals = 2}},
        {"盈亏比例(%)", 80, [](const PositionLine& line) { return line.row.dProfitRatio; }, {.decimals = 2}},
    };
    return columns;
}

std::vector<CAccount*> AccountsOf(CAccount* chosen)
{
    if (!chosen)
        return {};
    return chosen->IsGroup() ? chosen->Members() : std::vector<CAccount*>{chosen};
}

}  // namespace

std::vector<FundsLine> FundsLines(CAccount* chosen, bool inWan)
{
    std::vector<FundsLine> lines{{.account = chosen, .name = std::string(kTotalName)}};
    for (CAccount* account : AccountsOf(chosen))
        if (const auto funds = account->GetFundRow('0'))
            lines.push_back({.account = account,
                             .id = account->GetAccountID(),
                             .name = account->GetAccountName(),
                             .type = account->GetAccountType(),
                             .dTotalAssets = funds->dTotalAssets,
                             .dAvailFund = funds->dAvailFund,
                             .dMarketValue = funds->dMarketValue,
                             .dProfit = funds->dProfit,
                             .dBalance = funds->dBalance});
    // A total is worth a line only over more than one account.
    if (lines.size() <= 2) {
        lines.erase(lines.begin());
    } else {
        FundsLine& total = lines.front();
        for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
            total.dTotalAssets += line->dTotalAssets;
            total.dAvailFund += line->dAvailFund;
            total.dMarketValue += line->dMarketValue;
            total.dProfit += line->dProfit;
            total.dBalance += line->dBalance;
        }
    }
    if (inWan)
        for (FundsLine& line : lines)
            for (double* money :
                 {&line.dTotalAssets, &line.dAvailFund, &line.dMarketValue, &line.dProfit, &line.dBalance})
                *money /= 10000;
    return lines;
}

CVQList_Position::CVQList_Position()
{
    SetHeadDef<PositionLine>(PositionColumns());
    SetListItemOrder(true, 32);
}

void CVQList_Position::ShowAccount(CAccount* account)
{
    m_account = account;
    Reload();
}

void CVQList_Position::Reload()
{
    std::vector<PositionLine> lines;
    for (CAccount* account : AccountsOf(m_account))
        if (const auto* traded = dynamic_cast<CTradeAccount*>(account))
            for (const PositionRow& row : traded->Positions())
                lines.push_back({account->GetAccountID(), row});
    SetListData(std::move(lines));
    Invalidate();
}

CVQList_Account::CVQList_Account(CVQList_Position& positions) : m_positions(positions)
{
    SetHeadDef<FundsLine>(FundsColumns());
    SetListItemOrder(true, 32);
}

int CVQList_Account::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_label = &m_group.AddLabel("查询帐户");
    m_selector = &m_group.AddCombo({}, &m_choice).OnChange([this] {
        LogUsagePoint("多账户切换查询账户", "922600620017");
        Reload();
        QueryChosen();
        SetCursorLine(0);
    });
    m_unitLabel = &m_group.AddLabel("账户资金 ( 单位: ");
    m_unit = &m_group.AddButton("万元", IDC_UNIT).SetTextColor(kUnitColor).OnChange([this] {
        m_inWan = !m_inWan;
        m_unit->SetText(m_inWan ? "万元" : "元");
        Reload();
    });
    m_closeLabel = &m_group.AddLabel("）");
    ReloadChoices();
    SetTimer(kRefreshTimer, kRefreshMilliseconds);
    return 0;
}

void CVQList_Account::OnTimer(UINT id)
{
    if (id != kRefreshTimer)
        return CVQList_Base::OnTimer(id);
    if (IsWindowVisible()) {
        Reload();
        m_positions.Reload();
    }
}

void CVQList_Account::ReloadChoices()
{
    CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
    const CAccount* chosen = Chosen();
    m_choices = AccountChoices(desk.All(), desk.Groups());
    std::vector<std::string> texts;
    for (const AccountChoice& choice : m_choices)
        texts.push_back(choice.text);
    if (m_selector)
        m_selector->Control<CComboBox>().SetItems(texts);
    const auto found = std::ranges::find(m_choices, chosen, &AccountChoice::account);
    m_choice = found == m_choices.end() ? 0 : static_cast<int>(found - m_choices.begin());
    m_group.UpdateData(false);
    Reload();
}

CAccount* CVQList_Account::Chosen() const
{
    return m_choice >= 0 && m_choice < std::ssize(m_choices) ? m_choices[m_choice].account : nullptr;
}

void CVQList_Account::Reload()
{
    const int cursor = GetCursorLine();
    auto lines = FundsLines(Chosen(), m_inWan);
    const bool empty = lines.empty();
    SetListData(std::move(lines));
    if (cursor >= 0 && cursor < GetRecordCount())
        SetCursorLine(cursor, false);
    if (empty)
        m_positions.ShowAccount(nullptr);
    Invalidate();
}

void CVQList_Account::QueryChosen()
{
    for (CAccount* account : AccountsOf(Chosen()))
        if (auto* traded = dynamic_cast<CTradeAccount*>(account))
            traded->QueryAll();
}

void CVQList_Account::OnChangedSelectItem(int line)
{
    CVQList_Base::OnChangedSelectItem(line);
    if (const FundsLine* row = GetItemData<FundsLine>(line))
        m_positions.ShowAccount(row->account);
}

void CVQList_Account::LayOutBands(CDC& dc, CRect& area)
{
    dc.FillSolidRect({area.left, area.top, area.right, area.top + kBandHeight}, kBand);
    const int top = area.top + 4, bottom = top + 18;
    int x = area.left + 4;
    m_label->Place({x, top, x + 60, bottom});
    x += 60;
    m_selector->Place({x, top, x + 154, bottom});
    x += 154 + 8;
    m_unitLabel->Place({x, top, x + 120, bottom});
    x += 120;
    const int unitWidth = m_inWan ? 40 : 24;
    m_unit->Place({x, top, x + unitWidth, bottom});
    m_closeLabel->Place({x + unitWidth + 2, top, x + unitWidth + 20, bottom});
    area.top += kBandHeight;
}

void CVQList_Account::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const FundsLine* row = GetRecordData<FundsLine>(record);
    if (!row)
        return;
    const bool total = row->account && row->account->IsGroup();
    cell.textColor = total ? 0 : row->dProfit >= 0 ? kProfit : kLoss;
    if (head.id != COLUMN_TYPE)
        return;
    if (row->type == ACCOUNT_FUTURES) {
        cell.text = "期";
        cell.textColor = kFutures;
    } else if (row->type == ACCOUNT_CREDIT) {
        cell.text = "融";
        cell.textColor = kCredit;
    }
}

CVQWnd_QueryInfo::CVQWnd_QueryInfo() : m_batches(MakeWnd<CVQWnd_Batches>()) {}

CVQWnd_QueryInfo::~CVQWnd_QueryInfo() = default;

void CVQWnd_QueryInfo::CreateCtrl()
{
    m_tabBar.AddTabItem({.text = "资金持仓(F5)", .id = TAB_FUNDS});
    m_tabBar.AddTabItem({.text = "批单操作(F9)", .id = TAB_BATCHES});
    m_refresh = &m_group.AddButton("刷新(F11)", IDC_REFRESH).OnChange([this] { Refresh(); });
    m_funds.Create({}, this, 1);
    m_positions.Create({}, this, 2);
    m_batches->Create({}, this, 3);
    ShowTab(TAB_FUNDS);
}

void CVQWnd_QueryInfo::ResetCtrlPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left + 2, area.top, area.right - 100, area.top + kTabBarHeight + 4});
    m_refresh->Place({area.right - 90, area.top + 2, area.right - 4, area.top + 22});
    const CRect body{area.left, area.top + kTabBarHeight + 6, area.right, area.bottom};
    const int split = body.top + body.Height() * 2 / 5;
    m_funds.MoveWindow({body.left, body.top, body.right, split});
    m_positions.MoveWindow({body.left, split + 2, body.right, body.bottom});
    m_batches->MoveWindow(body);
}

void CVQWnd_QueryInfo::ShowTab(int tab)
{
    m_tab = tab;
    const bool funds = tab == TAB_FUNDS;
    m_funds.Show(funds);
    m_positions.Show(funds);
    m_batches->Show(!funds);
    m_tabBar.SetCurSelTo(tab);
    if (funds)
        m_funds.Reload();
    else
        m_batches->Reload();
    Invalidate();
}

void CVQWnd_QueryInfo::ShowPage(int page)
{
    ShowTab(page);
}

void CVQWnd_QueryInfo::Refresh()
{
    for (CTradeAccount* account : CGroupAccountsDesk::Instance().Accounts())
        account->QueryAll();
    m_funds.Reload();
    m_positions.Reload();
    m_batches->Reload();
}

void CVQWnd_QueryInfo::RefreshGroupChoosers()
{
    m_funds.ReloadChoices();
}

bool CVQWnd_QueryInfo::HandleKey(UINT key)
{
    switch (key) {
    case VK_F5: ShowTab(TAB_FUNDS); return true;
    case VK_F9: ShowTab(TAB_BATCHES); return true;
    case VK_F11: Refresh(); return true;
    default: return false;
    }
}

}  // namespace tt::trading::groupaccounts
