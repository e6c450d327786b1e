#include "charts/analysis/view/AlarmTexts.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "frameworkapi/quoteengine/PriceText.h"

namespace tt::charts {
namespace {

std::string Word(std::string_view text)
{
    return Tr(text, TextGroup::Monitor);
}

/// A price of four implied decimals, with as many as the security has.
std::string PriceText(std::string_view word, std::int32_t value, int decimals)
{
    // With no decimals the point stays; one decimal, or a number that a price does not have, writes all four.
    if (decimals == 0)
        return std::string(word) + TruncatedPriceText(value, 0) + ".";
    return std::string(word) + TruncatedPriceText(value, decimals == 2 || decimals == 3 ? decimals : 4);
}

}  // namespace

std::string FormatShortAlarmText(const ShortAlarmItem& item)
{
    using enum ShortAlarmKind;
    const double percent = item.value / 10000.0;
    switch (item.kind) {
    case Volume:
    case LargeVolume: return Format("%s%d", Word("成交量"), item.value);
    case Amount: return Format("%s%d", Word("成交额"), item.value);
    case MinuteRise:
    case MinuteRiseAgain: return Format("%d%s%4.2f%%", item.minutes, Word("分钟涨幅"), percent);
    case MinuteFall:
    case MinuteFallAgain: return Format("%d%s%4.2f%%", item.minutes, Word("分钟跌幅"), percent);
    case SealedLimitUp: return Word("封涨停板");
    case LimitUp: return Word("涨停板");
    case OpenedLimitUp: return Word("打开涨停板");
    case SealedLimitDown: return Word("封跌停板");
    case LimitDown: return Word("跌停板");
    case OpenedLimitDown: return Word("打开跌停板");
    case NewHigh: return Word("创新高");
    case NewLow: return Word("创新低");
    case RecordVolume: return Word("创天量");
    case BreaksAbove: return PriceText(Word("上破"), item.value, item.decimals);
    case BreaksBelow: return PriceText(Word("下破"), item.value, item.decimals);
    case Turnover: return Word("换手率");
    default: return {};
    }
}

}  // namespace tt::charts
