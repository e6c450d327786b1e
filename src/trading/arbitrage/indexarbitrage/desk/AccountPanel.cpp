// The strip of the stock-side and futures accounts over the new-order pane.

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/arbitrage/indexarbitrage/desk/Pictures.h"

namespace tt::trading::indexarbitrage {
namespace {

constexpr UINT kLinkTimer = 10000, kFuturesTimer = 10001;
constexpr COLORREF kStripFrame = RGB(128, 128, 164), kStripGround = RGB(219, 238, 243);
enum Side : int { SIDE_STOCK, SIDE_FUTURES };

// How far the second row lies under the first.
constexpr int kRowStep = 24;
// Where each side's funds begin, after its chooser.
constexpr int kFundsLeft = 142;
// Between two texts of the strip, so that they read apart.
constexpr int kTextGap = 8;

constexpr std::string_view kNoStockFunds = "可用:--.--万 总资产:--.--万", kNoTotal = "#期现合计:--.--万";

}  // namespace

CVQWnd_AcctInfo::CVQWnd_AcctInfo(const DeskServices& desk) : m_desk(desk) {}

CVQWnd_AcctInfo::~CVQWnd_AcctInfo()
{
    if (GetSafeHwnd())
        KillTimer(kFuturesTimer);
}

void CVQWnd_AcctInfo::CreateCtrl()
{
    m_stockLabel = &m_group.AddLabel("证券");
    m_stockChooser = &m_group.AddCombo({}, &m_stockIndex).OnChange([this] {
        ChooseStockAccount();
        Chosen();
    });
    m_stockFunds = &m_group.AddLabel("");
    m_futLabel = &m_group.AddLabel("期货").SetTextColor(RGB(0, 128, 0));
    m_futChooser = &m_group.AddCombo({}, &m_futIndex).OnChange([this] {
        ChooseFuturesAccount();
        Chosen();
    });
    m_futFunds = &m_group.AddLabel("");
    m_total = &m_group.AddLabel("#期现合计:");
    SetTimer(kLinkTimer, 2000);
    CUserInfoMgr& accounts = m_desk.accounts;
    accounts.RegObserver(GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_FUT_FUNDS_AND_POSITIONS, SUB_FUNDS, GetSafeHwnd());
    SetTimer(kFuturesTimer, 3000);
    // Accounts that were there before the strip: the notices of their coming have gone by.
    FillChoosers(LEG_STOCK);
    FillChoosers(LEG_FUTURES);
}

int CVQWnd_AcctInfo::HeightFor(int width) const
{
    return LayOneRow(width).totalFits ? kOneRowHeight : kOneRowHeight + kRowStep;
}

void CVQWnd_AcctInfo::ResetCtrlPos(const CRect&)
{
    if (!m_total)
        return;
    const CRect client = GetClientRect();
    const int width = client.Width();
    // Both choosers show an account number and are as wide.
    m_stockLabel->Place({22, 6, 52, 24});
    m_stockChooser->Place({55, 4, 135, 25});
    m_stockFunds->Place({kFundsLeft, 6, kFundsLeft + m_stockFunds->TextWidth() + 6, 24});
    if (const OneRow row = LayOneRow(width); row.totalFits || client.Height() < kOneRowHeight + kRowStep)
        PlaceInOneRow(width, row);
    else
        PlaceInTwoRows(width);
}

CVQWnd_AcctInfo::OneRow CVQWnd_AcctInfo::LayOneRow(int width) const
{
    // The futures side stands against the right edge and the stock funds after the chooser, each with the room that
    // its text needs; the total takes what is left between them, and is laid there only where that is enough.
    const int middle = width / 2;
    OneRow row;
    row.futuresFunds = std::min(middle + 225, width - 5 - m_futFunds->TextWidth());
    const int stockText = kFundsLeft + m_stockFunds->TextWidth(), stockRight = stockText + 6;
    const int totalRight = std::min(middle + 70, row.futuresFunds - 131);
    const int totalLeft = std::min(stockRight + kTextGap, totalRight - m_total->TextWidth() - 6);
    row.total = {totalLeft, 6, totalRight, 24};
    row.totalFits = totalLeft >= stockText + kTextGap;
    return row;
}

void CVQWnd_AcctInfo::PlaceInOneRow(int width, const OneRow& row)
{
    const int fundsLeft = row.futuresFunds;
    m_futFunds->Place({fundsLeft, 6, width - 5, 24});
    m_futChooser->Place({fundsLeft - 88, 4, fundsLeft - 8, 25});
    // The label "期货" stands close to its chooser, so that its link dot, left of it, is clear of the total.
    m_futLabel->Place({fundsLeft - 117, 6, fundsLeft - 91, 24});
    m_total->Place(row.total);
    m_total->Show(row.totalFits);
}

void CVQWnd_AcctInfo::PlaceInTwoRows(int width)
{
    // The futures side under the stock side, in the same columns; the total at the right end of the first row.
    m_futLabel->Place({22, 6 + kRowStep, 52, 24 + kRowStep});
    m_futChooser->Place({55, 4 + kRowStep, 135, 25 + kRowStep});
    m_futFunds->Place({kFundsLeft, 6 + kRowStep, width - 5, 24 + kRowStep});
    const int stockText = kFundsLeft + m_stockFunds->TextWidth();
    const int totalLeft = width - 5 - m_total->TextWidth();
    m_total->Place({totalLeft, 6, width - 5, 24});
    m_total->Show(totalLeft >= stockText + kTextGap);
}

void CVQWnd_AcctInfo::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, kStripFrame);
    dc.FillSolidRect({client.left + 1, client.top + 1, client.right - 1, client.bottom - 1}, kStripGround);
    // A dot left of each side's label: green while its link is up.
    const auto dot = [&](const VQCtrlGroup_Item* label, int status) {
        const CRect rect = label->GetRect();
        dc.DrawBitmap(CPoint{rect.left - 18, rect.top + 1}, LinkDot(status == LINK_STATUS_LOGGED_IN));
    };
    dot(m_stockLabel, m_linkStatus[SIDE_STOCK]);
    dot(m_futLabel, m_linkStatus[SIDE_FUTURES]);
    m_group.OnDraw(dc);
}

void CVQWnd_AcctInfo::ChooseStockAccount()
{
    const bool stock = m_stockIndex < m_stockCount;
    const int type = stock ? LEG_STOCK : LEG_CREDIT;
    m_stockLabel->SetText(stock ? "证券" : "信用").SetTextColor(stock ? 0 : RGB(255, 0, 0));
    m_desk.accounts.SetStockAccountType(type);
    m_desk.accounts.SetCurAcctInfo(type, stock ? m_stockIndex : m_stockIndex - m_stockCount);
    if (const auto queries = m_desk.accounts.GetCurDataMgrByUserType(type))
        queries->SendRequest(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
}

void CVQWnd_AcctInfo::ChooseFuturesAccount()
{
    m_desk.accounts.SetCurAcctInfo(LEG_FUTURES, m_futIndex);
    if (const auto queries = m_desk.accounts.GetCurDataMgrByUserType(LEG_FUTURES))
        queries->SendRequest(FUN_FUT_FUNDS_AND_POSITIONS, SUB_FUNDS);
}

void CVQWnd_AcctInfo::Chosen()
{
    m_confirmedStock = m_stockIndex;
    m_confirmedFut = m_futIndex;
    m_heldStock.Hold(m_desk.accounts.GetCSCombinAcctInfo(), m_stockIndex);
    m_heldFut.Hold(m_desk.accounts.GetAcctInfoByType(LEG_FUTURES), m_futIndex);
    m_desk.positions.OnAccountChanged();
}

void CVQWnd_AcctInfo::ShowStockFunds()
{
    const int type = m_stockIndex < m_stockCount ? LEG_STOCK : LEG_CREDIT;
    const auto queries = m_desk.accounts.GetCurDataMgrByUserType(type);
    const auto funds = queries ? queries->FirstRow<tagAns_Fun1023_0>() : std::nullopt;
    if (!funds) {
        m_stockFunds->SetText(kNoStockFunds);
        m_total->SetText(kNoTotal);
    } else {
        m_stockFunds->SetText(
            Format("可用:%0.2f万 总资产:%0.2f万", funds->dAvailable / 10000, funds->dTotalAssets / 10000));
        m_total->SetText(Format("#期现合计:%0.2f万", (m_futEquity + funds->dTotalAssets) / 10000));
    }
    FundsChanged();
}

void CVQWnd_AcctInfo::ShowFuturesFunds()
{
    const auto queries = m_desk.accounts.GetCurDataMgrByUserType(LEG_FUTURES);
    const auto funds = queries ? queries->FirstRow<tagAns_Fun1115_0>() : std::nullopt;
    if (!funds) {
        m_futFunds->SetText(queries ? "权益:--.--万 可用:--.--万 风险:--%" : "权益:--.--万  可用:--.--万 风险:--%");
    } else {
        m_futEquity = funds->dEquity2;
        const double divisor = funds->dEquity > 0 ? funds->dEquity : funds->dEquity2;
        const double risk = divisor > 0 ? funds->dMargin / divisor : 0;
        m_futFunds->SetText(Format("权益:%0.2f万 可用:%0.2f万 风险:%0.2f%%", funds->dEquity2 / 10000,
                                   funds->dAvailable / 10000, risk * 100));
    }
    FundsChanged();
}

void CVQWnd_AcctInfo::FundsChanged()
{
    // Longer funds may not leave the total room on one row: the pane that holds the strip lays it out again, and
    // may keep it to one row where it lacks the height.
    const CRect client = GetClientRect();
    if (onHeightChanged && HeightFor(client.Width()) != client.Height())
        onHeightChanged();
    ResetCtrlPos(GetClientRect());
}

void CVQWnd_AcctInfo::FillChoosers(int accountType)
{
    CUserInfoMgr& accounts = m_desk.accounts;
    if (accountType == LEG_STOCK || accountType == LEG_CREDIT) {
        m_stockCount = static_cast<int>(accounts.GetAcctInfoByType(LEG_STOCK).size());
        if (m_stockCount > 0) {
            accounts.SetAcctInfo(LEG_STOCK, m_stockChooser);
            accounts.SetAcctInfo(LEG_CREDIT, m_stockChooser, true);
        } else {
            accounts.SetAcctInfo(LEG_CREDIT, m_stockChooser);
        }
        // The stock accounts come first, so the combined list is the chooser's.
        m_stockIndex = m_heldStock.Restore(accounts.GetCSCombinAcctInfo(), m_confirmedStock);
        ChooseStockAccount();
        m_desk.positions.OnAccountChanged();
    } else if (accountType == LEG_FUTURES) {
        accounts.SetAcctInfo(LEG_FUTURES, m_futChooser);
        m_futIndex = m_heldFut.Restore(accounts.GetAcctInfoByType(LEG_FUTURES), m_confirmedFut);
        ChooseFuturesAccount();
        m_desk.positions.OnAccountChanged();
    }
    m_group.UpdateData(false);
}

void CVQWnd_AcctInfo::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowStockFunds();
    } else if (wParam == FUN_FUT_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowFuturesFunds();
    } else if (wParam == ACCTNOTIFY_WPARAM && lParam) {
        const ACCTNOTIFYINFO& notice = AccountNotice(lParam);
        if (notice.nCode == ACCTNOTIFY_CURRENT)
            return;
        FillChoosers(notice.nAcctType);
    } else {
        return;
    }
    Invalidate();
}

void CVQWnd_AcctInfo::OnTimer(UINT id)
{
    if (!IsWindowVisible())
        return;
    if (id == kLinkTimer) {
        const auto statusOf = [](const ACCTINFO* account, int& status) {
            if (account)
                status = CUserInfoMgr::GetAcctLinkStatus(account->nLinkId);
        };
        statusOf(m_desk.accounts.GetCurAcctInfoByType(m_desk.accounts.StockAccountType()), m_linkStatus[SIDE_STOCK]);
        statusOf(m_desk.accounts.GetCurAcctInfoByType(LEG_FUTURES), m_linkStatus[SIDE_FUTURES]);
        Invalidate();
    } else if (id == kFuturesTimer) {
        ChooseFuturesAccount();
    } else {
        CVQWnd_Base::OnTimer(id);
    }
}

}  // namespace tt::trading::indexarbitrage
