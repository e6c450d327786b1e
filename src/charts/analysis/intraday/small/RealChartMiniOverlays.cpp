// The securities that the small intraday chart lays over its minute map.

#include "base/Text.h"
#include "charts/analysis/api/RealChartMini.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

namespace {

constexpr std::size_t kMostOverlays = 7, kMostOfAKind = 4, kLongestCode = 12;

}  // namespace

std::vector<std::pair<SecurityKey, CVQWndRealChart_Mini::Overlay::Kind>> CVQWndRealChart_Mini::TagCodes() const
{
    std::vector<std::pair<SecurityKey, Overlay::Kind>> codes;
    const BaseData_HZ* finance = m_StockHQ.finance;
    if (!finance)
        return codes;
    const auto add = [&](std::uint8_t wanted, std::string_view text, Overlay::Kind kind) {
        const std::size_t most = std::min(codes.size() + kMostOfAKind, kMostOverlays);
        for (std::string_view code : Split(Trim(text), ":"))
            // Each is a market and a code: "SH600000".
            if (wanted == 1 && code.size() > 2 && code.size() <= kLongestCode && codes.size() < most)
                codes.push_back({{code.substr(0, 2), code.substr(2)}, kind});
    };
    add(m_RChartSet.overlayDerivative, finance->derivedCodes.view(), Overlay::Derivative);
    add(m_RChartSet.overlayUnderlying, finance->underlying.view(), Overlay::Underlying);
    add(m_RChartSet.overlayRelated, finance->relatedCodes.view(), Overlay::Related);
    return codes;
}

void CVQWndRealChart_Mini::ReadOverlays()
{
    const auto codes = m_RChartSet.mode == VQPRICE_RCHARTSET::Minutes ? TagCodes() : decltype(TagCodes()){};
    std::vector<Overlay> overlays;
    for (const auto& [security, kind] : codes) {
        const auto quote = quotes::GetQuoteByCode(security.code.view(), security.market.view());
        if (!quote)
            continue;
        auto held = std::ranges::find_if(m_Overlays, [&](const Overlay& overlay) {
            return overlay.security.code.view() == security.code.view() &&
                   overlay.security.market.view() == security.market.view();
        });
        Overlay overlay = held != m_Overlays.end() ? std::move(*held) : Overlay{.security = security};
        overlay.kind = kind;
        // Read again only when it has traded since, or the days differ.
        if (overlay.tickCount != quote->tickCount || overlay.map.earlierDays != Days() ||
            overlay.map.callAuction != m_MinuteMap.callAuction) {
            overlay.tickCount = quote->tickCount;
            overlay.map.quote = *quote;
            overlay.map.earlierDays = Days();
            overlay.map.callAuction = m_MinuteMap.callAuction;
            overlay.map.dailyAverage = m_MinuteMap.dailyAverage;
            quotes::ReadMinuteMap(quote->position, m_nHistoryDate > 0 ? m_nHistoryDate : 0, overlay.map);
        }
        overlays.push_back(std::move(overlay));
    }
    m_Overlays = std::move(overlays);
}

std::vector<SecurityKey> CVQWndRealChart_Mini::Overlays() const
{
    std::vector<SecurityKey> shown;
    for (const Overlay& overlay : m_Overlays)
        if (!overlay.map.rows.empty())
            shown.push_back(overlay.security);
    return shown;
}

}  // namespace tt::charts
