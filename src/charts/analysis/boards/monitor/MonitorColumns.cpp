/*
 * Turns one quote record into a text and a colour for each column of the monitor strip. The kind
 * of security decides what a column means: currencies and indices fill some columns with other
 * figures and return early, while futures and ordinary securities share the last part. Columns
 * that are not assigned keep an empty text.
 */
#include "charts/analysis/boards/monitor/MonitorColumns.h"

#include "base/Format.h"

namespace tt::charts {
namespace {

using Info = quotes::VQStatusIndexInfo;

// A price of zero or below counts as unchanged, so a security without a price does not show as
// falling.
COLORREF PickMonitorColour(const VQSTOCKMONITOR_SET& set, const Info& info, double price)
{
    return price <= 0 || price == info.previousClose ? set.level : price > info.previousClose ? set.rise : set.fall;
}

std::string FormatMonitorPrice(const Info& info, double price)
{
    // Indexed by the number of decimals; a number outside 0 to 4 uses entry 2, which is two
    // decimals.
    constexpr std::string_view kFormats[] = {"%5.0f", "%6.2f", "%6.2f", "%6.3f", "%6.4f"};
    if (info.kind == Info::Kind::Index)
        return Format("%8.2f", price / kPriceScale);
    std::string text =
        Format(kFormats[info.decimals >= 0 && info.decimals <= 4 ? info.decimals : 2], price / kPriceScale);
    // One trailing zero is dropped at most: with three decimals 12.340 becomes 12.34, and with
    // four 1.2300 becomes 1.230.
    if (info.market == "HK" && info.decimals > 2 && text.ends_with('0'))
        text.pop_back();
    return text;
}

std::string HongKongAmount(double amount)
{
    // The unit is chosen before rounding, so 1,500,000 gives 1.50M while 999,999 still gives
    // 1000.00K.
    return amount < 1e3   ? Format(" $%4.2f", amount)
           : amount < 1e6 ? Format(" $%4.2fK", amount / 1e3)
           : amount < 1e9 ? Format(" $%4.2fM", amount / 1e6)
                          : Format(" $%4.2fB", amount / 1e9);
}

std::string HongKongVolume(double volume)
{
    return volume < 1e3   ? Format("%5.0f", volume)
           : volume < 1e6 ? Format("%5.2fK", volume / 1e3)
                          : Format("%5.2fM", volume / 1e6);
}

std::string Basis(double basis)
{
    return basis == 0 ? "[----  +0]" : Format("[%s%+4.0f]", basis > 0 ? "高水" : "低水", basis);
}

}  // namespace

std::array<MonitorText, VQSTOCKMONITOR_SET::ItemCount> MonitorTexts(const Info& info, const VQSTOCKMONITOR_SET& set)
{
    using enum VQSTOCKMONITOR_SET::Item;
    const bool hongKong = info.market == "HK";
    const auto priceText = [&](double price, std::string_view label = {}) {
        return MonitorText{std::string(label) + FormatMonitorPrice(info, price), PickMonitorColour(set, info, price)};
    };
    std::array<MonitorText, ItemCount> texts;
    texts[Name] = {std::string(Trim(info.name)), set.nameColor};
    texts[Arrow] = {info.trend == 'u' ? "↑" : info.trend == 'd' ? "↓" : "  ", info.trend == 'u' ? set.rise : set.fall};
    if (info.kind == Info::Kind::Forex) {
        // A currency has the other side's price and the day's range in place of turnover.
        texts[Change] = priceText(info.price);
        // For currencies lastVolume, amount and volume carry prices, so they go through the price
        // format and are coloured against the previous close. The Price column stays empty here.
        texts[ChangePercent] = priceText(info.lastVolume);
        texts[Amount] = priceText(info.amount, "H:");
        texts[Volume] = priceText(info.volume, "L:");
        return texts;
    }

    // Both prices are needed for a change; the flag also keeps the percentage below from dividing
    // by zero.
    const bool priced = info.price > 0 && info.previousClose > 0;
    const int change = priced ? info.price - info.previousClose : 0;
    const COLORREF color = PickMonitorColour(set, info, info.price);
    // Before the first trade the previous close stands in, in the level colour because info.price
    // is still zero.
    const int shownPrice = info.price > 0 ? info.price : info.previousClose;
    texts[Price] = {shownPrice > 0 ? FormatMonitorPrice(info, shownPrice) : "     ", color};
    texts[Change] = {priced ? FormatMonitorPrice(info, change) : "    ", color};
    // A previous close of 1000 and a price of 1025 give a change of 25 and +2.50%.
    texts[ChangePercent] = {Format("%+6.2f%%", priced ? change * 100.0 / info.previousClose : 0.0), color};

    if (info.kind == Info::Kind::Index) {
        if (priced)
            texts[Change].text = Format(hongKong ? "%+7.2f" : "%7.2f", PriceValue(change));
        // An index shows its turnover here, and the next three columns hold the numbers of rising,
        // falling and unchanged securities instead of volumes and side.
        texts[Amount] = {Format("%7.2f%s", info.amount / 1e8, "亿"), set.amount};
        texts[Volume] = {Format("%3d", info.counts.advancers), set.rise};
        texts[LastVolume] = {Format("%3d", info.counts.decliners), set.fall};
        texts[Side] = {Format("%3d", info.counts.unchanged), set.level};
        return texts;
    }

    const bool isFuture = info.kind == Info::Kind::Future;
    const bool abbreviated = hongKong && !isFuture;
    // For a future the amount field holds the basis, not a turnover.
    texts[Amount] =
        isFuture ? MonitorText{Basis(info.amount), set.level}
                 : MonitorText{hongKong ? HongKongAmount(info.amount) : Format("%6.2f%s", info.amount / 1e8, "亿"),
                               set.amount};
    texts[Volume] = {abbreviated ? HongKongVolume(info.volume) : Format("%6.0f", info.volume), set.volume};
    // Whole thousands are cut, not rounded: 12,900 shows as 12K. Below 1 the text is two blanks
    // rather than empty, so the column keeps its room.
    texts[LastVolume] = {abbreviated && info.lastVolume >= 1000 ? Format("%3ldK", info.lastVolume / 1000)
                         : info.lastVolume < 1                  ? "  "
                                                                : Format("%4ld", info.lastVolume),
                         set.fall};
    texts[Side] = {info.side == 'B' ? "B" : info.side == 'S' ? "S" : " ", info.side == 'B' ? set.rise : set.fall};
    return texts;
}

}  // namespace tt::charts
