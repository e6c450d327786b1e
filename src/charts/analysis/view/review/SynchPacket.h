#pragma once

// What one review view tells another about its main window: a head, then the sections that changed.

#include "chartkernel/api/ChartRecords.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Classes.h"

#include <optional>
#include <span>
#include <vector>

namespace tt::charts {

/// The message that carries a packet: the buffer's address and its length.
inline constexpr UINT WM_SYNCH_REVIEW_PACKET = 0x0A6F;

/// The kinds of main window, as the commands that show them.
namespace SynchKind {
enum : std::uint32_t {
    None = 0,
    QuoteList = Screen::QuoteList,
    StarChart = Screen::StarChart,
    MultiList = Screen::MultiList,
    Intraday = Screen::Intraday,
    KLine = Screen::KLine,
    MultiChart = Screen::Grid,
};
}

/// The head of a packet. The cursor and the range are those of a K-line chart, else 0.
struct VQSYNCH_HEAD {
    std::int32_t headLength = sizeof(VQSYNCH_HEAD);
    std::int32_t reserved[2] = {};
    std::uint32_t kind = SynchKind::None;
    FixedText<20> code;
    FixedText<4> market;
    std::int32_t cursorDate = 0, cursorTime = 0;
    std::int32_t cursorPane = 0;
    float cursorValue = 0;
    std::int32_t firstDate = 0, firstTime = 0;
    std::int32_t lastDate = 0, lastTime = 0;
    std::int32_t showItems = 0, rightBlank = 0;
    std::uint8_t cursorShown = 0;
    std::uint8_t hasBars = 0;  ///< the dates and times above are those of loaded bars
    std::uint8_t dateLockSet = 0;
    std::uint8_t reserved2 = 0;
    std::int32_t listLength = 0, reservedLength = 0, layoutLength = 0;  ///< 0 for a section that is left out

    bool operator==(const VQSYNCH_HEAD&) const = default;
};
static_assert(sizeof(VQSYNCH_HEAD) == 96);

/// What a quote list shows: its class, its kind of day and its order.
struct VQSYNCH_LISTSTATE {
    VQTradeData_StockClassType classType;  ///< sent, not applied
    std::int8_t listKind = 0;
    std::int8_t minutePeriod = 0;
    std::uint8_t classLabelMark = 0;
    std::uint8_t reserved = 0;
    ListOrder order;
    SecurityKey cursorStock;

    bool operator==(const VQSYNCH_LISTSTATE& other) const;
};

/// A K-line chart's layout: its period, panes and scales.
using VQSYNCH_KCHARTLAYOUT = chartkernel::VQPRICE_KCHARTPARAMSET;

/// A packet as it arrived, its sections checked against its length.
struct SynchPacket {
    VQSYNCH_HEAD head;
    std::optional<VQSYNCH_LISTSTATE> list;
    std::optional<VQSYNCH_KCHARTLAYOUT> layout;
};

/// Lays out the head, then each section whose length the head gives.
std::vector<std::uint8_t> EncodeSynchPacket(const VQSYNCH_HEAD& head, const VQSYNCH_LISTSTATE& list,
                                            const VQSYNCH_KCHARTLAYOUT& layout);
/// Reads a packet; nothing when its head or a section does not fit in `bytes` or has a length of another record.
std::optional<SynchPacket> DecodeSynchPacket(std::span<const std::uint8_t> bytes);

/// The list state of a list description, and back; the class is not taken back.
VQSYNCH_LISTSTATE ListStateOf(const winInformation& list);
void ApplyListState(const VQSYNCH_LISTSTATE& state, winInformation& list);

/// The bar of a date and time among bars in ascending order: the last bar not later than it; with `dateOnly` the
/// last bar of the last date not later than `date`. The last bar when none is earlier; -1 without bars.
int FindBarByDateTime(int date, int time, bool dateOnly, std::span<const analysisdata> bars);

}  // namespace tt::charts
