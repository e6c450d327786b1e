/*
 * Turns one field of one security into the text and colour class of a list cell. The source of the
 * field id decides the path: the quote, the base data, or an outside value that the caller fetched
 * beforehand. A short-lived formatter reads the raw number once, then picks a rule by field id
 * first and by the field's format after that. The unit mode decides between plain figures and
 * shortened ones such as 1.25M. Callers with a bare id get the format and style looked up in the
 * catalogue first.
 */
#include "charts/analysis/api/FieldText.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "quotes/hub/api/Codes.h"

#include <charconv>

namespace tt::charts {
namespace {

/// Prices are binary fractions: this keeps 1.005 from being shown as 1.00.
constexpr double kRoundingNudge = 0.000005;
// Magnitudes below this count as no price, and differences below it as no change.
constexpr double kNoPrice = 5e-8;

/// A list formats a thousand cells for each repaint, and this is the quickest way to their digits.
std::string Fixed(double value, int decimals)
{
    // A number too long for the buffer makes `to_chars` report an error and shows as "-", as do
    // NaN and infinity: 1e30 with two decimals would need 34 characters.
    char digits[32];
    const auto [end, error] = std::to_chars(digits, std::end(digits), value, std::chars_format::fixed, decimals);
    return error == std::errc() && std::isfinite(value) ? std::string(digits, end) : "-";
}

// Zero takes the plus sign too, so 0 with two decimals reads "+0.00".
std::string Signed(double value, int decimals)
{
    return (value >= 0 ? "+" : "") + Fixed(value, decimals);
}

// Drops a single zero, not all of them: "1.500" becomes "1.50". Without a decimal point the zero
// is a whole digit and stays, as in "10".
std::string WithoutLastZero(std::string text)
{
    if (text.ends_with('0') && text.find('.') != std::string::npos)
        text.pop_back();
    return text;
}

// The size is compared without its sign, so falls shorten like rises. With the defaults 9,999
// stays "9999", 12,345 becomes "12K" and 1,250,000 becomes "1.25M".
std::string Abbreviate(double value, int thousandsDecimals = 0, double thousandsFrom = 1e4)
{
    const double size = std::abs(value);
    if (size >= 1e9)
        return Fixed(value / 1e9, 2) + 'B';
    if (size >= 1e6)
        return Fixed(value / 1e6, 2) + 'M';
    return size >= thousandsFrom ? Fixed(value / 1e3, thousandsDecimals) + 'K' : Fixed(value, 0);
}

// Converting a double outside the range of int is undefined, so large values give 0; NaN fails the
// comparison and gives 0 as well.
int WholeNumber(double value)
{
    return std::abs(value) < 2e9 ? static_cast<int>(value) : 0;
}

std::string FieldDateText(double value, bool isShort)
{
    const int date = WholeNumber(value);
    if (value <= 0)
        return {};
    return isShort ? Format("%02d-%02d-%02d", YearOf(date) % 100, MonthOf(date), DayOf(date)) : DateText(date);
}

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::ranges::find(ids, id) != ids.end();
}

bool IsWithin(int id, int first, int count)
{
    return id >= first && id < first + count;
}

/// The rules for one field of one security.
class Formatter {
public:
    // The members are initialised in the order of their declaration, so `m_id` is ready when
    // `m_value` reads it. Futures are shown in plain units whatever the field asks for. The field
    // and quote are held by reference and must outlive the formatter.
    Formatter(const VQPRICELIST_FIELDSET& field, const stock_hq& quote)
        : m_field(field), m_quote(quote), m_id(field.id),
          m_value(quote.price(m_id == Field::BookSummary ? FieldView::First + field.summaryValue : m_id)),
          m_unit(ClassOf(quote.type) == SecurityClass::Future ? UnitMode::Plain : field.unitMode),
          m_decimals(std::clamp(quote.decimals, 0, 4))
    {
    }

    // The rules tied to a field id go first, because they override the format that the catalogue
    // gives the same field.
    FieldText OfQuote() const
    {
        if (auto fixed = ByFixedRule())
            return std::move(*fixed);
        switch (m_field.format) {
        case FieldFormat::Whole: return Quantity();
        case FieldFormat::Price: return Price();
        case FieldFormat::Decimals2: return BySign(TwoDecimals());
        case FieldFormat::Decimals3: return BySign(ThreeDecimals());
        case FieldFormat::Decimals4:
        case FieldFormat::Decimals5: return BySign(ManyDecimals());
        case FieldFormat::Text: return {std::string(m_quote.text(m_id))};
        case FieldFormat::Day: return {FieldDateText(m_value, IsAbbreviated())};
        default: return {};
        }
    }

    // The text fields are answered before the test for zero, since their content comes from the
    // finance record and not from `m_value`. Without that record the cell is empty.
    FieldText OfBaseData() const
    {
        if (!m_quote.finance)
            return {};
        switch (m_id) {
        case Field::TypeText: return {m_quote.finance->typeText.str()};
        case Field::MainBusiness: return {m_quote.finance->mainBusiness.str()};
        case Field::DerivedSecurities: return {FormatLinkedCodeNames(m_quote.finance->derivedCodes)};
        case Field::RelatedSecurities: return {FormatLinkedCodeNames(m_quote.finance->relatedCodes)};
        }
        if (m_value == 0)
            return BySign({});
        // Dates of base data take the short year in every unit mode.
        if (m_field.format == FieldFormat::Day || m_field.style == FieldStyle::AsDate)
            return {FieldDateText(m_value, true)};
        switch (m_field.format) {
        case FieldFormat::Whole: return BySign(ShareCount());
        case FieldFormat::Decimals2: return BySign(Fixed(m_value, 2));
        case FieldFormat::Decimals3: return BySign(Fixed(m_value, 3));
        default: return {};
        }
    }

    // A value without a number is shown as text, which may carry its own colour in front:
    // "|RGB(255,0,0)|Bank" gives the text "Bank" and the colour red. If the closing bar is
    // missing, the whole text is shown as it is.
    FieldText OfOutside(const OutsideValue& outside) const
    {
        if (!outside.number) {
            const std::size_t end =
                outside.text.starts_with("|RGB(") ? FindText(outside.text, "|", 1) : std::string::npos;
            if (end == std::string::npos)
                return {outside.text};
            return {outside.text.substr(end + 1), ColorClass::Rise, ParseBracketNumber(outside.text)};
        }
        const double value = *outside.number;
        // Zero stays blank until the security has traded; after that it is a real result and is
        // shown.
        if (value == 0 && m_quote[Field::Volume] == 0)
            return {};
        // The format number doubles as the count of decimals. Just 0, 3 and 4 are taken at their
        // word; a code of 1 or 5, for example, gives two decimals.
        const int code = m_field.style == FieldStyle::RiseFall ? m_decimals : static_cast<int>(m_field.format);
        const bool bySign = m_field.style == FieldStyle::BySign;
        return {Fixed(value, IsOneOf(code, {0, 3, 4}) ? code : 2), bySign ? ClassOfSign(value) : ColorClass::Rise};
    }

private:
    bool IsAbbreviated() const { return m_unit != UnitMode::Plain; }
    bool IsOfIndex() const { return IsIndex(m_quote.type); }
    // The colour follows the raw value, not the text, so a blank cell still gets the class of its
    // sign.
    FieldText BySign(std::string text) const { return {std::move(text), ClassOfSign(m_value)}; }
    std::string Starred(std::string text) const { return m_quote.marked ? text + '*' : text; }
    // How zero looks: "0" in the abbreviated mode, blank in the others.
    std::string Nought() const { return m_unit == UnitMode::Abbreviated ? "0" : ""; }

    // An empty optional means that no rule is tied to the id and the format decides; an optional
    // holding an empty text is a finished, blank cell.
    std::optional<FieldText> ByFixedRule() const
    {
        if (IsWithin(m_id, Field::Leader1, 5))
            return Mover(m_quote.leaders[m_id - Field::Leader1]);
        if (IsWithin(m_id, Field::Lagger1, 5))
            return Mover(m_quote.laggers[m_id - Field::Lagger1]);
        switch (m_id) {
        case Field::Status: return FieldText{Tr(m_quote.statusText)};
        case Field::Date: return FieldText{Day()};
        case Field::Time: return FieldText{TimeOfDay()};
        case Field::RowNumber: return FieldText{std::to_string(m_quote.rowNumber)};
        case Field::Code: return FieldText{m_quote.code.str()};
        case Field::Name: return FieldText{m_quote.name.str()};
        case Field::Amount: return FieldText{Amount()};
        case Field::LastInterestChange:
        case Field::InterestChange: return BySign(m_value == 0 ? "" : Signed(m_value, 0));
        case Field::Holding:
        case Field::Unit: return FieldText{Fixed(m_value, 0)};
        // A security that trades in no lots, a rate or a metal of Hong Kong's financial market, has no unit to show.
        case Field::HkUnit: return FieldText{m_value > 0 ? Fixed(m_value, 0) : std::string()};
        case Field::HighChange:
        case Field::LowChange:
            return BySign(IsAbbreviated() ? WithoutLastZero(Signed(m_value, m_decimals)) : Signed(m_value, m_decimals));
        case Field::HkCurrency: return FieldText{std::string(CutText(m_quote.text(m_id), 3))};
        default: return std::nullopt;
        }
    }

    // Only an index has movers. The change is padded to six characters with its sign, so 1.5 is
    // written as " +1.50".
    FieldText Mover(const QuoteMover& mover) const
    {
        return {IsOfIndex() && !mover.code.empty() ? Format("[%s]%+6.2f", mover.name, mover.change) : ""};
    }

    std::string Day() const
    {
        const int date = WholeNumber(m_value);
        return date < 20000102 ? "" : Format("%02d-%02d-%02d", YearOf(date), MonthOf(date), DayOf(date));
    }

    std::string TimeOfDay() const
    {
        // The value counts seconds from midnight: 34,200 gives 9 hours, 570 % 60 = 30 minutes and
        // 0 seconds, so "9:30:00". Zero stands for no time.
        const int seconds = WholeNumber(m_value);
        return seconds == 0 ? "--:--:--" : Format("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }

    /// Amounts count 10,000 yuan.
    std::string Amount() const
    {
        if (m_value <= 0.000001)
            return Nought();
        // Dividing by 1e4 turns units of 10,000 yuan into units of 100 million: 25,000 reads 2.50.
        // The abbreviated branch multiplies back to yuan first, so 250 becomes 2,500,000 and reads
        // "2.50M".
        if (IsOfIndex())
            return Fixed(m_value / 1e4, 2) + Tr("亿");
        return IsAbbreviated() ? Abbreviate(m_value * 1e4) : Starred(Fixed(m_value, 0));
    }

    FieldText Quantity() const
    {
        // Each half of the book has five bid ids followed directly by five ask ids. `BidVolume6` +
        // 7 thus falls into the ask run and reads index 5 + 7 - 5 = 7, the eighth ask level. These
        // volumes come from the book, not from `m_value`.
        for (const auto& [first, level] : {std::pair{Field::BidVolume1, 0}, {Field::BidVolume6, 5}}) {
            if (IsWithin(m_id, first, 5))
                return {BookVolume(static_cast<double>(m_quote.book.bid.volumes[level + m_id - first]))};
            if (IsWithin(m_id, first + 5, 5))
                return {BookVolume(static_cast<double>(m_quote.book.ask.volumes[level + m_id - first - 5]))};
        }
        if (m_value == 0)
            return BySign(Nought());
        if (m_id == Field::LastVolume && IsOfIndex())
            return {Fixed(m_value / 100, 1) + Tr("万"), ColorClass::Level};
        // The side of the last trade gives the colour: 'B' makes 1, 'S' makes -1, and anything
        // else makes 0.
        if (m_id == Field::LastVolume)
            return {Starred(Count()), ClassOfSign((m_quote.side == 'B') - (m_quote.side == 'S'))};
        return BySign(m_id == Field::Volume && !IsOfIndex() && !IsAbbreviated() ? Starred(Count()) : Count());
    }

    std::string Count() const
    {
        using namespace Field;
        // Total volumes of an index go by hundreds of millions or tens of thousands: 250,000,000
        // reads 2.50 and 50,000 reads 5.00, each with its own unit character.
        if (IsOfIndex() &&
            IsOneOf(m_id, {Volume, AllTimeVolume, PastAverageVolume, PastLargestVolume, PastSmallestVolume}))
            return m_value >= 1e8 ? Fixed(m_value / 1e8, 2) + Tr("亿") : Fixed(m_value / 1e4, 2) + Tr("万");
        if (m_field.style == FieldStyle::AsDate)
            return FieldDateText(m_value, IsAbbreviated());
        if (IsAbbreviated())
            return Abbreviate(m_value);
        // The book summary switches to thousands even in plain units once it passes seven digits:
        // 12,345,678 reads "12346K".
        return m_id == BookSummary && m_value > 9999999 ? Fixed(m_value / 1e3, 0) + 'K' : Fixed(m_value, 0);
    }

    // The book holds shares. The abbreviated mode shows them as shares, with K from 1,000 on; the
    // other modes divide by the lot size, which is raised to at least 1 to keep the division
    // valid.
    std::string BookVolume(double shares) const
    {
        if (shares == 0)
            return Nought();
        if (IsOfIndex())
            return Fixed(shares / 100, 0);
        if (m_unit == UnitMode::Abbreviated)
            return Abbreviate(shares, 0, 1000);
        const double lots = shares / std::max(m_quote.lotSize, 1);
        // A broken lot shows its fraction while it is small: 250 shares in lots of 100 read
        // "2.50", but 1,250 shares read "12".
        if (lots < 10 && lots != std::floor(lots))
            return Fixed(lots, 2);
        return IsAbbreviated() ? Abbreviate(lots, 1) : Fixed(std::floor(lots), 0);
    }

    // Works on the stored price throughout and takes the bias off just for the digits. The colour
    // compares stored values with each other, so the previous close must not have its bias removed
    // here.
    FieldText Price() const
    {
        // For futures the previous close column is filled from `lastClose` instead of the field's
        // own value.
        const bool isFuturesClose = m_id == Field::PreviousClose && ClassOf(m_quote.type) == SecurityClass::Future;
        const double stored = isFuturesClose ? m_quote.lastClose : m_value;
        if (std::abs(stored) < kNoPrice)
            return {MissingPrice()};
        if (m_field.style == FieldStyle::AsDate)
            return {FieldDateText(stored, true)};

        const bool biased = HasPriceBias(m_quote.type) && IsBiasedFieldType(m_id) && stored > 0;
        const double price = biased ? stored - kPriceBias : stored;
        // The nudge goes away from zero on both sides, so falls round like rises.
        const std::string text = PriceDigits(price + std::copysign(kRoundingNudge, price));
        // These two are differences, so their own sign gives the colour; the other prices are
        // coloured against the previous close.
        if (m_id == Field::Change || m_id == Field::Premium)
            return BySign(text);
        if (IsStopCrossed())
            return {text, ColorClass::Highlight};
        // Without a previous close there is nothing to compare with, and the price stays neutral.
        const double previous = m_quote[Field::PreviousClose];
        return {text, previous == 0 || std::abs(stored - previous) < kNoPrice ? ColorClass::Level
                                                                              : ClassOfSign(stored - previous)};
    }

    std::string PriceDigits(double price) const
    {
        // Only quotes of three or four decimals may lose a zero, so at least two decimals remain.
        const bool dropsZero = IsAbbreviated() && m_decimals >= 3;
        const auto tidy = [dropsZero](std::string text) { return dropsZero ? WithoutLastZero(std::move(text)) : text; };
        switch (m_id) {
        case Field::Last: return Starred(tidy(Fixed(price, m_decimals)));
        case Field::Change:
            // A rate quoted in four decimals moves in them: at three, a move of 0.0003 would read "-0.00".
            return Starred(IsAbbreviated() ? tidy(Signed(price, m_decimals == 2 ? 2 : std::max(m_decimals, 3)))
                                           : Fixed(price, m_decimals));
        // An average falls between price steps and gets one more decimal than the quote. Above 99,
        // quotes of three or more decimals go without it.
        case Field::Average: return Fixed(price, price > 99 && m_decimals >= 3 ? m_decimals : m_decimals + 1);
        case Field::Premium: return Fixed(price, m_decimals);
        }
        // Of the remaining prices, those with three decimals may lose the last zero, except in
        // `Market::KF`.
        return m_decimals == 3 && MarketOf(m_quote.position) != Market::KF ? tidy(Fixed(price, 3))
                                                                           : Fixed(price, m_decimals);
    }

    // No change after trading has begun is a real zero, so it is written out. Otherwise only the
    // abbreviated mode marks the gap: "-" for the listed fields or when there is no last price,
    // "0.00" for the rest.
    std::string MissingPrice() const
    {
        using namespace Field;
        if (m_id == Change && m_quote[Volume] > 0)
            return Fixed(0, m_decimals);
        if (m_unit != UnitMode::Abbreviated)
            return {};
        return IsOneOf(m_id, {Open, High, Low, BidPrice1, AskPrice1}) || m_quote[Last] == 0 ? "-" : "0.00";
    }

    // A stop loss counts as crossed below its price and a take profit above it; a current price
    // equal to either does not.
    bool IsStopCrossed() const
    {
        return (m_id == Field::StopLoss && m_quote.currentPrice() < m_value) ||
               (m_id == Field::TakeProfit && m_quote.currentPrice() > m_value);
    }

    std::string TwoDecimals() const
    {
        using namespace Field;
        const bool isRise = IsOneOf(m_id, {ChangePercent, LargestRise, LargestFall});
        // A percentage change of zero means something once there is volume and reads "0.00"; any
        // other zero is a gap.
        if (m_value == 0)
            return isRise && m_quote[Volume] > 0 ? "0.00" : IsAbbreviated() ? "-" : "";
        if (isRise)
            return Starred(Signed(m_value, 2));
        const bool showsNetValue =
            TypeOf(m_quote.type) == SecurityType::ClosedFund || TypeOf(m_quote.type) == SecurityType::Lof;
        // For these two fund types the price-earnings columns are written with four decimals.
        if (IsOneOf(m_id, {PriceEarnings, DynamicPriceEarnings}) && showsNetValue)
            return Fixed(m_value, 4);
        if (IsOneOf(m_id, {VolumePerTrade, AmountPerTrade}) && IsAbbreviated() && m_value >= 1e4)
            return Fixed(m_value / 1e3, 2) + 'K';
        return IsOneOf(m_id, {Turnover, VolumeRatio}) ? Starred(Fixed(m_value, 2)) : Fixed(m_value, 2);
    }

    std::string ThreeDecimals() const
    {
        if (m_value == 0 && m_unit != UnitMode::Abbreviated)
            return {};
        const std::string text = Fixed(m_value, 3);
        // A strike such as 25000.000 loses its empty decimals in the shortened modes. The bound of
        // 1,000 keeps small levels like 1.000 in full.
        const bool isRoundLevel =
            IsOneOf(m_id, {Field::Strike, Field::CallLevel}) && m_value > 1000 && text.ends_with("000");
        return IsAbbreviated() && isRoundLevel ? Fixed(m_value, 0) : text;
    }

    std::string ManyDecimals() const
    {
        if (m_value == 0)
            return {};
        std::string text = Fixed(m_value, static_cast<int>(m_field.format));
        if (m_id == Field::ExerciseRatio) {
            // The two steps belong in this order: "10.0000" loses its zeros up to the point and
            // then the point itself, giving "10". The point keeps the first step from eating the
            // zero of the whole number.
            text.erase(text.find_last_not_of('0') + 1);
            text.erase(text.find_last_not_of('.') + 1);
        }
        return text;
    }

    /// Share counts and market values count 10,000.
    std::string ShareCount() const
    {
        using namespace Field;
        // With units of 10,000, a value of 25,000 is 250 million and reads "250.00M"; from 100,000
        // on it is a billion or more and takes B, with one decimal from 1e8.
        if (IsAbbreviated() && IsOneOf(m_id, {MarketValue, CirculatingValue}))
            return m_value < 1e5 ? Fixed(m_value / 100, 2) + 'M' : Fixed(m_value / 1e5, m_value < 1e8 ? 2 : 1) + 'B';
        if (IsOfIndex() && IsOneOf(m_id, {IssuedShares, CirculatingShares, TotalShares, MarketValue, CirculatingValue}))
            return Fixed(m_value / 1e4, m_value < 1e5 ? 2 : 0) + Tr("万");
        return Fixed(m_value, 0);
    }

    const VQPRICELIST_FIELDSET& m_field;
    const stock_hq& m_quote;
    int m_id;
    double m_value;
    UnitMode m_unit;
    int m_decimals;
};

}  // namespace

// Negative ids have no field and give an empty cell. `outside` matters just for fields that belong
// neither to the quote nor to the base data.
FieldText FormatPriceField(const VQPRICELIST_FIELDSET& field, const stock_hq& quote, const OutsideValue& outside)
{
    if (field.id < 0)
        return {};
    const Formatter formatter(field, quote);
    switch (SourceOf(field.id)) {
    case FieldSource::Quote: return formatter.OfQuote();
    case FieldSource::BaseData: return formatter.OfBaseData();
    default: return formatter.OfOutside(outside);
    }
}

FieldText FormatPriceField(int id, const stock_hq& quote, UnitMode unitMode)
{
    VQPRICELIST_FIELDSET field{.id = id, .unitMode = unitMode};
    // Fields absent from the first lookup may still exist in the past-day catalogue; an id unknown
    // to both gives an empty cell.
    return GetSvrFieldName(field) || GetSvrFieldName(field, ListKind::PastDay) ? FormatPriceField(field, quote)
                                                                               : FieldText{};
}

// Zero decimals cut the scaled integer instead of rounding it. Counts outside 0 to 3 are treated
// as four decimals.
std::string FormatVolumeValue(int decimals, std::int64_t value)
{
    if (decimals == 0)
        return std::to_string(value / kPriceScale);
    return Fixed(PriceValue(value) + kRoundingNudge, decimals >= 1 && decimals <= 3 ? decimals : 4);
}

// Entries are separated by colons, and the first two characters of each are the market: "AB123"
// looks up "123" in "AB". At most four are used, and one that is not found keeps its raw code.
std::string FormatLinkedCodeNames(std::string_view codes)
{
    constexpr std::size_t kMarketLength = 2;
    std::vector<std::string> names;
    for (const std::string_view entry : Split(Trim(codes), ":") | std::views::take(4)) {
        // The start is capped at the entry's length because `substr` throws when it begins past
        // the end.
        const auto found =
            quotes::SearchCode(entry.substr(std::min(kMarketLength, entry.size())), entry.substr(0, kMarketLength));
        names.emplace_back(found ? found->name.view() : entry);
    }
    return Join(names, ";");
}

COLORREF ParseBracketNumber(std::string_view text)
{
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos)
        return 0;
    // Without a closing bracket the count becomes huge and `substr` takes the rest. Blank pieces
    // are kept so that later numbers stay in their place, and `resize` supplies missing ones. Each
    // part keeps its low eight bits, so 256 becomes 0.
    auto parts = Split(text.substr(open + 1, text.find(')', open) - open - 1), ",", EmptyPieces::Keep);
    parts.resize(3);
    return RGB(ToInt(parts[0]) & 0xFF, ToInt(parts[1]) & 0xFF, ToInt(parts[2]) & 0xFF);
}

// Tests whole runs of consecutive ids, so the numbering of these fields must stay unbroken; a
// field inserted into a run would lose or gain the bias in `Price`.
bool IsBiasedFieldType(int id)
{
    using namespace Field;
    return IsWithin(id, PreviousClose, 5) || IsWithin(id, BidPrice1, 10) || IsWithin(id, BidPrice6, 10) ||
           IsWithin(id, DaysAverage, 10) || IsWithin(id, PreviousTickPrice, 8) || IsWithin(id, PastAverage, 10) ||
           IsOneOf(id, {Average, Settlement, PreviousSettlement, AllTimeHigh, AllTimeLow});
}

}  // namespace tt::charts
