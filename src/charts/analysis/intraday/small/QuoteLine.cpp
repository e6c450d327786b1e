// The items of the small intraday chart's quote line, by the class of the security.

#include "charts/analysis/intraday/small/QuoteLine.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/EarningsTexts.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

namespace {

// These are values of the type's high four bits and are compared with type & 0xF0; the low four
// bits tell the kinds within a class apart.
constexpr std::uint32_t kStockClass = 0x10;
constexpr std::uint32_t kFundClass = 0x20;
constexpr std::uint32_t kBondClass = 0x30;
constexpr std::uint32_t kOptionClass = 0x60;
constexpr std::uint32_t kQuotedClass = 0x80;

// The text must hold a decimal point: "2.500" becomes "2.5" and "1.000" becomes "1", but a bare
// "100" would shrink to "1".
std::string WithoutTrailingZeros(std::string text)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Value and colours both come from the field formatter, so an item made here looks as the same
// field does elsewhere the formatter is used.
QuoteItem FieldItem(std::string label, int field, const stock_hq& quote)
{
    FieldText text = FormatPriceField(field, quote);
    return {std::move(label), std::move(text.text), field, text.colorClass, text.color};
}

/// The four items that every chart shows; the last one names what matters for the class.
std::vector<QuoteItem> PlainItems(const stock_hq& quote, const QuoteLineContext& context)
{
    const SecurityUnits units = GetStockTypeInfo(quote);
    const std::uint32_t type = units.type & 0xFF;
    std::pair<int, const char*> last{Field::PriceEarnings, "市盈率:"};
    // The exact types are asked before the fund class, so that they get the IOPV label even if
    // they belong to that class. A future without open interest yet today shows the previous day's
    // figure.
    if (type == SecurityType::Lof || type == SecurityType::Etf)
        last = {Field::NetValue, "IOPV:"};
    else if ((type & 0xF0) == 0x20)
        last = {Field::NetValue, "净值:"};
    else if (units.IsFutureLike())
        last = {quote[Field::OpenInterest] > 0 ? Field::OpenInterest : Field::PreviousOpenInterest, "持仓:"};
    // An index shows its turnover in the third place, where other securities show their volume.
    const std::pair<int, const char*> fields[] = {
        {Field::Last, "价:"},
        {Field::LastVolume, "量:"},
        {units.IsIndex() ? Field::Amount : Field::Volume, units.IsIndex() ? "总额:" : "总量:"},
        last,
    };
    std::vector<QuoteItem> items;
    // A past day drops the last trade's volume, which leaves three items.
    for (const auto& [field, label] : fields)
        if (!(context.historyDay && field == Field::LastVolume))
            items.push_back(FieldItem(label, field, quote));
    return items;
}

/// A yyyymmdd date kept in a double; 0 for one that no date can be.
int DateOf(double value)
{
    // The upper bound also keeps the cast within the range of int.
    return value > 0 && value <= 99991231 ? static_cast<int>(value) : 0;
}

double PerShare(double profit, double shares)
{
    return shares != 0 ? profit / shares : 0;
}

/// The price, the net assets per share, the earnings of the last full year and those of the latest report. Without a
/// summary the company's figures keep their room.
std::vector<QuoteItem> StockItems(const stock_hq& quote, const QuoteLineContext& context)
{
    QuoteItem price = FieldItem("价:", Field::Last, quote);
    price.literal = price.trendArrow = true;
    const BaseData_HZ* finance = quote.finance;
    // The last full year is the one before the latest report: a report date of 20240930 gives
    // 20231231. Without a summary, today's year takes the place of the report's.
    const int year = YearOf(finance ? DateOf((*finance)[Field::ReportDate]) : context.today);
    const int lastYearEnd = MakeDate(year - 1, 12, 31);
    QuoteItem netAssets{Tr("每股净资产:", TextGroup::IntradayChart), "", Field::NetAssetsPerShare};
    QuoteItem lastYear{chartkernel::EarningsLabel(lastYearEnd), "", Field::AnnualEarnings};
    QuoteItem latest{"", "", Field::LatestEarnings};
    netAssets.literal = lastYear.literal = latest.literal = true;
    if (finance) {
        const double presentShares = (*finance)[Field::TotalShares];
        netAssets.value = Format("%4.3f", (*finance)[Field::NetAssetsPerShare]);
        double asReported = 0, onPresent = 0;
        // reportDates runs parallel to finance->reports, so one index serves both. The caller must
        // fill it in the same order, and the summary may not hold more periods than the array.
        for (std::size_t period = 0; period < finance->reports.size(); ++period) {
            const ReportSummary& report = finance->reports[period];
            if (context.reportDates[period] == lastYearEnd && report.shares > 0) {
                // The profit is spread over the shares of that time and over those of today: a
                // profit of 100 with 50 shares then and 100 now gives 2 and 1.
                asReported = report.netProfit / report.shares;
                onPresent = PerShare(report.netProfit, presentShares);
                break;
            }
        }
        // Both figures are still 0 when no period with shares ends on that date.
        lastYear.value = chartkernel::EarningsText(asReported, onPresent);

        const double earnings = (*finance)[Field::LatestEarnings];
        double latestReported = earnings;
        // The first period with shares supplies the label, and its index also picks the matching
        // date. If there is none, the label stays empty and both figures are the one from base
        // data.
        const auto* report = std::ranges::find_if(finance->reports, [](const auto& r) { return r.shares > 0; });
        if (report != finance->reports.end()) {
            latest.label = chartkernel::EarningsLabel(context.reportDates[report - finance->reports.begin()]);
            // The reported figure differs from the present one only if the number of shares has
            // changed since, so otherwise base data's own figure serves for both.
            if (report->shares != presentShares)
                latestReported = report->netProfit / report->shares;
        }
        latest.value = chartkernel::EarningsText(latestReported, earnings);
    }
    return {std::move(price), std::move(netAssets), std::move(lastYear), std::move(latest)};
}

/// "+0.0500(2.50%)": how far the price lies above or below the net value.
std::string PremiumText(double price, double netValue)
{
    // Divides by the net value, which therefore must not be zero; FundItems calls this only for
    // one above zero.
    return Format("%+6.4f(%4.2f%%)", price - netValue, (price - netValue) * 100 / netValue);
}

/// The price, the net value with its date, and the premium or discount.
std::vector<QuoteItem> FundItems(const stock_hq& quote, const QuoteLineContext& context)
{
    const std::uint32_t type = quote.type & 0xFF;
    const bool listed = type == SecurityType::Lof || type == SecurityType::Etf;
    const double price = quote.currentPrice();
    // Lists show a fund's net value, or the day's in a past day, in the place of earnings.
    const double netValue =
        listed && !context.historyDay && quote[Field::Iopv] > 0 ? quote[Field::Iopv] : quote[Field::PriceEarnings];
    QuoteItem last = FieldItem("价:", Field::Last, quote);
    last.priceBox = true;
    // Field::Volume only lends its colours here; the text is the net value. Field::Time does the
    // same for the note below.
    QuoteItem worth{listed ? "IOPV:" : "净值:", Format("%6.4f", netValue), Field::Volume};
    const int date = DateOf(quote[Field::MaturityDate]);
    QuoteNote note{"", Field::Time};
    // A closed fund's note is the date, so 20240531 reads "(2024.05.31)", and a date up to 1980
    // leaves the note empty. Other unlisted funds get the Iopv figure in brackets, and listed ones
    // an empty note.
    if (type == SecurityType::ClosedFund && date > 19800101)
        note.text = Format("(%d.%02d.%02d)", YearOf(date), MonthOf(date), DayOf(date));
    else if (type != SecurityType::ClosedFund && !listed)
        note.text = Format("(%6.4f)", quote[Field::Iopv]);
    worth.note = std::move(note);
    // A price equal to the net value counts as a discount. Without a positive net value the text
    // is empty, and the fund layout leaves empty values out.
    QuoteItem premium{price > netValue ? "溢价:" : "折价:", netValue > 0 ? PremiumText(price, netValue) : "",
                      Field::Last, price > netValue ? ColorClass::Rise : ColorClass::Fall};
    return {std::move(last), std::move(worth), std::move(premium)};
}

std::string YieldText(double yield, double second)
{
    // A second yield of zero or less is shown as dashes, which keeps the brackets in place.
    return second <= 0 ? Format("%4.3f%%(----)", yield) : Format("%4.3f%%(%4.3f)", yield, second);
}

std::string BondDateText(int date)
{
    // Relies on DateOf, which turns impossible dates into 0.
    return date == 0 ? "----/--/--" : DateText(date);
}

/// The price in the other of full and clean terms than it is quoted in, the interest, the yields and the dates.
std::vector<QuoteItem> BondItems(const stock_hq& quote)
{
    const double interest = quote[Field::AccruedInterest];
    const double previousClose = quote[Field::PreviousClose];
    // Before the first trade the last price is practically zero, and the previous close stands in
    // for it.
    const double price = quote[Field::Last] >= 0.00001 ? quote[Field::Last] : previousClose;
    // The quoted price is brought to full terms first, and the item then shows the other one: a
    // clean quote of 101.20 with 1.30 interest shows 102.50, and a full quote of 102.50 shows
    // 101.20.
    const double full = quote.fullPriceQuoted ? price : price + interest;
    const double yield = quote[Field::Yield], totalYield = quote[Field::TotalYield];
    // The total yield needs a price and base data; a value within 0.0001 of zero is treated as not
    // given.
    const bool hasTotal = full > 0 && quote.finance && std::abs(totalYield) > 0.0001;
    return {
        {quote.fullPriceQuoted ? "净价:" : "全价:", Format("%4.2f", quote.fullPriceQuoted ? full - interest : full),
         Field::Last, ClassOfSign(full - previousClose)},
        {"利息:", Format("%4.2f", interest), Field::Volume},
        {"收益:", std::abs(yield) >= 0.0001 ? YieldText(yield, quote[Field::CompoundYield]) : "------", Field::Last},
        {"总收益:", hasTotal ? YieldText(totalYield, quote[Field::CompoundTotalYield]) : "------", Field::Last},
        {"到期:", BondDateText(DateOf(quote[Field::MaturityDate])), Field::Time},
        {"起息:", BondDateText(DateOf(quote[Field::ValueDate])), Field::Time},
    };
}

std::vector<QuoteItem> OptionItems(const stock_hq& quote)
{
    const double moneyness = quote[Field::Moneyness];
    // Captures the quote by reference and sets the Rise class for every option item, in place of
    // the class that the field formatter would choose.
    const auto item = [&](const char* label, std::string value, int field) {
        return QuoteItem{label, std::move(value), field, ColorClass::Rise};
    };
    // The sign of the moneyness picks the label and also stays in the number, so -3.2 reads "价外"
    // with "-3.20%".
    std::vector<QuoteItem> items = {
        item("",
             Format("[%s %s]", std::string(quote.text(Field::OptionKind)),
                    RatioText(quote[Field::Strike], quote[Field::ExerciseRatio])),
             Field::OptionKind),
        item("溢价", Format("%4.2f%%", quote[Field::PremiumRate]), Field::PremiumRate),
        item(moneyness >= 0 ? "价内" : "价外", Format("%4.2f%%", moneyness), Field::Moneyness),
        item("BS估值", Format("%4.2f(%4.2f%%)", quote[Field::TheoreticalPrice], quote[Field::TheoreticalPremium]),
             Field::TheoreticalPrice),
        item("杠杆", Format("%4.2f", quote[Field::EffectiveLeverage]), Field::EffectiveLeverage),
        item("隐波", Format("%4.2f", quote[Field::ImpliedVolatility]), Field::ImpliedVolatility),
        item("", std::string(quote.text(Field::ExerciseStyle)), Field::ExerciseStyle),
    };
    // A missing maturity adds no item, so the list has seven or eight entries.
    if (const auto maturity = static_cast<long>(quote[Field::MaturityDate]); maturity > 0)
        items.push_back(item("", Format("%ld", maturity), Field::MaturityDate));
    return items;
}

}  // namespace

QuoteLine QuoteLineItems(const stock_hq& quote, const QuoteLineContext& context)
{
    // The special layouts apply only in the analysis view. Any other host, and any class not named
    // below, ends at the plain items in the last line.
    const std::uint32_t securityClass = quote.type & 0xF0;
    if (context.analysisView && securityClass == kStockClass)
        return {QuoteLayout::Stock, StockItems(quote, context)};
    if (context.analysisView && securityClass == kFundClass)
        return {QuoteLayout::Fund, FundItems(quote, context)};
    if (context.analysisView && securityClass == kBondClass)
        return {QuoteLayout::Bond, BondItems(quote)};
    if (context.analysisView && securityClass == kOptionClass)
        return {QuoteLayout::Option, OptionItems(quote)};
    if (context.analysisView && securityClass == kQuotedClass)
        return {QuoteLayout::Plain,
                {FieldItem("买入价:", Field::BidPrice1, quote), FieldItem("卖出价:", Field::AskPrice1, quote),
                 FieldItem("变化量:", Field::Volume, quote)}};
    return {QuoteLayout::Plain, PlainItems(quote, context)};
}

QuoteLine HostFieldItems(std::span<const VQPRICELIST_FIELDSET> fields, const stock_hq& quote, bool historyDay)
{
    // The layout stays Plain, so the host's captions follow the captions setting like those of the
    // plain items.
    QuoteLine line;
    for (const VQPRICELIST_FIELDSET& field : fields)
        if (!(historyDay && field.id == Field::LastVolume))
            line.items.push_back(FieldItem(field.caption.str(), field.id, quote));
    return line;
}

std::string RatioText(double a, double b)
{
    // The inner call trims the first number, which the outer one cannot reach from the end of the
    // text. With 2.5 and 10, "2.500" becomes "2.5", then "2.5 1:10.000" becomes "2.5 1:10"; the
    // point stops the trimming before the zero of 10.
    return WithoutTrailingZeros(WithoutTrailingZeros(Format("%4.3f", a)) + Format(" 1:%4.3f", b));
}

}  // namespace tt::charts
