/*
 * Keeps the list of rejected credit orders that may be placed again, and places them. Refresh
 * drives it: it follows the accounts logged in, joins their order rows with the stored order
 * reports, and leaves out what the user has declined or already sent again. Refusal, IsListed and
 * SendOrder then work on one listed order, in that sequence around the user's confirmation.
 * Reports and declined contract numbers are kept in files that hold for one day, while the orders
 * sent again are remembered in memory.
 */
#include "trading/core/rejectdesk/RejectedOrders.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::rejectdesk {
namespace {

// One file for all accounts, in the same directory as the report files, which are named by account
// number.
constexpr std::string_view kNotWantedFile = "NotBuyData";

/// A file of records that holds for one day.
template <class Record>
class DayFile : CVQDataChannelCtrl {
public:
    explicit DayFile(std::string_view name)
        : CVQDataChannelCtrl(
              Format("%s\\RejectDesk\\%s", GetVQKrvSystemInformation(SYSINFO_USER_DIR), CleanFileName(name)))
    {
        RegisterSaveDataAddress(1, m_records);
        RegisterSaveData(3, m_date);
    }

    std::vector<Record> Read()
    {
        // The read has to come first, as it fills in m_date. Records saved on another day count as
        // none, so nobody has to delete old files.
        return ReadRegistSaveData() && m_date == Clock::Today() ? m_records : std::vector<Record>();
    }

    /// Behind the caller: the window thread refreshes the lists, and a synced replace can wait long for a busy disk.
    void Write(const std::vector<Record>& records)
    {
        m_records = records;
        m_date = Clock::Today();
        SaveRegistSaveDataBehind(*this);
    }

private:
    std::vector<Record> m_records;
    int m_date = 0;
};

/// Within one second the later contract number is the later order.
auto Sequence(const tagAns_Fun1024& order)
{
    // Length goes before text so that numbers compare by size: \"999\" comes before \"1000\",
    // while text alone would put it after. The tuple holds a view into the order, which must
    // outlive it.
    return std::tuple(int{order.nOrderDate}, int{order.nOrderTime}, order.szContractNo.size(),
                      order.szContractNo.view());
}

}  // namespace

// Orders with the same mark, code and side form one group, and the latest decides for it. If
// contract 998 was rejected and 1002 of the same group and second is normal, nothing is listed;
// the other way round, 1002 is. The orders are taken by value because marks are written into them.
std::vector<tagAns_Fun1024> BuildRejectList(std::vector<tagAns_Fun1024> orders,
                                            std::span<const struExchangeOrderInfo> reports)
{
    // Not every broker repeats the batch mark in its rows, but the report of the order has it.
    std::map<std::pair<std::string_view, std::string_view>, std::string_view> marks;
    // The keys and marks are views into the reports, which therefore must live until the function
    // returns. Reports without a mark are skipped, so they cannot blank one that the row already
    // has.
    for (const struExchangeOrderInfo& report : reports) {
        if (!report.szOrderGroup.empty())
            marks[{report.szContractNo, report.szCode}] = report.szOrderGroup;
    }

    std::map<std::string, const tagAns_Fun1024*> latestOfGroup;
    for (tagAns_Fun1024& order : orders) {
        if (const auto mark = marks.find({order.szContractNo, order.szCode}); mark != marks.end())
            order.szOrderGroup = mark->second;
        // The pointers lead into `orders`, which must not grow or be reordered from here on. The
        // strict comparison keeps the first of two equal orders.
        const tagAns_Fun1024*& latest =
            latestOfGroup[Format("%s|%s%c", order.szOrderGroup, order.szCode, order.cBsType)];
        if (!latest || Sequence(order) > Sequence(*latest))
            latest = &order;
    }

    std::vector<tagAns_Fun1024> rejected;
    for (const auto& [group, latest] : latestOfGroup) {
        // Whatever is neither normal nor a cancellation counts as rejected. The copies come out in
        // the order of the group keys; Refresh sorts them by time.
        if (latest->cOrderCategory != CATEGORY_NORMAL && latest->cOrderCategory != CATEGORY_CANCEL)
            rejected.push_back(*latest);
    }
    return rejected;
}

// The result is not below 0, and 0 means that there is no price to order at: SendOrder then sends
// nothing.
int ReorderPrice(const REJECTINFO& order, int priceMode)
{
    // The broker lists a credit business as a side and a credit flag; a lending sale must not be priced below the
    // market, so the flag goes along.
    return std::max(
        CalcOrderPriceByMode(
            order.szCode, GetMarketCode(order.cMarket),
            {.side = order.cBsType, .mode = priceMode, .quantity = order.nOrderQty, .creditFlag = order.cBsSubType}),
        0);
}

std::string ReorderQuestion(const REJECTINFO& order, int price)
{
    std::string quantity = std::to_string(order.nOrderQty);
    // The user sees the same split that SendOrder will use. If 1500 were split into 1000 and 500,
    // the text would be 1500（分2笔委托：1000、500）; a single piece shows just the quantity.
    if (const std::vector<int> pieces = OrderPieces(+order.nOrderQty); pieces.size() > 1) {
        std::string each;
        for (const int piece : pieces)
            each += (each.empty() ? "" : "、") + std::to_string(piece);
        quantity += Format("（分%d笔委托：%s）", static_cast<int>(pieces.size()), each);
    }
    return Format("账号：%s\n%s：%s\n委托数量：%s\n委托价格：%.2f\n\n是否补单？", order.szFundAcct,
                  GetBusinessTypeText(order.cBsType, order.cBsSubType), CodeAndName(order.szCode, order.szName),
                  quantity, PriceFromInt(price));
}

void RejectedOrders::Start(CWnd& owner)
{
    m_accounts.Init(&owner, ACCT_TYPE_CREDIT);
}

void RejectedOrders::UpdateAccounts()
{
    const auto loggedIn = GetStartPageAccounts();
    const auto watched = m_accounts.GetAcctInfoByType(ACCT_TYPE_CREDIT);
    // Runs over a copy, because DelUserInfo changes the accounts being walked through.
    for (const ACCTINFO& account : std::vector(watched.begin(), watched.end())) {
        // Link and account number must both match: a link that now belongs to another account does
        // not keep the old one watched.
        if (std::ranges::none_of(loggedIn, [&](const ACCTINFO& other) {
                return other.nLinkId == account.nLinkId && other.szAcctNo == account.szAcctNo;
            }))
            m_accounts.DelUserInfo({account.nLinkId, ACCT_TYPE_CREDIT});
    }
    m_accounts.InitUserInfo();
}

std::vector<std::string> RejectedOrders::AccountNumbers() const
{
    std::vector<std::string> numbers;
    for (const ACCTINFO& account : m_accounts.GetAcctInfoByType(ACCT_TYPE_CREDIT))
        numbers.push_back(account.szAcctNo.str());
    return numbers;
}

// Joins the reports stored for the day with those received now, one for each contract number. The
// file is read the first time an account is asked for; after that m_reports holds the list until
// Refresh clears it on a new day.
std::vector<struExchangeOrderInfo> RejectedOrders::ReportsOf(const ACCTINFO& account, const IDataMgr& queries)
{
    DayFile<struExchangeOrderInfo> file(account.szAcctNo);
    const auto [entry, isNew] = m_reports.try_emplace(account.szAcctNo.str());
    auto& reports = entry->second;
    if (isNew)
        reports = file.Read();

    std::set<std::string> known;
    for (const struExchangeOrderInfo& report : reports)
        known.insert(report.szContractNo.str());
    const std::size_t stored = reports.size();
    for (const struExchangeOrderInfo& report : queries.Rows<struExchangeOrderInfo>()) {
        // A number already known is passed over, so the report that came first stays, and a
        // repeated one adds nothing.
        if (known.insert(report.szContractNo.str()).second)
            reports.push_back(report);
    }
    // Refresh runs on a timer, so the file is written only when a report has been added.
    if (reports.size() > stored)
        file.Write(reports);
    return reports;
}

bool RejectedOrders::Refresh()
{
    // On a new day the declined numbers are read afresh, and the reports and sent orders of the
    // day before are dropped. This has to precede the loop below, which uses all three.
    if (std::exchange(m_date, Clock::Today()) != Clock::Today()) {
        m_notWanted = DayFile<FixedText<36>>(kNotWantedFile).Read();
        m_reports.clear();
        m_reordered.clear();
    }
    UpdateAccounts();

    // The old list is kept for the comparison at the end, which decides whether anything is new.
    const std::vector<REJECTINFO> before = std::exchange(m_rejected, {});
    for (const ACCTINFO& account : m_accounts.GetAcctInfoByType(ACCT_TYPE_CREDIT)) {
        const auto queries = m_accounts.GetDataMgr(ACCT_TYPE_CREDIT, account.nLinkId);
        // What margin is left is not pushed: a re-order's check reads the latest answer.
        queries->SendRequest(FUN_CREDIT_ASSET_DEBT);
        for (const tagAns_Fun1024& order :
             BuildRejectList(queries->Rows<tagAns_Fun1024>(), ReportsOf(account, *queries))) {
            // Declined orders are known by contract number alone, those sent again by link and
            // number.
            if (std::ranges::count(m_notWanted, order.szContractNo) == 0 &&
                !m_reordered.contains({+account.nLinkId, order.szContractNo.str()}))
                m_rejected.push_back({order, account.nLinkId});
        }
    }
    std::ranges::sort(m_rejected, {}, Sequence);

    // True when a contract number was not in the previous list. Orders that merely left it do not
    // count, and on the first call any listed order does.
    const bool hasNew = std::ranges::any_of(m_rejected, [&](const REJECTINFO& order) {
        return std::ranges::count(before, order.szContractNo, &REJECTINFO::szContractNo) == 0;
    });
    if (hasNew)
        SubscribeQuotes();
    return hasNew;
}

void RejectedOrders::SubscribeQuotes()
{
    // Asks for the whole list, not just for the new orders, and m_served takes over the result.
    std::vector<SecurityKey> securities;
    for (const REJECTINFO& order : m_rejected)
        securities.push_back({GetQuoteMarketCode(order.cMarket), order.szCode});
    m_served = quotes::SubscribeQuotes(securities, m_subscriber, 0);
}

std::optional<std::string> RejectedOrders::Refusal(const REJECTINFO& order, int price) const
{
    const auto [side, creditKind] = SplitCreditDirection(order.cBsType, order.cBsSubType);
    const bool lendingSale = creditKind == CREDIT_LENDING_SELL;
    const bool onMargin = lendingSale || creditKind == CREDIT_FINANCING_BUY;
    // A lending sale has the side of a sale but is covered by margin, not by shares held, so it
    // goes to the funds branch below.
    const bool sells = side == SIDE_SELL && !lendingSale;
    const auto queries = m_accounts.GetDataMgr(ACCT_TYPE_CREDIT, order.link);
    std::optional<std::int64_t> available;
    std::optional<double> funds;
    if (sells) {
        // Starts from 0 so that a code without a position row counts as nothing to sell, and not
        // as unknown.
        available = 0;
        // The wide quantity is preferred when it is above 0; otherwise the narrow one is taken.
        for (const tagAns_Fun1023_1& position :
             queries ? queries->Rows<tagAns_Fun1023_1>() : std::vector<tagAns_Fun1023_1>())
            if (position.szCode == order.szCode.view())
                available = position.llAvailQty > 0 ? position.llAvailQty : position.nAvailQty;
    } else if (const auto margin = queries && onMargin ? queries->FirstRow<tagAns_Fun1056>() : std::nullopt) {
        funds = +margin->dAvailMargin;
    } else if (const auto cash = queries && !onMargin ? queries->FirstRow<tagAns_Fun1023_0>() : std::nullopt) {
        funds = +cash->dAvailable;
    }
    // The account of the order's link, as its order manager is bound to it: logged in now, with a holder of the market.
    const auto manager = m_accounts.GetTradeMgr(ACCT_TYPE_CREDIT, order.link);
    // `sells` is the plain side here, so it is true for a lending sale as well, which the next
    // field tells apart. Funds stay empty when the matching answer has no row: cash does not stand
    // in for margin.
    return ListedLegRefusal({.code = order.szCode.view(),
                             .market = GetQuoteMarketCode(order.cMarket),
                             .account = manager ? &manager->GetBindAcctInfo() : nullptr,
                             .price = PriceFromInt(price),
                             .quantity = order.nOrderQty,
                             .sells = side == SIDE_SELL,
                             .lendingSale = lendingSale,
                             .available = available,
                             .funds = funds,
                             .onMargin = onMargin,
                             .inPieces = true});
}

// The link is compared too, since a contract number by itself does not say whose order it is.
bool RejectedOrders::IsListed(const REJECTINFO& order) const
{
    return std::ranges::any_of(m_rejected, [&](const REJECTINFO& listed) {
        return listed.link == order.link && listed.szContractNo == order.szContractNo;
    });
}

Status RejectedOrders::SendOrder(const REJECTINFO& order, int price)
{
    const auto orders = m_accounts.GetTradeMgr(ACCT_TYPE_CREDIT, order.link);
    const auto [side, creditKind] = SplitCreditDirection(order.cBsType, order.cBsSubType);
    const std::string market = GetMarketCode(order.cMarket);
    int remaining = order.nOrderQty;
    // Without an order manager or a price above 0 there are no pieces; the loop is skipped and the
    // check after it reports failure.
    const std::vector<int> pieces = orders && price > 0 ? OrderPieces(order.nOrderQty) : std::vector<int>{};
    for (const int shares : pieces) {
        // A credit kind of zero means an ordinary order. Both forms carry the group mark, by which
        // BuildRejectList can later match the new order with the rejected one.
        const bool sent =
            creditKind
                ? orders->SendRequestEx(
                      FUN_CREDIT_ORDER, 0,
                      CreditOrderParam{order.szCode, market, order.szOrderGroup, shares, price, side, creditKind})
                : orders->SendRequestEx(FUN_STOCK_ORDER, 0,
                                        StockOrderParam{order.szCode, market, order.szOrderGroup, shares, price, side});
        // Stops at the first piece that fails, so what remains is one figure that can be reported.
        if (!sent)
            break;
        remaining -= shares;
    }
    if (remaining == order.nOrderQty)
        return Failure{"买卖委托失败"};
    // Marked even when just a part went out: if 1000 of 1500 were sent, listing the order again
    // would offer all 1500 once more. The message names the 500 left.
    m_reordered.insert({order.link, order.szContractNo.str()});
    return remaining == 0 ? Status() : Failure{Format("买卖委托失败：尚有%d股未能发出", remaining)};
}

void RejectedOrders::AddNotBuyContract(const REJECTINFO& order)
{
    // Writes the whole list over the file, so Refresh must have loaded the day's numbers before.
    // The order leaves m_rejected at the next Refresh.
    m_notWanted.push_back(order.szContractNo);
    DayFile<FixedText<36>>(kNotWantedFile).Write(m_notWanted);
}

}  // namespace tt::trading::rejectdesk
