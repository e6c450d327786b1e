/*
 * Turns a book's figures into HTML pages by filling the numbered placeholders of templates.
 * `BuildReport` chooses the templates for a report and passes each through `ExpandPlaceholders`,
 * which asks for a text per number. `CommonValue` answers first, for a closed book and for
 * colours, and hands the rest to `TradingValue`, `FundValue` or `AssetValue`. The numbers are a
 * contract with the templates, users' own included, so giving one a new meaning changes existing
 * pages. Nothing is kept between calls.
 */
#include "info/portfolio/Reports.h"

#include "base/Format.h"
#include "base/Text.h"
#include "info/portfolio/Money.h"

#include <cctype>
#include <cmath>

namespace tt::portfolio {
namespace {

constexpr std::string_view kPlaceholder = "VFd:";
constexpr int kFirstFigure = 1000, kFirstColour = 90000;
/// The book colours of the placeholders 90001 to 90005, by their place in `ReportColours`.
constexpr int kColourCount = 5;

/// A figure shown only when it passes its test; otherwise the place stays empty.
std::string When(bool shown, const char* format, double value)
{
    // The test only hides the text; the value is computed by then. A caller that divides must
    // guard the division itself, as place 1020 does.
    return shown ? Format(format, value) : std::string();
}

/// Money shown only when it passes its test.
std::string MoneyWhen(bool shown, double value)
{
    return shown ? MoneyText(value) : std::string();
}

// Both ends are running totals, so their difference is what fell within the period: 5000 before
// and 8000 to the end give 3000.
double InPeriod(const Span& span)
{
    return span.toEnd - span.before;
}

std::int64_t InPeriod(const IntSpan& span)
{
    return span.toEnd - span.before;
}

/// "交易盈亏表": one security's line, or the totals, whose cost fields hold costs rather than cost prices.
std::string TradingValue(int n, const HoldingRow& row, bool totals)
{
    // Quantities are compared with a small tolerance, and by absolute value, so that a negative
    // holding shows too.
    const bool heldAtStart = std::abs(row.startQuantity) > 0.01, heldAtEnd = std::abs(row.quantity) > 0.01;
    const double bought = InPeriod(row.bought), sold = InPeriod(row.sold);
    const bool buys = bought > 0.01, sells = sold > 0.01;
    // A fee appears only beside a trade of its own side in the period, and only from above a tenth
    // of a cent.
    const auto fee = [](bool traded, double value) { return MoneyWhen(traded && value > 0.001, value); };
    switch (n) {
    case 1000: return std::string(CutText(row.code, 6));
    case 1001: return std::string(CutText(row.name, 8));
    case 1002: return When(heldAtStart, "%6.0f", row.startQuantity);
    case 1003: return When(heldAtEnd, "%6.0f", row.quantity);
    // The totals carry a whole cost here, so it is divided by the quantity: 25000 over 2000 shares
    // shows 12.5000. A security's row already holds the price per share.
    case 1004: return When(heldAtStart, "%6.4f", totals ? row.startCostPrice / row.startQuantity : row.startCostPrice);
    case 1005: return When(heldAtEnd, "%6.4f", totals ? row.costPrice / row.quantity : row.costPrice);
    // A sum over several securities has no price, so the totals leave 1006 and 1007 empty.
    case 1006: return !totals && heldAtStart ? PriceText(row.startPrice, row.decimals) : std::string();
    case 1007: return !totals && heldAtEnd ? PriceText(row.endPrice, row.decimals) : std::string();
    case 1008: return MoneyWhen(row.startQuantity != 0, row.startMarketValue);
    case 1009: return MoneyWhen(row.quantity != 0, row.marketValue);
    case 1010:
        // Floating profit is market value less cost. The totals have that cost in the field
        // itself; a row gets it from `StartHeldCost`.
        return MoneyWhen(row.startQuantity != 0,
                         row.startMarketValue - (totals ? row.startCostPrice : StartHeldCost(row)));
    case 1011: return MoneyWhen(row.quantity != 0, row.marketValue - (totals ? row.costPrice : HeldCost(row)));
    case 1012:
    // The test looks at all sales up to the period's end, not only those within it, so a security
    // sold earlier still shows its change, even when that is zero.
    case 1013: return MoneyWhen(row.sold.toEnd > 0.01, row.realized - row.startRealized);
    case 1014:
    // Shown without a test, so a zero result is printed as well.
    case 1015: return MoneyText(row.totalProfit - row.startTotalProfit);
    case 1016: return When(buys, "%2.0f", bought);
    case 1017: return When(sells, "%2.0f", sold);
    case 1018: return MoneyWhen(buys, InPeriod(row.boughtValue));
    case 1019: return MoneyWhen(sells, InPeriod(row.soldValue));
    // The inner test keeps the division from running on zero, since the argument is evaluated even
    // when nothing is shown. 12500 yuan for 1000 shares gives 12.5000.
    case 1020: return When(buys, "%6.4f", buys ? InPeriod(row.boughtValue) / bought : 0);
    case 1021: return When(sells, "%6.4f", sells ? InPeriod(row.soldValue) / sold : 0);
    case 1022: return fee(buys, row.buyFees.commission);
    case 1023: return fee(sells, row.sellFees.commission);
    case 1024: return fee(buys, row.buyFees.stampTax);
    case 1025: return fee(sells, row.sellFees.stampTax);
    case 1026: return fee(buys, row.buyFees.transferFee);
    case 1027: return fee(sells, row.sellFees.transferFee);
    case 1028: return fee(buys, row.buyFees.otherFee);
    case 1029: return fee(sells, row.sellFees.otherFee);
    case 1030:
    case 1031: {
        // In these pairs of places the even number is the incoming side and the odd one the
        // outgoing.
        const std::int64_t shares = InPeriod(n == 1030 ? row.transferredIn : row.transferredOut);
        return shares > 0 ? Format("%ld", static_cast<long>(shares)) : std::string();
    }
    case 1032:
    case 1033: {
        const std::int64_t shares = InPeriod(n == 1032 ? row.transferredIn : row.transferredOut);
        const double value = InPeriod(n == 1032 ? row.transferredInValue : row.transferredOutValue);
        // The average value per share moved: 30000 yuan over 2000 shares is 15 yuan. The test on
        // the shares also guards the division.
        return shares > 0 ? MoneyText(value / static_cast<double>(shares)) : std::string();
    }
    case 1034:
    case 1035: {
        const std::int64_t shares = InPeriod(n == 1034 ? row.rights : row.bonus);
        return shares > 0 ? Format("%ld", static_cast<long>(shares)) : std::string();
    }
    case 1036: {
        const std::int64_t shares = InPeriod(row.rights);
        // The rights price is what was paid divided by the shares received, 4500 over 1000 giving
        // 4.500.
        return shares > 0 ? Format("%.3f", InPeriod(row.rightsPayment) / static_cast<double>(shares)) : std::string();
    }
    // A known place that stays empty, unlike an unknown number, which prints asterisks.
    case 1037: return {};
    case 1038: return MoneyWhen(row.dividends > 0.001, row.dividends);
    case 1039: return MoneyWhen(row.incomeTax > 0.001, row.incomeTax);
    // Makes a wrong number in a trading template visible on the page; the other two reports leave
    // such a place empty.
    default: return "****";
    }
}

/// The base number of a fund pair's three places: the change in the period, the value before it and up to its end.
std::optional<int> FundPairBase(FundPair pair)
{
    // Up to `Cash` the number follows from the enumerator's value: 4 gives 1012, with places 1012
    // to 1014. Inserting an enumerator would shift the numbers that templates use.
    if (pair <= Cash)
        return 1000 + 3 * pair;
    switch (pair) {
    case Deposits: return 1050;
    case Withdrawals: return 1053;
    case Loans: return 1056;
    case LoanRepayments: return 1059;
    case CapitalFlows: return 1062;
    case InterestIncome: return 1065;
    // From `InterestPaidOut` on the numbers again follow the enumerators: it has 1068, the next
    // 1071.
    default: return 1068 + 3 * (pair - InterestPaidOut);
    }
}

/// "资金变动表": each figure shown only when above zero.
std::string FundValue(int n, const BookFigures& figures)
{
    for (int pair = 0; pair < kFundPairs; ++pair) {
        // Every path of `FundPairBase` returns a number, so the optional can be read unchecked.
        const int base = *FundPairBase(static_cast<FundPair>(pair));
        if (n < base || n > base + 2)
            continue;
        const Span& span = figures.funds[static_cast<std::size_t>(pair)];
        // For 1010 the base is 1009, so the figure is the value before the period.
        const double value = n == base ? InPeriod(span) : n == base + 1 ? span.before : span.toEnd;
        return MoneyWhen(value > 0.001, value);
    }
    return {};
}

/// "资产状况表": an asset's change, its start and end, its share of the total assets or its growth.
std::string AssetValue(int n, const BookFigures& figures)
{
    const auto& z = figures.assets;
    const auto change = [&](AssetPair pair) {
        const double value = z[pair].toEnd - z[pair].before;
        // Only an exact zero is hidden; a fall shows as a negative amount.
        return value != 0 ? MoneyText(value) : std::string();
    };
    const auto percent = [](double value, double divisor) {
        // A zero divisor gives an empty text instead of a division. 2500 of 10000 gives 25.00%.
        return divisor != 0 ? Format("%4.2f%%", Rounded(value * 100 / divisor, 2)) : std::string();
    };
    const auto growth = [&](AssetPair pair) {
        const double moved = z[pair].toEnd - z[pair].before;
        // Growth is relative to the start, so an asset that began at zero has none: 10000 rising
        // to 12500 is 25.00%.
        return moved != 0 && z[pair].before != 0 ? percent(moved, z[pair].before) : std::string();
    };
    // Cash and the market value also show their shares of the total assets.
    const auto withShares = [&](AssetPair pair, int first) {
        // The callers admit just the six numbers of a block, so the default is the sixth place,
        // the growth.
        switch (n - first) {
        case 0: return change(pair);
        case 1: return MoneyText(z[pair].before);
        case 2: return percent(z[pair].before, z[TotalAssets].before);
        case 3: return MoneyText(z[pair].toEnd);
        case 4: return percent(z[pair].toEnd, z[TotalAssets].toEnd);
        default: return growth(pair);
        }
    };
    const auto plain = [&](AssetPair pair, int first) {
        switch (n - first) {
        case 0: return change(pair);
        case 1: return MoneyText(z[pair].before);
        case 2: return MoneyText(z[pair].toEnd);
        default: return growth(pair);
        }
    };
    if (n >= 1000 && n <= 1005)
        return withShares(CashAssets, 1000);
    if (n >= 1006 && n <= 1011)
        return withShares(MarketValueAssets, 1006);
    // The order fixes the numbers, four to each asset from 1012, and must agree with the rows of
    // `AssetsTemplate`.
    static constexpr AssetPair kInFours[] = {TotalAssets,    OtherIncome,   NetCapitalPaidIn, FloatingProfit,
                                             RealizedProfit, OverallProfit, TotalProfit};
    // Integer division finds the asset and its first number: 1022 gives index 2,
    // `NetCapitalPaidIn`, and first 1020, hence place 2, the end value.
    if (n >= 1012 && n <= 1039)
        return plain(kInFours[(n - 1012) / 4], 1012 + (n - 1012) / 4 * 4);
    if (n == 1041 || n == 1042) {
        const Span& overall = z[OverallProfit];
        const Span& capital = z[NetCapitalPaidIn];
        const double base = n == 1041 ? capital.before : capital.toEnd;
        // `OverallProfit` is compared with the capital paid in: 108000 against 100000 yields
        // 8.00%. Zero capital leaves the place empty.
        return percent((n == 1041 ? overall.before : overall.toEnd) - base, base);
    }
    return {};
}

std::string ColourValue(int n, const ReportColours& colours)
{
    // 90001 is index 0; 90000 and numbers after 90005 fall outside and give an empty text.
    const int index = n - kFirstColour - 1;
    if (index < 0 || index >= kColourCount)
        return {};
    const COLORREF colour = colours[static_cast<std::size_t>(index)];
    // A COLORREF keeps red in its lowest byte while HTML wants red first: 0x000080FF becomes
    // FF8000.
    return Format("%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

/// What every report's placeholders share: two spaces before the figures' numbers, and the colours after them.
std::string CommonValue(int n, bool bookOpen, const ReportColours& colours,
                        const std::function<std::string(int)>& figure)
{
    // A closed book is tested first, so that neither its figures nor its colours are looked at.
    if (!bookOpen || n < kFirstFigure)
        return "  ";
    if (n >= kFirstColour)
        return ColourValue(n, colours);
    return figure(n);
}

/// A security is listed when it was held at either end of the period or traded in it.
bool IsListed(const HoldingRow& row)
{
    // Trading is judged by value within the period, so a security bought and sold out again inside
    // it is listed though both ends are zero.
    return row.quantity > 0 || row.startQuantity > 0 || InPeriod(row.boughtValue) > 0 || InPeriod(row.soldValue) > 0;
}

}  // namespace

// Goes through the text once. What `value` returns is appended and not searched again, so a name
// containing the prefix cannot start another replacement.
std::string ExpandPlaceholders(std::string_view text, const std::function<std::string(int)>& value)
{
    std::string page;
    page.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(kPlaceholder, at);
        if (found == std::string_view::npos)
            break;
        std::size_t digits = found + kPlaceholder.size();
        // The cast matters: templates hold non-ASCII bytes, and `isdigit` is undefined for a
        // negative char.
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0)
            ++digits;
        const std::size_t numberStart = found + kPlaceholder.size();
        page.append(text.substr(at, found - at));
        if (digits == numberStart) {
            page.append(kPlaceholder);
        } else {
            // Numbers beyond what an int holds name nothing.
            const std::string_view number = text.substr(numberStart, std::min<std::size_t>(digits - numberStart, 9));
            // Nine digits always fit an int, so `stoi` cannot throw. The digits beyond them are
            // dropped from the number and the page alike.
            page.append(value(std::stoi(std::string(number))));
        }
        // Either way the position moves past the prefix, which guarantees that the loop ends.
        at = digits == numberStart ? numberStart : digits;
    }
    page.append(text.substr(at));
    return page;
}

std::string BuildReport(ReportKind kind, const BookFigures& figures, const ReportColours& colours, bool bookOpen,
                        const TemplateReader& templates)
{
    // A missing template yields an empty piece, and the rest of the page is still built.
    const auto expand = [&](std::string_view name, const std::function<std::string(int)>& figure) {
        const std::optional<std::string> text = templates(name);
        if (!text)
            return std::string();
        return ExpandPlaceholders(*text, [&](int n) { return CommonValue(n, bookOpen, colours, figure); });
    };
    switch (kind) {
    case ReportKind::Trading: {
        // Head and foot are both filled from the summary row, so a user's head may show totals
        // too.
        const auto totals = [&](int n) { return TradingValue(n, figures.summary, true); };
        std::string page = expand("JYYK_1.HTM", totals);
        // Counts only the lines put out; counting skipped rows as well would break the alternation
        // of colours. Each line asks `templates` for its text anew.
        int listed = 0;
        for (const HoldingRow& row : figures.rows) {
            if (!IsListed(row))
                continue;
            // The lines alternate, the first taking the third template.
            page += expand(++listed % 2 == 1 ? "JYYK_3.HTM" : "JYYK_2.HTM",
                           [&](int n) { return TradingValue(n, row, false); });
        }
        return page + expand("JYYK_4.HTM", totals);
    }
    case ReportKind::Funds: return expand("ZJBD.htm", [&](int n) { return FundValue(n, figures); });
    case ReportKind::Assets: return expand("ZCZK.htm", [&](int n) { return AssetValue(n, figures); });
    }
    // Reached only by a value outside the three kinds, which gives an empty page.
    return {};
}

}  // namespace tt::portfolio
