/*
 * Shows the legs of a strategy about to be opened, checks them and hands them to the position
 * manager. The list collects its rows once, from the current strategy or from the automatic
 * opening, and Recompute derives their quantities, accounts, prices and margin again from the
 * scale and the settings. Confirm takes one copy of those rows through checks for completeness,
 * prices, scale, refused legs and funds, and any of them can end the attempt. The accounts are
 * kept as they were when the panel opened and are read again by number before the orders go out,
 * so a switch in the account bar does not move the opening to another account.
 */
#include "trading/arbitrage/optionarbitrage/desk/OpenConfirm.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/Estimates.h"
#include "trading/arbitrage/optionarbitrage/desk/OrderSettings.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RecordSecurity.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::optionarbitrage {
namespace {

constexpr CSize kPanelSize{860, 380};
constexpr UINT kEstimateTimer = 1001;

/// The query managers of the stock-side and the option account that an opening's legs go from; null where none is.
std::pair<std::shared_ptr<IDataMgr>, std::shared_ptr<IDataMgr>> OpeningQueries(const DeskServices& desk)
{
    // The stock side follows the account type that the desk's stock leg is set to; the option side
    // has one fixed type.
    const CUserInfoMgr& accounts = desk.accounts;
    return {accounts.GetCurDataMgrByUserType(desk.stockLeg.Type()), accounts.GetCurDataMgrByUserType(ACCT_TYPE_OPTION)};
}

/// The codes of the legs that would go out without a price, because their quotes have not come yet.
std::vector<std::string> UnpricedLegs(std::span<const OPENPOSPARAM> rows)
{
    std::vector<std::string> codes;
    // A leg with quantity 0 sends nothing and needs no price. The price mode is not looked at, so
    // a leg at the market's price is listed too when its price is 0.
    for (const OPENPOSPARAM& row : rows)
        if (row.orderQty > 0 && row.orderPrice <= 0)
            codes.push_back(row.code.str());
    return codes;
}

/// What the legs of an opening take of each account's funds: the ETF bought, the options bought and the margin of
/// those sold.
struct FundsNeeded {
    double stock = 0, option = 0;
};

FundsNeeded FundsOf(std::span<const OPENPOSPARAM> rows)
{
    FundsNeeded needed;
    for (const OPENPOSPARAM& row : rows) {
        // For example, 10 option contracts at 0.05 with a multiplier of 10000 cost 10 * 0.05 *
        // 10000 = 5000.
        const double amount = row.orderQty * PriceFromInt(row.orderPrice) * row.multiplier;
        // A sold option counts with its margin, and the premium it brings in is not set against
        // the need. A sold stock leg adds nothing to either sum.
        if (row.securityType == ACCT_TYPE_OPTION)
            needed.option += row.side == SIDE_BUY ? amount : row.margin;
        else if (row.side == SIDE_BUY)
            needed.stock += amount;
    }
    return needed;
}

/// The accounts that may not pay for the opening, in the words of the futures-spot desk; empty when both can. Nothing
/// while the funds of an account that pays for a part have not come (as on an account just logged in again): they are
/// asked for.
std::optional<std::string> FundsWarning(CUserInfoMgr& accounts, const LegAccounts& legs, const FundsNeeded& needed)
{
    std::string warning;
    // Gives false in one case: the account has to pay and its funds are not known yet. An account
    // with nothing to pay, or without a query manager, passes unchecked, and a shortfall passes
    // too but adds its line to the warning.
    const auto check = [&](const ACCTINFO* account, double amount, std::string_view format) {
        const auto queries =
            amount > 0 && account ? accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr;
        if (!queries)
            return true;
        const auto available = AvailableCash(queries.get());
        // The text shows units of ten thousand, so 25000 available reads as 2.50.
        if (available && amount > *available)
            warning += Format(format, *available / 10000);
        return available.has_value();
    };
    // The second check is skipped when the first gives false, so while the stock side's funds are
    // unknown the option side is looked at no earlier than the next attempt.
    if (!check(legs.stock, needed.stock, "证券账户可用资金不足！ %.2f万元\n") ||
        !check(legs.option, needed.option, "期权账户资金可能不足！ %.2f万元\n"))
        return std::nullopt;
    return warning;
}

std::string IncompleteText(std::span<const std::string> codes)
{
    return Format("以下合约缺少行情、账号或委托方式，组合无法开仓：\n%s", Join(codes, " "));
}

std::string TitleOf(int kind, std::string_view name)
{
    switch (kind) {
    case STRATEGY_OWN: return Format("自建策略：%s", name);
    case STRATEGY_PARITY: return Format("平价套利：%s", name);
    case STRATEGY_VERTICAL: return Format("垂直套利：%s", name);
    case STRATEGY_BOX: return Format("箱型套利：%s", name);
    default: return std::string(name);
    }
}

bool IsCash(const OPENPOSPARAM& row)
{
    // Compared by prefix, so a longer code that begins with the cash code counts as cash too.
    return row.code.view().starts_with(kCashCode);
}

}  // namespace

// The pointers in the result may point at the two arguments themselves, so both must outlive it; a
// temporary passed here would leave them dangling.
LegAccounts RenewedAccounts(const DeskServices& desk, const ACCTINFO& stock, const ACCTINFO& option)
{
    // One that the desk no longer lists, having heard its logout, is checked as it was kept, so that the check names
    // it.
    const auto renewed = [&desk](const ACCTINFO& kept) -> const ACCTINFO* {
        // An account without a number becomes null, which AccountRefusalOf reports as not logged
        // in.
        if (kept.szAcctNo.empty())
            return nullptr;
        const ACCTINFO* now = desk.accounts.Renewed(kept.nAcctType, kept.szAcctNo.view());
        return now ? now : &kept;
    };
    const LegAccounts accounts{renewed(stock), renewed(option)};
    desk.positions.RefreshTLAccounts();
    return accounts;
}

// Repeats the account part of the check on rows that already passed it in full, for use after a
// question stood open long enough for an account to log out.
bool LegAccountsAgreed(const CWnd* owner, const DeskServices& desk, std::span<const OPENPOSPARAM> rows,
                       const ACCTINFO& stock, const ACCTINFO& option)
{
    return MaySendWithoutRefused(owner, AccountRefusedLegs(rows, RenewedAccounts(desk, stock, option)), false);
}

namespace {

/// Why a leg's account cannot trade it now, or nothing.
std::optional<std::string> AccountRefusalOf(const OPENPOSPARAM& row, const LegAccounts& accounts)
{
    if (const ACCTINFO* account = accounts.Of(row))
        return AccountRefusal(*account, row.code.view(), row.market.view());
    return std::string(row.securityType == ACCT_TYPE_OPTION ? "期权账号未登录" : "证券账号未登录");
}

/// Why the exchange would refuse a leg as it is priced; a leg at the market's price has nothing to check.
std::optional<std::string> ExchangeRefusalOf(const OPENPOSPARAM& row)
{
    if (row.priceMode == PRICE_MODE_MARKET)
        return std::nullopt;
    // Set for a sale on the stock side only. A sold option goes into the check with both sale
    // flags false, and a lending sale needs the credit account type as well.
    const bool stockSale = row.securityType != ACCT_TYPE_OPTION && row.side == SIDE_SELL;
    return ListedLegRefusal({.code = row.code.view(),
                             .market = row.market.view(),
                             .price = PriceFromInt(row.orderPrice),
                             .quantity = row.orderQty,
                             .sells = stockSale,
                             .lendingSale = stockSale && row.tradeAccountType == ACCT_TYPE_CREDIT});
}

std::vector<RefusedOrder> RefusedBy(std::span<const OPENPOSPARAM> rows, const LegAccounts& accounts, bool exchangeToo)
{
    std::vector<RefusedOrder> refused;
    for (const OPENPOSPARAM& row : rows) {
        // Rows that send no order cannot be refused: those with quantity 0 and the cash leg.
        if (row.orderQty <= 0 || IsCash(row))
            continue;
        auto refusal = AccountRefusalOf(row, accounts);
        // The exchange's rules are asked only when the account accepts the leg, so a leg appears
        // at most once, with the account's reason first.
        if (!refusal && exchangeToo)
            refusal = ExchangeRefusalOf(row);
        if (refusal)
            refused.push_back({Format("%s %s", row.code.view(), row.name.view()), std::move(*refusal)});
    }
    return refused;
}

}  // namespace

std::vector<RefusedOrder> AccountRefusedLegs(std::span<const OPENPOSPARAM> rows, const LegAccounts& accounts)
{
    return RefusedBy(rows, accounts, false);
}

std::vector<RefusedOrder> RefusedLegs(std::span<const OPENPOSPARAM> rows, const LegAccounts& accounts)
{
    return RefusedBy(rows, accounts, true);
}

CVQList_OpenPosPanel::CVQList_OpenPosPanel(const DeskServices& desk, bool automatic)
    : CVQList_LegOrders(desk), m_automatic(automatic)
{
    m_withMargin = true;
    m_checkable = false;
    m_timerPeriod = 2000;
}

OPENPOSPARAM CVQList_OpenPosPanel::RowOf(const OPSTRATEGYLEG& leg)
{
    OPENPOSPARAM row;
    CopySecurity(row, leg);
    row.optionKind = leg.callPut;
    // The quantity for one set. It stays as it is, and Recompute multiplies it by the scale each
    // time.
    row.targetQty = leg.quantity;
    // A starting value that the first Recompute overwrites for every leg except cash.
    row.orderQty = leg.quantityCopy;
    row.strategySide = row.side = leg.side;
    row.securityType = leg.accountType;
    row.legKind = leg.accountType == ACCT_TYPE_OPTION ? LEG_KIND_OPTION : LEG_KIND_STOCK;
    return row;
}

void CVQList_OpenPosPanel::TakeHoldings(OPENPOSPARAM& row, std::span<const tagAns_Fun1023_1> stocks,
                                        std::span<const tagAns_Fun1335_1> options)
{
    if (row.securityType == ACCT_TYPE_OPTION) {
        // An option can be held in several records, so the quantities are summed per direction
        // from zero. Buy records of 3 and 2 and a sell record of 4 give positionQty 5 and shortQty
        // 4.
        row.positionQty = row.shortQty = 0;
        for (const tagAns_Fun1335_1& option : options) {
            if (option.szCode.view() != row.code.view())
                continue;
            if (option.cDirection == SIDE_BUY)
                row.positionQty += option.nHoldQty;
            else if (option.cDirection == SIDE_SELL)
                row.shortQty += option.nHoldQty;
        }
        return;
    }
    const auto stock = std::ranges::find_if(
        stocks, [&](const tagAns_Fun1023_1& position) { return position.szCode.view() == row.code.view(); });
    // The first record with the code counts, and a stock that is not held gives 0. The short
    // quantity is left alone on this side.
    row.positionQty = stock != stocks.end() ? stock->nHoldQty : 0;
}

int CVQList_OpenPosPanel::OnCreate()
{
    if (CVQList_LegOrders::OnCreate() < 0)
        return -1;
    BuildRows();
    return 0;
}

void CVQList_OpenPosPanel::BuildRows()
{
    const auto [stockQueries, optionQueries] = OpeningQueries(m_desk);
    // Without both accounts the rows stay empty, Recompute returns at once, and the panel's
    // Refusal gives the reason.
    m_hasAccounts = stockQueries && optionQueries;
    if (!m_hasAccounts)
        return;
    if (m_automatic) {
        // The prepared legs are copied, so the panel works on rows of its own from here on.
        const auto prepared = m_desk.autoOpen.GetOpenLegs();
        m_all.assign(prepared.begin(), prepared.end());
    } else {
        // These legs are appended, not assigned, so BuildRows must run once per list; a second run
        // would double them.
        for (const OPSTRATEGYLEG& leg : m_desk.strategies.GetCurRows())
            m_all.push_back(RowOf(leg));
    }
    // The holdings as they are now: they do not change while the user looks.
    const auto stocks = stockQueries->Rows<tagAns_Fun1023_1>();
    const auto options = optionQueries->Rows<tagAns_Fun1335_1>();
    for (OPENPOSPARAM& row : m_all)
        TakeHoldings(row, stocks, options);
}

// Has to come after the list's window was created, because OnCreate collects the rows; before that
// Recompute finds none and returns.
void CVQList_OpenPosPanel::KeepAccounts(const ACCTINFO& stock, const ACCTINFO& option)
{
    m_stockAccount = stock;
    m_optionAccount = option;
    Recompute();
}

void CVQList_OpenPosPanel::SetScale(double scale)
{
    // exchange gives back the former scale, so setting the same one again costs no recomputation.
    if (std::exchange(m_scale, scale) != scale)
        Recompute();
}

void CVQList_OpenPosPanel::Recompute()
{
    if (m_all.empty())
        return;
    const TLTRADESET& settings = m_desk.tradeSets.GetTradeSet();
    SideTotals totals;
    double margin = 0;
    // m_all keeps every leg from one pass to the next, while this holds copies of those that are
    // complete in this pass.
    std::vector<OPENPOSPARAM> shown;
    m_incomplete.clear();
    for (OPENPOSPARAM& row : m_all) {
        if (IsCash(row))
            continue;
        // The cast drops the fraction: 3 per set at a scale of 1.5 is 4.5 and gives 4.
        row.orderQty = static_cast<std::int32_t>(row.targetQty * m_scale);
        if (!OrdersAtLimit(row.limitState, m_includeUp, m_includeDown))
            row.orderQty = 0;
        else if (row.securityType == ACCT_TYPE_STOCK)
            row.orderQty = RoundUpToLot(row.orderQty);
        row.limitState = m_desk.quotes.LimitState(row.code.view(), row.market.view());
        const bool option = row.securityType == ACCT_TYPE_OPTION;
        const LEGKINDSET& leg = option ? settings.open.option : settings.open.stock;
        // The account that the question was opened on, whichever the bar shows by now.
        const ACCTINFO& account = option ? m_optionAccount : m_stockAccount;
        const int kind = option ? ACCT_TYPE_OPTION : m_desk.stockLeg.Type();
        const auto quote = option ? QuoteOf(m_desk.quotes, row.code.view(), row.market.view()) : std::nullopt;
        // A stock needs no quote to count as known, an option needs one that carries its contract.
        // A row of any other type stays unknown and ends up among the incomplete ones.
        const bool known = row.securityType == ACCT_TYPE_STOCK || (option && quote && quote->contract);
        // ApplyLegSettings comes last because it changes the row; it runs only for a known leg
        // with an account.
        if (!known || account.nAcctType < 0 ||
            !ApplyLegSettings(row, leg, kind, option ? PRICE_TABLE_WITH_MARKET : PRICE_TABLE_PLAIN)) {
            // One code in this list is enough for Confirm to refuse the whole opening, so a leg
            // missing from the shown rows cannot be overlooked when the orders go out.
            m_incomplete.push_back(row.code.str());
            continue;
        }
        // The quote can be read here without a test, since an option without a contract was
        // skipped above.
        row.multiplier = option ? quote->contract->contractUnit : 1;
        row.fundAccount = account.szAcctNo.view();
        row.margin = option && row.side == SIDE_SELL
                         ? ShortOptionMargin(m_desk.quotes, row.code.view(), row.market.view(),
                                             static_cast<int>(m_scale), m_desk.settings.GetFeeRateSetData())
                         : 0;
        margin += row.margin;
        PriceRow(m_desk.quotes, row, row.targetQty);
        totals.Add(row, row.multiplier);
        shown.push_back(row);
    }
    // Shown in units of ten thousand: a margin of 35000 reads as 3.50.
    ShowRows(std::move(shown), totals, Format("保证金：%0.2f万", margin / 10000));
}

namespace {

class CVQWnd_OpenPosPanel : public CVQWnd_OrderPanel {
public:
    CVQWnd_OpenPosPanel(const DeskServices& desk, bool automatic, double sets)
        : CVQWnd_OrderPanel(desk, "确认开仓", "提示：在点击确认开仓后，以上委托单将直接发送出去！"),
          m_automatic(automatic), m_list(desk, automatic)
    {
        m_scale = sets;
    }

private:
    CVQList_LegOrders& List() override { return m_list; }

    void CreateCtrl() override
    {
        // Creates the scale edit that the next line uses, so it has to run first.
        CVQWnd_OrderPanel::CreateCtrl();
        m_scaleEdit->OnChange([this] { OnScaleChanged(); });
        // Creating the list collects its rows, which InitCtrlData relies on when it hands over the
        // accounts and the scale.
        m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
        // The funds, asked afresh for the check before the orders.
        CUserInfoMgr& accounts = m_desk.accounts;
        // The answers arrive later. Until they do, Confirm stops with a notice instead of guessing
        // whether the funds suffice.
        if (const auto queries = accounts.GetCurDataMgrByUserType(m_desk.stockLeg.Type()))
            queries->SendRequest(tagAns_Fun1023_0::kQuery.function, tagAns_Fun1023_0::kQuery.sub);
        if (const auto queries = accounts.GetCurDataMgrByUserType(ACCT_TYPE_OPTION))
            queries->SendRequest(tagAns_Fun1335_0::kQuery.function, tagAns_Fun1335_0::kQuery.sub);
    }

    void InitCtrlData() override
    {
        m_group.UpdateData(true);
        // An automatic opening brings its kind, name and accounts in the prepared head. The
        // current strategy and the accounts in the bar play no part in it.
        if (m_automatic) {
            const OPSTRATEGYTLHEAD& head = m_desk.autoOpen.GetOpenHead();
            m_kind = head.kind;
            m_stockType = head.stockAccount.nAcctType;
            m_name = head.name.str();
            m_list.KeepAccounts(head.stockAccount, head.optionAccount);
        } else {
            // Writes the current accounts into the trade settings, so it must run before the
            // opening settings are read below.
            UseCurrentAccounts();
            const LEGTRADESET& opening = m_desk.tradeSets.GetTradeSet().open;
            m_list.KeepAccounts(opening.stock.account, opening.option.account);
            const OPSTRATEGYHEAD& strategy = m_desk.strategies.GetCurStrategy();
            m_kind = strategy.kind;
            m_stockType = m_desk.stockLeg.Type();
            m_name = strategy.name.str();
        }
        if (!m_name.empty())
            m_title->SetText(TitleOf(m_kind, m_name));
        // Remembered as already shown, so OnScaleChanged reacts only to a number that differs from
        // it.
        m_shownScale = m_scale;
        m_list.SetScale(m_scale);
        m_group.UpdateData(false);
        // Started last, because the estimate needs the kind, the name and the stock account type
        // set above.
        SetTimer(kEstimateTimer, 1000);
    }

    /// Every order of this opening goes through the accounts that are current now.
    void UseCurrentAccounts()
    {
        CUserInfoMgr& accounts = m_desk.accounts;
        OptionTradeSets& settings = m_desk.tradeSets;
        const ACCTINFO* stock = accounts.GetCurAcctInfoByType(m_desk.stockLeg.Type());
        const ACCTINFO* option = accounts.GetCurAcctInfoByType(ACCT_TYPE_OPTION);
        if (stock)
            settings.SetLegKindText(*stock, HALF_OPEN);
        // Copied after SetLegKindText, so that saving the copy does not put back anything which
        // that call changed.
        TLTRADESET set = settings.GetTradeSet();
        if (stock)
            set.open.stock.account = *stock;
        if (option)
            set.open.option.account = *option;
        // A side without a current account keeps the account it had in the settings; with neither
        // side there is nothing to save.
        if (stock || option)
            settings.SaveTradeSet(set, HALF_OPEN);
    }

    void OnScaleChanged()
    {
        m_group.UpdateData(true);
        // The scale does not go below one set: an entry of 0 or 0.5 is turned into 1 and written
        // back to the edit, while 2.5 stays.
        if (m_scale <= 1) {
            m_scale = 1;
            m_group.UpdateData(false);
            Invalidate();
        }
        // An edit that leaves the number the same, such as 2 becoming 2.0, does not recompute the
        // rows.
        if (std::exchange(m_shownScale, m_scale) != m_scale)
            m_list.SetScale(m_scale);
    }

    void OnTimer(UINT id) override
    {
        // The flag drops a tick that arrives while the estimate of an earlier one is still being
        // made. The base gets every tick either way.
        if (id == kEstimateTimer && !std::exchange(m_busy, true)) {
            ShowHead();
            RelayoutCtrls();
            m_busy = false;
        }
        CVQWnd_OrderPanel::OnTimer(id);
    }

    /// The estimate of the rows that the list shows.
    void ShowHead() override
    {
        // Built from the list's rows and not from the strategy, so the estimate follows the prices
        // and quantities of the last recomputation.
        std::vector<EstimatedLeg> legs;
        for (const OPENPOSPARAM& row : m_list.Rows<OPENPOSPARAM>())
            legs.push_back(EstimatedLegOf(row));
        m_figure->SetText(EstimateText(
            EstimateStrategy(m_desk.quotes, m_kind, m_name, legs, m_stockType, m_desk.settings.GetFeeRateSetData()),
            m_scale));
    }

    void EditSettings() override { RunOpeningTradeSet(this, m_desk); }

    /// Why nothing can be opened; empty when the rows are complete.
    std::string Refusal() const
    {
        // Tested first because without accounts the list has no rows and names no incomplete leg,
        // so the second test alone would find nothing wrong.
        if (!m_list.HasAccounts())
            return std::string(kNoOpeningAccounts);
        if (!m_list.Incomplete().empty())
            return IncompleteText(m_list.Incomplete());
        return {};
    }

    void Confirm() override
    {
        m_group.UpdateData(true);
        if (const std::string refusal = Refusal(); !refusal.empty()) {
            VQMessageBox(this, refusal, "开仓失败", MB_OK | MB_ICONERROR);
            return;
        }
        // A copy: all checks below and OpenTL see the same rows, even if the list recomputes while
        // one of the message boxes is open.
        const std::vector<OPENPOSPARAM> rows = m_list.RowsToSend();
        if (rows.empty())
            return;
        // The other legs would open alone, the position by half.
        if (const std::vector<std::string> unpriced = UnpricedLegs(rows); !unpriced.empty()) {
            VQMessageBox(this, IncompleteText(unpriced), "开仓失败", MB_OK | MB_ICONERROR);
            return;
        }
        if (!m_automatic && m_scale <= 0) {
            VQMessageBox(this, "开仓规模不能够小于等于0，请输入开仓金额！", "开仓失败", MB_OK | MB_ICONERROR);
            return;
        }
        // As with a leg without a price: the others would open alone. The accounts are those that the rows name, read
        // again by their numbers as they are logged in now: one may have logged out while the question was open, and
        // the bar show another by then.
        OPSTRATEGYTLHEAD head = m_automatic ? m_desk.autoOpen.GetOpenHead() : HeadOfStrategy(rows);
        // In both modes the head gets the accounts that the list used for its rows, in place of
        // whatever it carried before.
        head.stockAccount = m_list.StockAccount();
        head.optionAccount = m_list.OptionAccount();
        const LegAccounts accounts = RenewedAccounts(m_desk, head.stockAccount, head.optionAccount);
        if (!MaySendWithoutRefused(this, RefusedLegs(rows, accounts), false))
            return;
        // A leg that the broker refuses for want of funds would leave the others open alone.
        const auto warning = FundsWarning(m_desk.accounts, accounts, FundsOf(rows));
        if (!warning) {
            VQMessageBox(this, kFundsPending, "提示", MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The accounts are checked once more after the user agrees, because one may have logged
        // out while the question was open. That check is not reached when the user cancels.
        if (!warning->empty() &&
            (VQMessageBox(this, *warning + "是否确定继续下单？", "警告", MB_OKCANCEL | MB_ICONWARNING) != IDOK ||
             !LegAccountsAgreed(this, m_desk, rows, head.stockAccount, head.optionAccount)))
            return;
        // Read again, since the boxes above may have stood open for a while and the head is to
        // carry the accounts as they are now.
        const LegAccounts now = RenewedAccounts(m_desk, head.stockAccount, head.optionAccount);
        // For an account that the desk no longer lists, the pointer leads back to the head's own
        // copy and the assignment changes nothing. A null one is skipped.
        for (auto [held, renewed] : {std::pair{&head.stockAccount, now.stock}, {&head.optionAccount, now.option}})
            if (renewed)
                *held = *renewed;
        head.scale = m_scale;
        // Keeps the list's timer from changing the rows during the handover.
        m_list.SetSending(true);
        const bool opened = m_desk.positions.OpenTL(head, rows) != 0;
        // Released before the failure message, so that a panel left open after a refusal goes on
        // updating.
        m_list.SetSending(false);
        if (!opened) {
            VQMessageBox(this, Format("头寸[%s]没有开仓：持仓管理拒绝了它。", m_name), "开仓失败",
                         MB_OK | MB_ICONERROR);
            return;
        }
        EndHost(IDOK);
    }

    // Leaves the accounts and the scale unset; Confirm fills them in for both modes before the
    // head is handed over.
    OPSTRATEGYTLHEAD HeadOfStrategy(std::span<const OPENPOSPARAM> rows) const
    {
        const OPSTRATEGYHEAD& strategy = m_desk.strategies.GetCurStrategy();
        const LEGTRADESET& opening = m_desk.tradeSets.GetTradeSet().open;
        OPSTRATEGYTLHEAD head;
        // Counts all rows handed over, including one with quantity 0.
        head.legsOrdered = static_cast<std::int32_t>(rows.size());
        head.state = TL_STATE_OPENING;
        head.strategyCreateDate = strategy.changeDate;
        head.strategyCreateTime = strategy.changeTime;
        // The position takes its own copy of the opening settings, so later edits of the desk's
        // settings do not reach this head.
        head.openSet = opening;
        head.name = strategy.name.view();
        head.strategyId = strategy.idText.view();
        head.kind = strategy.kind;
        head.kindText = FormatStrategyKindText(strategy.kind);
        if (strategy.sourceFlag == 2)
            head.note = strategy.note.view();
        head.sourceFlag = strategy.sourceFlag;
        return head;
    }

    bool m_automatic;
    CVQList_OpenPosPanel m_list;
    // The scale that the list was last given, against which OnScaleChanged compares the edit.
    double m_shownScale = 0;
    int m_kind = 0, m_stockType = ACCT_TYPE_STOCK;
    std::string m_name;
    bool m_busy = false;
};

}  // namespace

bool HasOpeningAccounts(const DeskServices& desk)
{
    const auto [stock, option] = OpeningQueries(desk);
    return stock && option;
}

// Runs modally, so the panel can live on the stack. Confirm closes it with IDOK only after OpenTL
// accepted the position; a refused opening leaves it on the screen for another attempt.
bool RunOpenConfirm(CWnd* owner, const DeskServices& desk, bool automatic, double sets)
{
    // Said before the question, which would list none of the legs.
    if (!HasOpeningAccounts(desk)) {
        VQMessageBox(owner, kNoOpeningAccounts, "开仓失败", MB_OK | MB_ICONERROR);
        return false;
    }
    CVQWnd_OpenPosPanel panel(desk, automatic, sets);
    return RunPanelDialog(owner, "开仓确认", panel, kPanelSize) == IDOK;
}

}  // namespace tt::trading::optionarbitrage
