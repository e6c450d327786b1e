/*
 * Turns one bar of a chart into the labelled texts of a data panel. The table kItems fixes the
 * items, their order and labels, Has decides which of them suit the security, and Label swaps
 * names that mean something else for its class. Text handles dates, gaps and prices itself and
 * passes the rest down a chain, FuturesText for futures, then TradingText, then CompanyText, where
 * a link hands on the ids it does not know. Trend gives the direction for colouring.
 */
#include "chartkernel/api/BarFigures.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/TimeScale.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

using namespace DataItem;

// The order of the rows is part of the logic: Has cuts the list by position through ComesAfter,
// and Defaults copies it. Moving a row can show or hide items for funds, futures, forex, bonds and
// warrants.
constexpr DataPanelItem kItems[] = {
    {Date, "日期:", "日期:", 8},
    {Time, "时间:", "时间:", 5},
    {PreviousClose, "前收:", "前:", 6},
    {Open, "今开:", "开:", 6},
    {High, "最高:", "高:", 6},
    {Low, "最低:", "低:", 6},
    {Close, "收盘:", "收:", 7},
    {Average, "均价:", "均:", 7},
    {Volume, "总量:", "量:", 8},
    {Amount, "金额:", "额:", 8},
    {CirculatingShares, "流通股:", "流通:", 8},
    {FreeShares, "可流通:", "可通:", 8},
    {IssuedShares, "发行量:", "发行:", 8},
    {TotalShares, "总股本:", "股本:", 8},
    {PriceEarnings, "市盈率:", "市盈:", 8},
    {PriceBook, "市净率:", "市净:", 8},
    {PriceCash, "市现率:", "市现:", 8},
    {Turnover, "换手:", "换手:", 7},
    {ChangePercent, "涨幅:", "涨幅:", 7},
    {Amplitude, "振幅:", "振幅:", 6},
    {Change, "升跌:", "升跌:", 6},
    {TradeCount, "笔数:", "笔数:", 7},
    {BuyShare, "买比:", "买比:", 6},
    {VolumeRatio, "量比:", "量比:", 6},
    {CirculatingValue, "流通市值:", "流通值:", 9},
    {MarketValue, "总市值:", "总市值:", 10},
    {Earnings, "总收益:", "总收益:", 8},
    {CompoundYield, "总收益(复)", "总收益f:", 8},
    {Holders, "股东数:", "股东数:", 8},
    {SharesPerHolder, "户均持股:", "持股数:", 8},
    {ValuePerHolder, "户均持股市值:", "持股市值:", 8},
    {EarningsPerShare, "年度每股收益:", "每股收益:", 8},
    {NetAssetsPerShare, "每股净资产:", "净资产:", 8},
    {CashFlowPerShare, "每股现金流:", "现金流:", 8},
    {AssetsPerShare, "每股总资产:", "总资产:", 8},
    {DebtRatio, "资产负债率:", "负债率:", 8},
    {MemberCount, "总数:", "总数:", 4},
    {Advancers, "涨:", "涨:", 4},
    {Decliners, "跌:", "跌:", 4},
    {Unchanged, "平:", "平:", 4},
};

// Renames an item for one class of security. The figure changes with the name: for a future,
// PriceEarnings is labelled as open interest and FuturesText prints openInterest for it, so both
// places must be kept in step.
struct OtherMeaning {
    SecurityClass securityClass;
    int id;
    std::string_view label;
    std::string_view shortLabel;
};

constexpr OtherMeaning kOtherMeanings[] = {
    {SecurityClass::Future, Average, "结算:", "结:"},
    {SecurityClass::Future, PriceEarnings, "持仓量:", "持仓:"},
    {SecurityClass::Future, PriceBook, "仓差:", "仓差:"},
    {SecurityClass::Future, PriceCash, "开仓:", "开仓:"},
    {SecurityClass::Future, Turnover, "平仓:", "平仓:"},
    {SecurityClass::Bond, PriceEarnings, "利息额:", "利息:"},
    {SecurityClass::Bond, CirculatingValue, "收益率:", "收益率:"},
    {SecurityClass::Bond, CompoundYield, "总收益(复):", "总收益f:"},
    {SecurityClass::Fund, PriceEarnings, "净值:", "净值:"},
};

// Stands for a bar without data and for a volume ratio with nothing to compare to. The shorter
// text below is for changes that lack a usable pair of bars.
constexpr std::string_view kNoData = "-----";
constexpr std::string_view kNoEarlierBar = "----";

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::ranges::find(ids, id) != ids.end();
}

/// Whether item `id` stands behind item `other` in the table.
bool ComesAfter(int id, int other)
{
    return std::ranges::find(kItems, id, &DataPanelItem::id) > std::ranges::find(kItems, other, &DataPanelItem::id);
}

double Per(double total, double units)
{
    // A divisor of zero or less gives 0, so callers need no check of their own.
    return units > 0 ? total / units : 0;
}

std::string HundredMillions(double value)
{
    // The value must already be divided down to hundred millions. Just the unit goes through the
    // language table.
    return Format("%4.2f%s", value, GetVFCLanguageString(TextGroup::KLineFields, "(亿)"));
}

std::string HongKongSize(double value)
{
    // 2,500,000 becomes "2.50M" and 12,400 becomes "12K". Below 10,000 the number is written out
    // in full.
    if (value >= 1e9)
        return Format("%4.2fG", value / 1e9);
    if (value >= 1e6)
        return Format("%4.2fM", value / 1e6);
    return value >= 1e4 ? Format("%1.0fK", value / 1e3) : Format("%1.0f", value);
}

std::string Yield(double percent)
{
    return Format("%5.3f%%", percent);
}

}  // namespace

std::span<const DataPanelItem> DataPanelItems()
{
    return kItems;
}

VQKCHARTDATA_SET VQKCHARTDATA_SET::Defaults()
{
    VQKCHARTDATA_SET set;
    for (const DataPanelItem& item : kItems) {
        // itemCount is the index of the new entry in both lines and must not grow before the
        // second. Every item starts visible except the previous close.
        set.show[set.itemCount] = item.id != PreviousClose;
        set.itemId[set.itemCount++] = item.id;
    }
    return set;
}

// For item 0 this asks for bar -1, so m_before has no meaning then, and Trend, Text and
// FuturesText test m_item before relying on it. m_bias is the offset contained in the stored
// prices of some security types. It has to be taken off before a price is shown or used as a base,
// but cancels out in differences.
BarFigures::BarFigures(const VQPRICE_KCHARTCTRL& ctrl, int item)
    : m_ctrl(ctrl), m_item(item), m_bar(ctrl.Bar(item)), m_before(ctrl.Bar(item - 1)), m_capital(ctrl.Capital(item)),
      m_report(ctrl.Report(item)), m_class(ClassOf(ctrl.quote->type)),
      m_hongKong(ctrl.quote->market == "HK" && ctrl.decimals > 0),
      m_bias(HasPriceBias(ctrl.quote->type) ? kPriceBias : 0)
{
}

bool BarFigures::Has(const DataPanelItem& item) const
{
    const int id = item.id;
    // The ids tested first are settled for all classes here, so the position rules further down do
    // not affect them.
    if (id == Time)
        return !IsDayBased(m_ctrl.paramSet->period);
    if (IsOneOf(id, {MemberCount, Advancers, Decliners, Unchanged}))
        return m_class == SecurityClass::Index;
    if (id == CompoundYield)
        return m_class == SecurityClass::Bond;
    const bool isShares = IsOneOf(id, {IssuedShares, FreeShares, CirculatingShares, TotalShares});
    const bool isValuation = IsOneOf(id, {PriceBook, PriceCash});
    const auto type = TypeOf(m_ctrl.quote->type);
    // These two types are tested before the class, so their shorter list wins over the rule for
    // the class they belong to.
    if (type == SecurityType::Lof || type == SecurityType::Etf)
        return !ComesAfter(id, VolumeRatio) && !isShares && !isValuation && id != Turnover;
    switch (m_class) {
    // VolumeRatio stands behind Change in the table and has to be let in by name. PriceBook and
    // PriceCash stay, because futures use them for other figures.
    case SecurityClass::Future: return id == VolumeRatio || (!ComesAfter(id, Change) && !isShares && id != Amount);
    case SecurityClass::Forex:
        return IsOneOf(id, {ChangePercent, Amplitude, Change, VolumeRatio}) ||
               (!ComesAfter(id, Volume) && id != Average);
    // PriceEarnings is not part of isValuation and so remains for bonds, where it carries another
    // label.
    case SecurityClass::Bond: return !ComesAfter(id, CompoundYield) && !isShares && !isValuation;
    case SecurityClass::Warrant:
        return !ComesAfter(id, CirculatingValue) && !isValuation && id != TotalShares && id != PriceEarnings;
    default: return true;
    }
}

std::string_view BarFigures::Label(const DataPanelItem& item, bool brief) const
{
    // A rename for this class wins. Without one the label from the table is used.
    for (const OtherMeaning& other : kOtherMeanings) {
        if (other.securityClass == m_class && other.id == item.id)
            return brief ? other.shortLabel : other.label;
    }
    return brief ? item.shortLabel : item.label;
}

std::optional<double> BarFigures::PriceOf(int id) const
{
    // An empty result means that the id is not a price, which Text and Trend use to tell the two
    // kinds apart. The prices returned still contain the bias.
    switch (id) {
    case PreviousClose: return m_before.close;
    case Open: return m_bar.open;
    case High: return m_bar.high;
    case Low: return m_bar.low;
    case Close: return m_bar.close;
    case Average: return m_bar.average;
    default: return {};
    }
}

std::optional<int> BarFigures::Trend(int id) const
{
    // The two change items take the direction of the close. Other items that are not prices have
    // no trend.
    const auto price = id == Change || id == ChangePercent ? m_bar.close : PriceOf(id);
    if (!price)
        return {};
    // The first bar has no predecessor and is compared with its own open. The result is 1, 0 or
    // -1: a close of 10.5 after 10.2 gives 1 - 0.
    const double reference = m_item > 0 ? m_before.close : m_bar.open;
    return (*price > reference) - (*price < reference);
}

std::string BarFigures::PriceText(double price) const
{
    constexpr std::array kFormats{"%1.0f", "%2.1f", "%4.2f", "%5.3f", "%6.4f"};
    // The cast turns a negative count into a huge one, so a single comparison catches both ends.
    // Counts of 5 or more, or below 0, fall back to two decimals.
    const auto decimals = static_cast<std::size_t>(m_ctrl.decimals);
    return Format(kFormats[decimals < kFormats.size() ? decimals : 2], price);
}

std::string BarFigures::Text(int id, bool monthFirst) const
{
    if (id == Date || id == Time) {
        // A bar without a date leaves both fields blank.
        if (m_bar.date <= 0)
            return {};
        if (id == Time)
            return FormatBarTime(m_bar.time, m_ctrl.paramSet->period);
        const int year = YearOf(m_bar.date) % 100, month = MonthOf(m_bar.date), day = DayOf(m_bar.date);
        return monthFirst ? Format("%02ld/%02ld/%02ld", month, day, year)
                          : Format("%02ld/%02ld/%02ld", year, month, day);
    }
    // The order of these tests matters: the bar must exist, then have a predecessor where one is
    // needed, then have data, before any figure is worked out.
    if (!m_ctrl.HasBar(m_item) || (id == PreviousClose && m_item == 0))
        return {};
    if (m_item == 0 && (id == Change || id == ChangePercent))
        return std::string(kNoEarlierBar);
    // A negative slot marks a bar without data. Most items show dashes, but the trade count and
    // the buy share stay blank.
    if (m_bar.slot < 0)
        return id == TradeCount || id == BuyShare ? "" : std::string(id == ChangePercent ? kNoEarlierBar : kNoData);
    if (const auto price = PriceOf(id)) {
        std::string text = PriceText(*price - m_bias);
        // Drops one trailing zero, so "12.340" becomes "12.34" and "12.300" becomes "12.30".
        // m_hongKong requires decimals above 0, otherwise a whole price of "120" would turn into
        // "12".
        if (m_hongKong && id != Average && text.ends_with('0'))
            text.pop_back();
        return text;
    }
    return m_class == SecurityClass::Future ? FuturesText(id) : TradingText(id);
}

std::string BarFigures::FuturesText(int id) const
{
    const double change = m_item > 0 ? static_cast<double>(m_bar.openInterest) - m_before.openInterest : 0;
    // Opened and closed contracts add up to the volume and differ by the change in open interest.
    // A volume of 1000 and a change of 200 give 600 opened and 400 closed. A change larger than
    // the volume would make one of them negative, so both then show 0, as they do for the first
    // bar.
    const bool explained = m_item > 0 && m_bar.volume >= std::abs(change);
    switch (id) {
    case PriceEarnings: return Format("%2.0f", m_bar.openInterest);
    case PriceBook: return Format("%2.0f", change);
    case PriceCash: return Format("%2.0f", explained ? (m_bar.volume + change) / 2 : 0);
    case Turnover: return Format("%2.0f", explained ? (m_bar.volume - change) / 2 : 0);
    default: return TradingText(id);
    }
}

std::string BarFigures::TradingText(int id) const
{
    const bool isIndex = m_class == SecurityClass::Index;
    const double amount = m_bar.amount;
    switch (id) {
    case Change: return PriceText(m_bar.close - m_before.close);
    case ChangePercent: {
        // The bias would make the base too large, so it is removed here, while it cancels in the
        // difference above the line. The absolute value keeps the sign of the change right when
        // the previous close is negative.
        const double base = std::abs(m_before.close - m_bias);
        return base > 0 ? Format("%+4.2f%%", (m_bar.close - m_before.close) * 100 / base) : "";
    }
    // Measured against the bar's low, not the previous close: a high of 11 and a low of 10 give
    // 10.00%.
    case Amplitude: return m_bar.low > 0 ? Format("%4.2f%%", (m_bar.high - m_bar.low) * 100 / m_bar.low) : "";
    case Volume:
        if (m_hongKong)
            return HongKongSize(m_bar.volume);
        // An index volume of 5,000,000 is shown as 5.00 hundred millions, and one of 50,000, being
        // under the limit, as 500.
        if (isIndex && m_bar.volume >= 1e5)
            return HundredMillions(m_bar.volume / 1e6);
        return Format("%1.0f", isIndex ? m_bar.volume / 100 : m_bar.volume);
    case Amount:
        // Amounts are held in ten thousands, whereas HongKongSize expects single units.
        if (m_hongKong)
            return HongKongSize(amount * 1e4);
        // From 1000 ten thousands upward an index amount changes to hundred millions: 25,000 is
        // shown as 2.50.
        if (isIndex)
            return amount >= 1000 ? HundredMillions(amount / 1e4) : Format("%1.0f", amount);
        // Larger amounts get fewer decimals: 5.1234 is shown as 5.123, 51.234 as 51.23 and 5123.4
        // as 5123.
        return Format(amount < 10 ? "%5.3f" : amount < 100 ? "%4.2f" : amount < 1000 ? "%3.1f" : "%1.0f", amount);
    case VolumeRatio: {
        // An index is compared by amount, other securities by volume. Without trade in the
        // previous bar there is no ratio.
        const double before = isIndex ? m_before.amount : m_before.volume;
        if (before <= 0)
            return std::string(kNoData);
        // The last bar may still be growing, so its ratio is divided by the elapsed share: 300
        // after 1000 with a factor of 0.25 gives 0.3 / 0.25 = 1.20.
        const bool stillTrading = m_item == m_ctrl.LastItem() && m_ctrl.paramSet->period != Period::Tick &&
                                  m_ctrl.volumeTimeFactor > 0 && m_ctrl.volumeTimeDate == m_bar.date;
        return Format("%4.2f",
                      (isIndex ? amount : m_bar.volume) / before / (stillTrading ? m_ctrl.volumeTimeFactor : 1));
    }
    case Turnover: return Yield(m_capital.turnoverBase);
    case TradeCount: return Format("%ld", m_bar.tradeCount);
    case BuyShare: return Format("%6.4f", m_bar.buyShare);
    case MemberCount: return Format("%ld", m_bar.memberCount);
    case Advancers: return Format("%ld", m_bar.advancers);
    case Decliners: return Format("%ld", m_bar.decliners);
    case Unchanged: return Format("%ld", m_bar.unchanged);
    default: return CompanyText(id);
    }
}

std::string BarFigures::SharesText(double shares) const
{
    if (m_hongKong)
        return HongKongSize(shares);
    // Index share totals above 10,000 are shortened to hundred millions, so 25,000 is shown as
    // 2.50.
    return m_class == SecurityClass::Index && shares > 1e4 ? HundredMillions(shares / 1e4) : Format("%1.0f", shares);
}

/// The market value as a multiple of a company total; blank where that says nothing.
std::string BarFigures::ValuationText(std::string_view format, double total) const
{
    return total != 0 && m_capital.marketValue != 0 ? Format(format, m_capital.marketValue / total) : "";
}

std::string BarFigures::CompanyText(int id) const
{
    const bool isBond = m_class == SecurityClass::Bond;
    const double shares = m_capital.totalShares;
    // Serves for any quotient, not just per share. Through Per, a missing divisor prints as 0.000.
    const auto perShare = [](double total, double units) { return Format("%4.3f", Per(total, units)); };
    const double earnings = m_report.netProfit, cashFlow = m_report.cashFlow;
    const double assets = m_report.totalAssets, netAssets = m_report.netAssets;
    // Comes from the quote and not from the bar, so the number of holders is the same whichever
    // bar is shown.
    const double holders = m_ctrl.quote->price(Field::Shareholders);
    switch (id) {
    case PriceEarnings:
        if (isBond || m_class == SecurityClass::Fund)
            return Format("%6.4f", m_bar.netValue);
        // A loss is raised to 0, which ValuationText leaves blank. Net assets and cash flow are
        // passed as they are, so their multiples can be negative. A value of 5000 and a profit of
        // 250 give 20.00.
        return ValuationText("%4.2f", std::max(earnings, 0.0));
    case PriceBook: return ValuationText("%4.3f", netAssets);
    case PriceCash: return ValuationText("%4.3f", cashFlow);
    case IssuedShares: return SharesText(m_capital.issuedShares);
    case FreeShares: return SharesText(m_capital.freeShares);
    case CirculatingShares: return SharesText(m_capital.circulatingShares);
    case TotalShares: return SharesText(shares);
    case CirculatingValue:
        // For a bond this field and the market value and earnings below hold percentages, so they
        // are printed as yields and not scaled.
        return isBond ? Yield(m_capital.yieldValue) : HundredMillions(m_capital.circulatingValue / 1e4);
    case MarketValue: return isBond ? Yield(m_capital.marketValue) : HundredMillions(m_capital.marketValue / 1e4);
    case Earnings: return isBond ? Yield(earnings) : HundredMillions(earnings / 1e4);
    case CompoundYield: return Yield(m_report.secondValue);
    case EarningsPerShare: return perShare(earnings, shares);
    case NetAssetsPerShare: return perShare(netAssets, shares);
    case AssetsPerShare: return perShare(assets, shares);
    // Cash flow of an index is spread over the issued shares, unlike the other figures per share.
    case CashFlowPerShare: return perShare(cashFlow, m_class == SecurityClass::Index ? m_capital.issuedShares : shares);
    // Debt is what the net assets leave of the total: 1000 in all with 400 net gives 60.000.
    case DebtRatio: return perShare((assets - netAssets) * 100, assets);
    case Holders: return Format("%1.0f", std::max(holders, 0.0));
    case SharesPerHolder: return perShare(m_capital.circulatingShares, holders);
    case ValuePerHolder: return perShare(m_bar.close * m_capital.circulatingShares, holders);
    // The end of the chain: an id that no method knows gives an empty text.
    default: return {};
    }
}

}  // namespace tt::chartkernel
