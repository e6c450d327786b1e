// The items of the small intraday chart's quote line, by the class of the security.

#include "charts/analysis/intraday/small/QuoteLine.h"

#include "base/Format.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

namespace {

constexpr std::uint32_t kOptionClass = 0x60;
constexpr std::uint32_t kQuotedClass = 0x80;

std::string WithoutTrailingZeros(std::string text)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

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
    if (type == SecurityType::Lof || type == SecurityType::Etf)
        last = {Field::NetValue, "IOPV:"};
    else if ((type & 0xF0) == 0x20)
        last = {Field::NetValue, "净值:"};
    else if (units.IsFutureLike())
        last = {quote[Field::OpenInterest] > 0 ? Field::OpenInterest : Field::PreviousOpenInterest, "持仓:"};
    const std::pair<int, const char*> fields[] = {
        {Field::Last, "价:"},
        {Field::LastVolume, "量:"},
        {units.IsIndex() ? Field::Amount : Field::Volume, units.IsIndex() ? "总额:" : "总量:"},
        last,
    };
    std::vector<QuoteItem> items;
    for (const auto& [field, label] : fields)
        if (!(context.historyDay && field == Field::LastVolume))
            items.push_back(FieldItem(label, field, quote));
    return items;
}

std::vector<QuoteItem> OptionItems(const stock_hq& quote)
{
    const double moneyness = quote[Field::Moneyness];
    const auto item = [&](const char* label, std::string value, int field) {
        return QuoteItem{label, std::move(value), field, ColorClass::Rise};
    };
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
    if (const auto maturity = static_cast<long>(quote[Field::MaturityDate]); maturity > 0)
        items.push_back(item("", Format("%ld", maturity), Field::MaturityDate));
    return items;
}

}  // namespace

QuoteLine QuoteLineItems(const stock_hq& quote, const QuoteLineContext& context)
{
    const std::uint32_t securityClass = quote.type & 0xF0;
    if (context.analysisView && securityClass == kOptionClass)
        return {QuoteLayout::Option, OptionItems(quote)};
    if (context.analysisView && securityClass == kQuotedClass)
        return {QuoteLayout::Plain,
                {FieldItem("买入价:", Field::BidPrice1, quote), FieldItem("卖出价:", Field::AskPrice1, quote),
                 FieldItem("变化量:", Field::Volume, quote)}};
    return {QuoteLayout::Plain, PlainItems(quote, context)};
}

std::string RatioText(double a, double b)
{
    return WithoutTrailingZeros(WithoutTrailingZeros(Format("%4.3f", a)) + Format(" 1:%4.3f", b));
}

}  // namespace tt::charts
