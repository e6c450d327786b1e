/*
 * Holds rules that work on the values handed to them: trade kinds and their texts, ids and order
 * tags, retry waits, the reading of strategy lines and documents, leg fees and status texts.
 * Strategy input ends up as legs by two ways: a text line gives one leg, while a document is first
 * read into a StrategyContent and then turned into legs through a lookup. Input that cannot be
 * read mostly gives 0, an empty text or nothing, so callers need to test for these.
 */
#include "trading/strategy/engine/Rules.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/TradeValues.h"
#include "trading/strategy/engine/api/StrategyPositionBook.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tt::strategy {

namespace {

struct TradeKindRow {
    std::string_view text;
    TradeKind kind;
};
// The order of the rows matters: GetTradeKindText picks them by index, so a new row belongs at the
// end.
constexpr TradeKindRow kTradeKinds[] = {
    {"直接买入", {SIDE_BUY, CREDIT_NONE, FUN_STOCK_ORDER}},
    {"直接卖出", {SIDE_SELL, CREDIT_NONE, FUN_STOCK_ORDER}},
    {"融资买入", {SIDE_BUY, CREDIT_FINANCING_BUY, FUN_CREDIT_ORDER}},
    {"融券卖出", {SIDE_SELL, CREDIT_LENDING_SELL, FUN_CREDIT_ORDER}},
    {"买券还券", {SIDE_BUY, CREDIT_BUY_TO_RETURN, FUN_CREDIT_ORDER}},
};

// Reads the number at the start of a text. from_chars takes no leading plus, so that is cut off
// first; "+12abc" gives 12, while text without a number, an overflow, "inf" or "nan" gives 0.
double ReadNumber(std::string_view text)
{
    double value = 0;
    while (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

}  // namespace

std::optional<TradeKind> GetTradeKindByText(std::string_view text)
{
    for (const auto& row : kTradeKinds) {
        if (row.text == text)
            return row.kind;
    }
    return std::nullopt;
}

// A credit kind that does not fit the side falls back to the direct buy or sell. For any other
// side the text is empty and `function` is left as it was.
std::string_view GetTradeKindText(char side, char creditKind, int* function)
{
    const auto pick = [&](int index) {
        if (function)
            *function = kTradeKinds[index].kind.function;
        return kTradeKinds[index].text;
    };
    if (side == SIDE_BUY)
        return pick(creditKind == CREDIT_FINANCING_BUY ? 2 : creditKind == CREDIT_BUY_TO_RETURN ? 4 : 0);
    if (side == SIDE_SELL)
        return pick(creditKind == CREDIT_LENDING_SELL ? 3 : 1);
    return {};
}

// Looks at the characters alone: a sign fails, while an empty text passes.
bool IsNumberText(std::string_view text, bool integerOnly)
{
    return std::ranges::all_of(text, [&](char c) { return (c >= '0' && c <= '9') || (!integerOnly && c == '.'); });
}

std::int64_t MakeUniqueId(std::int64_t stamp, const std::function<bool(std::int64_t)>& taken)
{
    // Counts up as a plain number: a stamp ending in 59 may become one ending in 60, so an id need
    // not be a readable time.
    while (taken(stamp))
        ++stamp;
    return stamp;
}

std::string MakeOrderTag(int sequence, int phase)
{
    // Sequence 12 gives "001120" while opening and "001121" once the phase is past opened.
    return Format("001%d%d", sequence, phase > TL_OPENED ? 1 : 0);
}

std::chrono::milliseconds ReconnectBackoff::Failed()
{
    // Hands out the current wait and doubles the stored one: 1, 2, 4, 8, 16 and 32 s, then 60 s
    // from there on.
    const auto wait = m_next;
    m_next = std::min(m_next * 2, kLongest);
    return wait;
}

void ReconnectBackoff::Reset()
{
    m_next = kFirst;
    m_refused = false;
}

std::optional<STRATEGYLEG> ParseOwnStrategyLine(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\t' || line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    if (line.empty() || line.starts_with("//"))
        return std::nullopt;

    std::vector<std::string_view> fields;
    // Only spaces part the fields, and a run of them leaves no empty field. As the trimmed line is
    // not empty, there is at least one field, which at(0) below relies on, and each has a first
    // character.
    for (std::size_t start = 0; start < line.size();) {
        const auto end = std::min(line.find(' ', start), line.size());
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    STRATEGYLEG leg;
    leg.side = SIDE_BUY;
    leg.proportion = 1;
    // "600000.sh 0.5 b" gives code 600000, market SH, proportion 0.5 and side B. With "600000"
    // alone the market stays unset and the defaults above hold: a buy with proportion 1.
    const auto security = fields.at(0);
    if (const auto point = security.find('.'); point != std::string_view::npos) {
        leg.code = security.substr(0, std::min<std::size_t>(point, 6));
        leg.market = ToUpper(security.substr(point + 1, 2));
    } else {
        leg.code = security.substr(0, 6);
    }
    if (fields.size() > 1)
        leg.proportion = ReadNumber(fields[1]);
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    if (fields.size() > 2)
        leg.side = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[2].front())));
    return leg;
}

void NormaliseProportions(StrategyLegs& legs, double sum)
{
    // Written as a negation so that a NaN sum is turned away too.
    if (!(sum > 0))
        return;
    for (auto* side : {&legs.longLegs, &legs.shortLegs}) {
        for (auto& leg : *side)
            leg.proportion /= sum;
    }
}

std::optional<StrategyContent> ReadStrategyContent(std::string_view xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    // In pugixml a child that is not there gives an empty node, so only the root needs a test: a
    // document without `base` or `ext` reads as empty content.
    const auto root = document.child("tradeinfo");
    if (!root)
        return std::nullopt;
    StrategyContent content;
    content.fileType = root.child("base").child_value("b:file_type");
    for (const auto element : root.child("ext").children()) {
        const std::string_view tag = element.name();
        if (tag == "e:desc") {
            content.description = element.child_value();
        } else if (tag == "e:stock_list") {
            const std::string_view type = element.attribute("type").value();
            auto* list = type == "long" ? &content.longStocks : type == "short" ? &content.shortStocks : nullptr;
            if (!list)
                continue;
            for (const auto stock : element.children()) {
                StrategyContent::Stock item;
                item.name = stock.child_value("e:name");
                const std::string_view code = stock.child_value("e:code");
                const auto point = code.find('.');
                // Without a point, `point` is npos and substr takes the whole text as the code.
                item.code = code.substr(0, point);
                item.market = point == std::string_view::npos ? "" : std::string(ToUpper(code.substr(point + 1)));
                item.proportion = ReadNumber(stock.child_value("e:capital_proportion"));
                list->push_back(std::move(item));
            }
        }
    }
    return content;
}

StrategyLegs MakeContentLegs(const StrategyContent& content, const SecurityLookup& lookup)
{
    StrategyLegs legs;
    double sum = 0;
    const auto take = [&](const std::vector<StrategyContent::Stock>& stocks, std::vector<STRATEGYLEG>& out) {
        for (const auto& stock : stocks) {
            // Added before the lookup, so stocks that it does not know still count. With
            // proportions 30, 30 and 40 and the last one unknown, the sum is 100 and the two legs
            // get 0.3 each, not 0.5.
            sum += stock.proportion;
            const auto known = lookup(stock.code, stock.market);
            if (!known)
                continue;
            STRATEGYLEG leg;
            leg.code = stock.code;
            leg.name = known->first;
            leg.market = known->second;
            leg.proportion = stock.proportion;
            out.push_back(leg);
        }
        // The description travels on the first leg of each side that has legs.
        if (!out.empty())
            out.front().description = content.description;
    };
    take(content.longStocks, legs.longLegs);
    take(content.shortStocks, legs.shortLegs);
    // A sum of 100.4 divides by 100. Proportions given as fractions, such as 0.5 and 0.4, truncate
    // to 0 and stay as they are.
    NormaliseProportions(legs, std::trunc(sum));
    return legs;
}

int CalendarDaysBetween(int from, int to)
{
    // A date that is not valid gives 0 days, and with that no interest in CalcLegFee.
    if (!IsValidDate(from) || !IsValidDate(to))
        return 0;
    return DateToDays(to) - DateToDays(from);
}

// Commission and extra rates are parts of 10000, interest is percent a year. Opening 1000 at price
// 10 is a value of 10000: rates of 3 and 3 give 6, but a minimum of 5 counts twice, so the
// commission is 10.
double CalcLegFee(const STRATEGYTLLEG& leg, double price, int phase, int today, const FEERATEALLDATA& rates)
{
    if (leg.targetQty <= 0 || leg.openedQty <= 0)
        return 0;
    const CreditFeeRates* block = leg.market == "SH"   ? &rates.shanghaiCredit
                                  : leg.market == "SZ" ? &rates.shenzhenCredit
                                                       : nullptr;
    if (!block)
        return 0;
    const double commissionRate = block->buyRate + block->sellRate;
    const double extraRate = block->buyExtraRate + block->sellExtraRate;
    const double minimum = block->minimumFee * 2.0;
    const double value = price * leg.openedQty;
    const bool closing = phase >= TL_CLOSING;

    // While closing, the commission rests on the amount paid at opening, but the extra fees still
    // follow the given price.
    const double commission = std::max((closing ? leg.openAmount : value) * commissionRate / 10000, minimum);
    const double extra = price > 0 ? value * extraRate / 10000 : 0;
    double interest = 0;
    if (closing) {
        const int days = CalendarDaysBetween(leg.openDate, today);
        const std::string_view kind = GetTradeKindText(leg.side, leg.creditKind);
        // Only the two borrowing kinds bear interest: 8 percent on an open amount of 10000 over 30
        // days is 0.08 * 10000 * 30 / 365, about 65.75.
        if (kind == "融资买入")
            interest = block->financingInterest / 100 * leg.openAmount * days / 365;
        else if (kind == "融券卖出")
            interest = block->lendingInterest / 100 * leg.openAmount * days / 365;
    }
    return commission + extra + interest;
}

std::string RefusedStatus(const STRATEGYTLLEG& row, bool opening)
{
    return Format(opening ? "开仓失败-%s (%s)" : "平仓失败-%s (%s)", GetTradeKindText(row.side, row.creditKind),
                  row.lastReport.szErrorText.view());
}

// The order of the tests is the order of precedence: a lost account hides unread orders, and both
// hide the phase. Progress counts whole legs, so 1 of 4 opened is 25 percent; no legs at all shows
// 0 and avoids dividing by zero.
std::string FormatTLProgress(const STRATEGYTLHEAD& head)
{
    const int legs = head.longCount + head.shortCount;
    // What it last knew of its orders stands still while its account cannot tell more.
    if (head.accountDown != ACCOUNT_UP)
        return Format("账号%s%s", head.fundAccount.view(),
                      head.accountDown == ACCOUNT_LINK_LOST ? "连接中断" : "未登录");
    if (head.ordersUnread)
        return std::string(trading::kStateUnknown);
    switch (head.phase) {
    case TL_OPENING:
        return legs <= 0 ? std::string("正在开仓(0%)")
                         : Format("正在开仓(%.2f%%)", trading::ShownPercent(head.openedLegs * 100.0 / legs, 2));
    case TL_OPENED: return "开仓完成";
    case TL_CLOSING:
        // A leg that opened nothing counts as closed from the start.
        return legs <= 0 ? std::string("正在平仓(0%)")
                         : Format("正在平仓(%.2f%%)", trading::ShownPercent(head.closedLegs * 100.0 / legs, 2));
    case TL_CLOSED: return "平仓完成";
    default: return {};
    }
}

}  // namespace tt::strategy
