#pragma once

#include <optional>
#include <string_view>

namespace tt::formula {

/// What a dividend or share issue gives for 10 shares.
struct SplitPlan {
    int exDate = 0;
    double cashPer10 = 0;
    double bonusPer10 = 0;
    double rightsPer10 = 0;
    double conversionPer10 = 0;
    double issueQuantity = 0;
    double rightsPrice = 0;
    double issuePrice = 0;
};

/// Reads a plan such as "10派2.5送3配2股(5.80元)"; nothing when it is not per 10 shares or makes no sense.
std::optional<SplitPlan> ParseSplitPlan(std::string_view text);

}  // namespace tt::formula
