/*
 * Keeps the pair desk's four templates, from the defaults through the user's file to the settings
 * page, and turns their stored choices into quote fields, contract codes and index codes. The
 * constructor registers the template vector with the file object and then reads it; the page's
 * cells edit that same vector in place, and a save hands the file object to the writer.
 * Directions, price levels and contract choices are stored as positions in the text lists below,
 * so the lists, the enums and the lookups have to change together.
 */
#include "trading/pairs/pairdesk/Settings.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/futures/api/TicketRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tt::trading::pairs {
namespace {

constexpr std::string_view kIndexMarket = "SH";

struct IndexOfPrefix {
    std::string_view prefix, index;
};
// Serves two readers: IndexOfContract takes the row whose prefix begins the contract, so IF2603
// gives 000300, and RefreshContracts subscribes the index of each row.
constexpr IndexOfPrefix kIndexes[] = {{"IF", "000300"}, {"IH", "999987"}, {"IC", "990905"}};

/// The choices of a template's contract, by prefix and by month from the nearest.
constexpr std::string_view kContractPrefixes[] = {"IF", "IH", "IC"};
// A choice is the prefix's position times this count, plus the month: choice 6 is prefix 1 (IH)
// and month 2, the third contract by expiry. kContracts lists its twelve texts in the same order
// and has to keep it.
constexpr int kMonthsPerPrefix = 4;

// The position is the PriceLevel that a template stores: 卖⑤ is 0, 卖① is 4, 成交价 is 5, 买① is 6 and
// 买⑤ is 10. A text moved or inserted here would give saved templates another price.
const std::vector<std::string> kPriceLevels = {"卖⑤", "卖④", "卖③", "卖②", "卖①", "成交价",
                                               "买①", "买②", "买③", "买④", "买⑤"};
const std::vector<std::string> kStockDirections = {"买入    ", "卖出    "};
// Stored by position as well: 融资买入 at 2 and 卖券还款 at 5 are what the enum of credit directions below
// names.
const std::vector<std::string> kCreditDirections = {"买入", "卖出", "融资买入", "融券卖出", "买券还券", "卖券还款"};
const std::vector<std::string> kFuturesDirections = {"买入开仓", "买入平仓", "卖出开仓", "卖出平仓"};
const std::vector<std::string> kContracts = {"IF当月     ", "IF下月", "IF下季", "IF隔季", "IH当月", "IH下月",
                                             "IH下季",      "IH隔季", "IC当月", "IC下月", "IC下季", "IC隔季"};
constexpr std::string_view kTemplateNames[] = {"配对模板①", "配对模板②", "配对模板③", "配对模板④"};

// The upper limit of all the quantity cells, the futures lots included.
constexpr double kMostShares = 10'000'000'000.0;
constexpr COLORREF kChoiceBack = 0xF6F6F6;

/// Directions of the stock, credit and futures legs, as the templates store them.
enum : std::uint8_t { STOCK_BUY, STOCK_SELL };
enum : std::uint8_t { CREDIT_FINANCING_BUY = 2, CREDIT_SELL_TO_REPAY = 5 };
enum : std::uint8_t { FUT_BUY_CLOSE = 1, FUT_SELL_OPEN = 2 };

// Fills the places that no stored template takes. What is not named here stays zero, which means a
// buy in each of the three direction lists, 卖⑤ as the price and IF当月 as the contract.
PAIRTEMPLATE Blank()
{
    return {.szStockCode = "159919", .dStockQty = 300000, .szCreditCode = "510300", .dCreditQty = 300000, .dFutQty = 1};
}

// Gives the stock and the credit side the same code, so that a template fits whichever ticket is
// in use. With `buys` the shares are bought at 卖① and the futures sold to open at 买①; without it
// the shares are sold at 买① and the futures bought to close at 卖①. The quantities remain those of
// Blank: 300000 shares against 1 lot.
PAIRTEMPLATE Pair(std::string_view code, bool buys)
{
    PAIRTEMPLATE pair = Blank();
    pair.szStockCode = code;
    pair.szCreditCode = code;
    pair.nStockDir = buys ? STOCK_BUY : STOCK_SELL;
    pair.nCreditDir = buys ? CREDIT_FINANCING_BUY : CREDIT_SELL_TO_REPAY;
    pair.nStockPrice = pair.nCreditPrice = buys ? LEVEL_ASK1 : LEVEL_BID1;
    pair.nFutDir = buys ? FUT_SELL_OPEN : FUT_BUY_CLOSE;
    pair.nFutPrice = buys ? LEVEL_BID1 : LEVEL_ASK1;
    return pair;
}

/// "510300 沪深300ETF": the code and the name that the code table has for it.
std::string CodeText(std::string_view code, std::string_view market = {})
{
    const auto record = quotes::SearchHistoryCode(code, market);
    return record ? Format("%s %s", code, record->name.view()) : std::string(code);
}

/// A code cell: the chart module's code box, which stores the six characters of the code.
PropertyCell CodeCell(FixedText<32>& code)
{
    const auto make = [](CWnd& parent) {
        return CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), parent);
    };
    // Holds a reference to the template's own field, so that field has to stay in place for as
    // long as the cell can be read.
    const auto read = [&code](CWnd& box) {
        auto* edit = dynamic_cast<charts::StockCodeEdit*>(&box);
        // The box's record wins. Without one the typed text counts up to its first space and for
        // six characters at most, so "510300 沪深300ETF" gives "510300"; when there is no space,
        // find returns npos and the minimum is 6.
        const auto record = edit ? edit->GetCurrentStockCode() : std::nullopt;
        const std::string typed = box.GetWindowText();
        const std::string taken =
            record ? record->code.str() : typed.substr(0, std::min(typed.find(' '), std::size_t{6}));
        // An emptied box leaves the template's code as it was.
        if (!taken.empty())
            code = std::string_view(taken).substr(0, 6);
    };
    return prop::Custom(CodeText(code.view()), make, read);
}

}  // namespace

int PriceLevelField(int level)
{
    // Asks count down towards the best price and bids count up from it: 卖⑤ (0) asks for
    // AskPriceField(4), 卖① (4) for AskPriceField(0), and 买⑤ (10) for BidPriceField(4).
    if (level >= LEVEL_ASK5 && level <= LEVEL_ASK1)
        return AskPriceField(LEVEL_ASK1 - level);
    if (level >= LEVEL_BID1 && level <= LEVEL_BID5)
        return BidPriceField(level - LEVEL_BID1);
    return Field::Last;
}

std::string ContractOfChoice(int choice)
{
    const int prefix = choice / kMonthsPerPrefix, month = choice % kMonthsPerPrefix;
    // The sign needs its own test: -1 / 4 is 0 in C++, so the prefix would pass and the month
    // would be -1.
    if (choice < 0 || prefix >= std::ssize(kContractPrefixes))
        return {};
    std::vector<std::string> contracts;
    std::ranges::copy_if(futures::IndexFuturesContracts(), std::back_inserter(contracts),
                         [&](const std::string& code) { return code.starts_with(kContractPrefixes[prefix]); });
    // The code names the month of expiry (IF2603), so that the codes' order is the months'.
    std::ranges::sort(contracts);
    return month < std::ssize(contracts) ? contracts[month] : std::string();
}

std::string_view IndexOfContract(std::string_view contract)
{
    for (const IndexOfPrefix& row : kIndexes)
        if (contract.starts_with(row.prefix))
            return row.index;
    return {};
}

std::vector<PAIRTEMPLATE> DefaultTemplates()
{
    // Has to hold kTemplateCount entries, because ReadTemplates returns on this path without
    // resizing and the page indexes that many.
    return {Pair("510300", true), Pair("510300", false), Pair("159919", true), Pair("159919", false)};
}

CPairSetMgr::CPairSetMgr() : m_templates(kTemplateCount, Blank())
{
    // Registered before the read, which names only the file object and not the vector it fills.
    m_file.RegisterSaveDataAddress(0, m_templates, 1000);
    ReadTemplates();
}

void CPairSetMgr::UseUserFolder()
{
    // Asked each time: the user, and so the folder, may have changed since.
    m_file.SetSaveDataFileName(Format("%s\\VQPair.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
}

void CPairSetMgr::ReadTemplates()
{
    UseUserFolder();
    // The exchange below remembers this path and compares the one before it, so a second read of
    // the same file keeps the templates in memory to fall back on.
    const Path file = DataPath(m_file.GetSaveDataFileName());
    // Those of another data root are another user's, and none of them stays.
    if (std::exchange(m_readFrom, file) != file)
        m_templates.assign(kTemplateCount, Blank());
    if (!FileExists(file)) {
        m_templates = DefaultTemplates();
        SaveRegistSaveDataBehind(m_file);
        return;
    }
    // A file of fewer templates leaves the rest as they were.
    std::vector<PAIRTEMPLATE> before = m_templates;
    // A read that fails or yields nothing brings back the values from before it: the blanks after
    // a change of file, else the templates last in use.
    if (!m_file.ReadRegistSaveData() || m_templates.empty())
        m_templates = std::move(before);
    m_templates.resize(kTemplateCount, Blank());
}

long CPairSetMgr::RefreshContracts(DeskQuotes& quotes)
{
    m_securities.clear();
    for (const std::string& contract : futures::IndexFuturesContracts())
        m_securities.push_back({"CF", contract});
    // Noted before the indexes are added, as the list is not empty afterwards. The indexes are
    // subscribed even when -1 is returned.
    const bool none = m_securities.empty();
    for (const IndexOfPrefix& row : kIndexes)
        m_securities.push_back({kIndexMarket, row.index});
    m_served = quotes.Subscribe(m_subscriber, m_securities);
    return none ? -1 : static_cast<long>(m_served);
}

void CPairSetMgr::OnUserPropertySet(PropertyPages& pages, int)
{
    PropertyPage& page = pages.AddPage("期现配对");
    PropertyGroup& group = page.AddGroup("期现配对设置");
    // The cells get pointers into m_templates, so the vector must not be reallocated while they
    // are in use.
    const auto price = [](std::uint8_t& level) { return prop::Choice(kPriceLevels, &level).Back(kChoiceBack); };
    // Shares start at one lot and go by whole lots; the futures cell uses the same lambda, from 1
    // by 1.
    const auto quantity = [](double& shares, double least, double step) {
        return prop::Number("", &shares, {least, kMostShares, 0, step});
    };
    for (int number = 0; number < kTemplateCount; ++number) {
        PAIRTEMPLATE& pair = m_templates[number];
        group.Split({});
        group.Row({prop::Text(std::string(kTemplateNames[number]))}, prop::kHeadingBack);
        // The code with its name, and the contract's choice, need the room.
        group.Split({0.15, 0.21, 0.08, 0.13, 0.08, 0.13, 0.08, 0.14});
        // Eight cells for the eight widths above, which add up to 1; the two rows below share the
        // split.
        group.Row({"    证券账户", CodeCell(pair.szStockCode), " 数量:", quantity(pair.dStockQty, kLot, kLot),
                   " 方式:", prop::Choice(kStockDirections, &pair.nStockDir).Back(kChoiceBack),
                   " 价格:", price(pair.nStockPrice)});
        group.Row({"    信用账户", CodeCell(pair.szCreditCode), " 数量:", quantity(pair.dCreditQty, kLot, kLot),
                   " 方式:", prop::Choice(kCreditDirections, &pair.nCreditDir).Back(kChoiceBack),
                   " 价格:", price(pair.nCreditPrice)});
        group.Row({"    期指合约", prop::Choice(kContracts, &pair.nFutContract).Back(kChoiceBack),
                   " 数量:", quantity(pair.dFutQty, 1, 1), " 方式:",
                   prop::Choice(kFuturesDirections, &pair.nFutDir).Back(kChoiceBack), " 价格:", price(pair.nFutPrice)});
    }
}

void CPairSetMgr::OnSaveSetData()
{
    // The page edits m_templates itself, so nothing is gathered here; only the file name has to be
    // right before the save.
    UseUserFolder();
    SaveRegistSaveDataBehind(m_file);
}

}  // namespace tt::trading::pairs
