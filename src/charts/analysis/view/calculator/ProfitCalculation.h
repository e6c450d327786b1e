#pragma once

// What a share trade costs and earns, apart from the window that shows it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tt::charts {

/// The calculator's two modes: the profit of a sale at a given price, or the price at which a sale breaks even.
enum class CalcMode { Profit, BreakEven };

/// What the user typed, as texts.
struct CalcInput {
    std::string_view feePerMille;
    std::string_view volume;
    std::string_view buyPrice;
    std::string_view sellPrice;
};

/// The six values of the result box, by row and column; an empty text is not shown.
struct CalcResult {
    enum : int { Invested, BuyFee, Returned, SellFee, ProfitOrPrice, ReturnRate, Count };
    std::array<std::string, Count> texts;
    bool gain = false;  ///< the profit exceeds a tenth of a cent
};

/// The longest text that a result may have; a value that needs more is left out rather than cut.
inline constexpr std::size_t kResultTextSize = 23;

/// Works out the results; empty when the volume or the buy price is not above 0.
CalcResult Calculate(const CalcInput& input, CalcMode mode);

/// The volume after one step of the spin buttons: by a round lot, never up to less than one lot.
long StepVolume(long volume, bool up);
/// The price after one step in its last decimal place, keeping the count of decimals.
std::string StepPrice(std::string_view price, bool up);

/// The code in a typed text: after the first ';' at index 3 or later when the text begins with a carriage return,
/// else the whole text. Nothing when a carriage return is followed by no such ';'.
std::optional<std::string> CodeFromTypedText(std::string_view text);

/// A price with `decimals` decimals, rounded as the quote board rounds; empty when it does not fit.
std::string FormatCalcPrice(double price, int decimals);

}  // namespace tt::charts
