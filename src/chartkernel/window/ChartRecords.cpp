/*
 * Fills the chart's settings, fonts and colours with their defaults, and gathers what a read of
 * bars needs. A period's multiple goes from the settings through MultipleOf and Multiple into
 * DateType, and Packet joins that with the quote, the rights settings and the bar tables of the
 * control block. The control block reaches the settings through its paramSet pointer, which must
 * be set before Packet is called.
 */
#include "chartkernel/api/ChartCtrl.h"
#include "formula/api/IndicatorKeys.h"

#include <bit>

namespace tt::chartkernel {

VQPRICE_KCHARTPARAMSET VQPRICE_KCHARTPARAMSET::Defaults()
{
    using Key = formula::IndicatorKey;
    constexpr int kinds[] = {Key::KLine,    Key::Volume, Key::KD,    Key::MACD,  Key::RSI,
                             Key::Turnover, Key::CR,     Key::Alpha, Key::Macro, Key::BIAS};
    VQPRICE_KCHARTPARAMSET set;
    // Row n holds n - 1 rising fractions, one for each border between n panes: row 3 has 0.6 and
    // 0.8, while rows 0 and 1 need none.
    set.proportions = {{
        {},
        {},
        {0.6f},
        {0.6f, 0.8f},
        {0.5f, 0.65f, 0.8f},
        {0.4f, 0.55f, 0.7f, 0.85f},
        {0.4f, 0.52f, 0.64f, 0.76f, 0.88f},
        {0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f},
        {0.4f, 0.5f, 0.6f, 0.68f, 0.76f, 0.84f, 0.92f},
        {0.32f, 0.4f, 0.52f, 0.6f, 0.68f, 0.76f, 0.84f, 0.92f},
        {0.3f, 0.44f, 0.51f, 0.58f, 0.65f, 0.72f, 0.79f, 0.86f, 0.93f},
        {0.3f, 0.37f, 0.44f, 0.51f, 0.58f, 0.65f, 0.72f, 0.79f, 0.86f, 0.93f},
        {0.23f, 0.3f, 0.37f, 0.44f, 0.51f, 0.58f, 0.65f, 0.72f, 0.79f, 0.86f, 0.93f},
    }};
    for (std::size_t pane = 0; pane < std::size(kinds); ++pane)
        set.paneLines[pane].kind = kinds[pane];
    return set;
}

// The pointer leads into this object, so writing through it changes the setting. It is null for a
// period that has no multiple.
std::int16_t* VQPRICE_KCHARTPARAMSET::MultipleOf(int somePeriod)
{
    switch (somePeriod) {
    case Period::NMinutes: return &nMinutes;
    case Period::NDays: return &nDays;
    case Period::NWeeks: return &nWeeks;
    case Period::NMonths: return &nMonths;
    case Period::NSeconds: return &nSeconds;
    default: return nullptr;
    }
}

int VQPRICE_KCHARTPARAMSET::Multiple() const
{
    const std::int16_t* multiple = const_cast<VQPRICE_KCHARTPARAMSET*>(this)->MultipleOf(period);
    // A stored 0 counts as 1, and so does a period without a multiple.
    return multiple ? std::max<int>(*multiple, 1) : 1;
}

datetypedef VQPRICE_KCHARTPARAMSET::DateType() const
{
    return {period, Multiple(), intradayDays, static_cast<TradingDayMode>(tradingDays)};
}

GUID VQPRICE_KCHARTPARAMSET::OldPaneGuid(int pane) const
{
    using Table = std::array<GUID, kMaxPanes>;
    // The table of kMaxPanes GUIDs is pieced together from oldPaneGuids and the first bytes of
    // proportions, so the result means something only while proportions still holds the rest of
    // such a table. A pane out of range makes at() throw.
    std::array<char, sizeof(Table)> bytes;
    std::memcpy(bytes.data(), &oldPaneGuids, sizeof oldPaneGuids);
    std::memcpy(bytes.data() + sizeof oldPaneGuids, &proportions, bytes.size() - sizeof oldPaneGuids);
    return std::bit_cast<Table>(bytes).at(pane);
}

VQKCHARTDATA_FONT VQKCHARTDATA_FONT::Defaults(int size)
{
    const bool small = size == 12;
    return {.label = {size, false, false, "宋体"},
            .value = {size, !small, false, small ? "宋体" : "Tahoma"},
            .large = {size + 4, true, false, small ? "Tahoma" : "Arial"}};
}

VQKCHARTDATA_COLOR VQKCHARTDATA_COLOR::Defaults(int colorStyle)
{
    switch (colorStyle) {
    case 0:
        return {0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0x0000FF, 0x008000, 0xFF0000, 0xFF0000, 0x008080, 0, 0x00FFFF, 0x5BC1FF};
    case 2:
        return {0xC0C0C0, 0xC0C0C0, 0,        0, 0x000080, 0x0000FF, 0x00FF00,
                0xFFFFFF, 0xFFFF00, 0x00FFFF, 0, 0xC0A080, 0x666666};
    default:
        return {0xC0C0C0, 0xFFFF00, 0,        0, 0x282828, 0x5454FF, 0x91FD62,
                0xC0C0C0, 0xFFFF00, 0x00FFFF, 0, 0x503820, 0x282828};
    }
}

Mb1900KDataPacket VQPRICE_KCHARTCTRL::Packet()
{
    Mb1900KDataPacket packet;
    packet.quote = quote;
    packet.period = paramSet->DateType();
    packet.exRights = static_cast<ExRightsMode>(paramSet->exRights);
    packet.exRightsDate = paramSet->exRightsDate;
    packet.cleanPrice = paramSet->cleanPrice;
    packet.historyDate = historyDate;
    packet.bars = bars;
    packet.capital = capital;
    packet.reports = reports;
    packet.count = count;
    return packet;
}

}  // namespace tt::chartkernel
