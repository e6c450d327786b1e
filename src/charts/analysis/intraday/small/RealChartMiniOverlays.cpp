// The securities that the small intraday chart lays over its minute map.

#include "base/Text.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/intraday/small/OverlayCodes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

namespace {

// The limits are 7 codes in total, 4 from one kind and 12 characters for a code with its
// two-letter market.
constexpr std::size_t kMostOverlays = 7, kMostOfAKind = 4, kLongestCode = 12;

}  // namespace

// Collects the codes in the order derivatives, underlying, related, so an earlier kind takes its
// places first.
std::vector<OverlayCode> ParseOverlayCodes(const BaseData_HZ& finance, bool derivatives, bool underlying, bool related)
{
    std::vector<OverlayCode> codes;
    const auto add = [&](bool wanted, std::string_view text, OverlayKind kind) {
        // Fixed before the loop, as codes grows within it. If the derivatives took 4, the
        // underlying may fill up to min(4 + 4, 7) = 7, which is 3 more, and none remain for the
        // related.
        const std::size_t most = std::min(codes.size() + kMostOfAKind, kMostOverlays);
        for (std::string_view code : Split(Trim(text), ":"))
            // Each is a market and a code: "SH600000".
            if (wanted && code.size() > 2 && code.size() <= kLongestCode && codes.size() < most)
                codes.push_back({{code.substr(0, 2), code.substr(2)}, kind});
    };
    add(derivatives, finance.derivedCodes.view(), OverlayKind::Derivative);
    add(underlying, finance.underlying.view(), OverlayKind::Underlying);
    add(related, finance.relatedCodes.view(), OverlayKind::Related);
    return codes;
}

// Rebuilds the list of overlays while keeping the maps already read. It runs after ReadRChartData,
// whose m_MinuteMap gives the auction and average options, so that the overlays' rows line up with
// the chart's.
void CVQWndRealChart_Mini::ReadOverlays()
{
    std::vector<OverlayCode> codes;
    // In the other modes, or without finance data, the list of codes stays empty and the overlays
    // held so far are dropped at the end.
    if (m_StockHQ.finance && m_RChartSet.mode == VQPRICE_RCHARTSET::Minutes)
        codes = ParseOverlayCodes(*m_StockHQ.finance, m_RChartSet.overlayDerivative == 1,
                                  m_RChartSet.overlayUnderlying == 1, m_RChartSet.overlayRelated == 1);
    std::vector<Overlay> overlays;
    for (const auto& [security, kind] : codes) {
        const auto quote = quotes::GetQuoteByCode(security.code.view(), security.market.view());
        if (!quote)
            continue;
        auto held = std::ranges::find_if(m_Overlays, [&](const Overlay& overlay) {
            return overlay.security.code.view() == security.code.view() &&
                   overlay.security.market.view() == security.market.view();
        });
        // Moves the held overlay with its map into the new list; a security that was not there
        // starts with an empty one, whose map is read below if its tick count or options differ.
        Overlay overlay = held != m_Overlays.end() ? std::move(*held) : Overlay{.security = security};
        overlay.kind = kind;
        // Read again only when it has traded since, or the days differ.
        if (overlay.tickCount != quote->tickCount || overlay.map.earlierDays != Days() ||
            overlay.map.callAuction != m_MinuteMap.callAuction) {
            overlay.tickCount = quote->tickCount;
            overlay.map.quote = *quote;
            // These options are set before the read and are what the test above compares with next
            // time.
            overlay.map.earlierDays = Days();
            overlay.map.callAuction = m_MinuteMap.callAuction;
            overlay.map.dailyAverage = m_MinuteMap.dailyAverage;
            quotes::ReadMinuteMap(quote->position, m_nHistoryDate > 0 ? m_nHistoryDate : 0, overlay.map);
        }
        overlays.push_back(std::move(overlay));
    }
    m_Overlays = std::move(overlays);
}

}  // namespace tt::charts
