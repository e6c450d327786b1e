/*
 * Turns the text of a dividend or share issue into the numbers of a SplitPlan, by finding key
 * words and reading the number behind each. ParseSplitPlan takes the amounts from the text before
 * its first bracket, but returns to the full text for the rights price, which stands in one.
 * ReadIssue runs last because it uses the rights already read. exDate is left at 0.
 */
#include "formula/language/functions/SplitPlan.h"

#include "base/Text.h"

namespace tt::formula {
namespace {

// Prices and cash up to this count as none.
constexpr double kSmallestAmount = 0.00001;
constexpr auto kNone = std::string_view::npos;

// The number after the first such word from `from` on.
std::optional<double> NumberAfter(std::string_view text, std::string_view word, std::size_t from = 0)
{
    const auto at = FindText(text, word, from);
    return at == kNone ? std::nullopt : std::optional(ToDouble(text.substr(at + word.size())));
}

// Remarks in brackets may hold the same words as the plan.
std::string_view WithoutRemarks(std::string_view text)
{
    for (const std::string_view bracket : {"(", "[", "{", "<"})
        text = text.substr(0, FindText(text, bracket));
    return text;
}

void ReadIssue(std::string_view text, SplitPlan& plan)
{
    const auto quantity = NumberAfter(text, "增发");
    if (!quantity)
        return;
    // A total that includes the rights has them taken off: 5 in all with rights of 2 leaves 3.
    plan.issueQuantity = *quantity - (ContainsText(text, "共增发") ? plan.rightsPer10 : 0);
    plan.issuePrice = NumberAfter(text, "(", FindText(text, "增发")).value_or(plan.rightsPrice);
    if (plan.issueQuantity > 0 && plan.issuePrice <= kSmallestAmount)
        plan.issueQuantity = 0;
}

}  // namespace

std::optional<SplitPlan> ParseSplitPlan(std::string_view text)
{
    const std::string_view terms = WithoutRemarks(text);
    if (ToInt(terms) != 10)
        return std::nullopt;

    const auto rightsAt = FindText(terms, "配");
    const auto cash = NumberAfter(terms, "派");
    const auto bonus = NumberAfter(terms, "送");
    const auto conversion = NumberAfter(terms, ContainsText(terms, "转增") ? "转增" : "转");
    // A missing word is at npos, beyond any position, so the order is checked only when rights are
    // present: they must come after cash and bonus.
    if ((cash && (*cash <= kSmallestAmount || rightsAt < FindText(terms, "派"))) ||
        (bonus && (*bonus <= 0 || rightsAt < FindText(terms, "送"))) || (conversion && *conversion <= 0))
        return std::nullopt;

    SplitPlan plan{
        .cashPer10 = cash.value_or(0), .bonusPer10 = bonus.value_or(0), .conversionPer10 = conversion.value_or(0)};
    if (rightsAt != kNone) {
        plan.rightsPer10 = *NumberAfter(terms, "配");
        plan.rightsPrice = NumberAfter(text, "(", rightsAt).value_or(0);
        // Rights without a quantity or a price void the whole plan.
        if (plan.rightsPer10 == 0 || plan.rightsPrice <= kSmallestAmount)
            return std::nullopt;
    }
    ReadIssue(rightsAt != kNone ? text : terms, plan);
    return plan;
}

}  // namespace tt::formula
