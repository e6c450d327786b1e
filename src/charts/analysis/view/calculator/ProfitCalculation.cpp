/*
 * Works out a share trade from the typed texts, without a window or stored state. Calculate parses
 * the fields, computes cost and purchase fee, then takes one of two ends: the sale at a given
 * price, or the price that just recovers the cost. The step, code and price helpers stand beside
 * it, and results too long to show come back empty through Print.
 */
#include "charts/analysis/view/calculator/ProfitCalculation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tt::charts {

namespace {

template <class... Args>
std::string Print(const char* format, Args... values)
{
    std::array<char, kResultTextSize + 1> text{};
    const int length = std::snprintf(text.data(), text.size(), format, values...);
    // snprintf reports the length the full text would need even when the buffer cut it, so an
    // overflow is noticed here.
    if (length < 0 || static_cast<std::size_t>(length) > kResultTextSize)
        return {};
    return text.data();
}

double ReadNumber(std::string_view text)
{
    // strtod needs a terminating null, which a string_view does not promise. Text without a number
    // reads as 0.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

long ReadWhole(std::string_view text)
{
    const std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, 10);
}

}  // namespace

CalcResult Calculate(const CalcInput& input, CalcMode mode)
{
    CalcResult result;
    // All in double: a rate or a volume held in single precision puts whole yuan of error into a large trade.
    const double rate = ReadNumber(input.feePerMille) / 1000;
    const long wholeVolume = ReadWhole(input.volume);
    const double buy = ReadNumber(input.buyPrice);
    if (!(buy > 0) || wholeVolume <= 0)
        return result;
    const auto volume = static_cast<double>(wholeVolume);

    const double invested = buy * (1 + rate) * volume;
    result.texts[CalcResult::Invested] = Print("%4.2f", invested);
    result.texts[CalcResult::BuyFee] = Print("%4.2f", volume * rate * buy);

    if (mode == CalcMode::BreakEven) {
        // Fees of the whole amount or more leave no price at which a sale gets the money back.
        if (!(rate < 1))
            return result;
        // Solves price * (1 - rate) = buy * (1 + rate). Buying 1000 shares at 10 with 1 per mille
        // gives 10.020; the sale brings 10020.02, and its fee of 10.02 leaves the 10010.00
        // invested.
        const double price = buy * (1 + rate) / (1 - rate);
        result.texts[CalcResult::ProfitOrPrice] = Print("%4.3f", price);
        result.texts[CalcResult::Returned] = Print("%4.2f", volume * price);
        result.texts[CalcResult::SellFee] = Print("%4.2f", rate * volume * price);
        return result;
    }

    const double sell = ReadNumber(input.sellPrice);
    if (!(sell > 0))
        return result;
    const double returned = sell * (1 - rate) * volume;
    const double profit = returned - invested;
    result.texts[CalcResult::Returned] = Print("%4.2f", returned);
    result.texts[CalcResult::SellFee] = Print("%4.2f", volume * rate * sell);
    result.texts[CalcResult::ProfitOrPrice] = Print("%4.2f", profit);
    result.texts[CalcResult::ReturnRate] = Print("%+4.2f%%", profit * 100 / invested);
    result.gain = profit > 0.001;
    return result;
}

long StepVolume(long volume, bool up)
{
    constexpr long kLot = 100;
    if (!up)
        return volume - kLot;
    return volume < kLot ? kLot : volume + kLot;
}

// Counts in units of the last decimal, so no binary fraction creeps in: "10.50" becomes 1050 with
// 2 decimals, then 1051, then "10.51".
std::string StepPrice(std::string_view price, bool up)
{
    constexpr std::size_t kKept = 12;
    std::string digits(price.substr(0, kKept));
    std::size_t decimals = 0;
    if (const auto point = digits.find('.'); point != std::string::npos) {
        decimals = digits.size() - point - 1;
        digits.erase(point, 1);
    }
    long count = ReadWhole(digits);
    if (!up)
        --count;
    else
        count = count > 0 ? count + 1 : 0;

    std::string text = std::to_string(count < 0 ? -count : count);
    if (decimals > 0) {
        // Zeros keep a digit before the point: 0.01 stepped down counts 0, which is padded to 000
        // and becomes 0.00.
        if (text.size() <= decimals)
            text.insert(0, decimals + 1 - text.size(), '0');
        text.insert(text.size() - decimals, 1, '.');
    }
    return count < 0 ? "-" + text : text;
}

std::optional<std::string> CodeFromTypedText(std::string_view text)
{
    constexpr std::size_t kFirstSeparator = 3, kCodeLength = 7;
    if (text.empty() || text.front() != '\r')
        return std::string(text);
    const auto separator = text.find(';', kFirstSeparator);
    if (separator == std::string_view::npos)
        return std::nullopt;
    return std::string(text.substr(separator + 1, kCodeLength));
}

std::string FormatCalcPrice(double price, int decimals)
{
    std::string text = Print("%.4f", price + 0.000005);
    const auto point = text.find('.');
    if (point == std::string::npos)
        return text;
    // Rounding happens at the fourth decimal only and the rest is cut, so 10.126 with 2 decimals
    // gives 10.12. With none kept, the point goes too.
    const int kept = std::clamp(decimals, 0, 4);
    text.resize(point + (kept > 0 ? kept + 1 : 0));
    return text;
}

}  // namespace tt::charts
