#pragma once

// What the combined board is made of.

#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/DynAlarmList.h"
#include "charts/analysis/api/KChartMini.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/boards/combined/HongKongIndicators.h"

namespace tt::charts {

struct CVQWndCombinedPan::Painters {
    explicit Painters(CWnd& host)
        : main(host), book(host), map(host), statistics(host), facts(host), indicators(host), market(host),
          hongKong(host), ticks(host)
    {
    }

    std::array<CVQDrawPricePan*, 8> Boards()
    {
        return {&main, &book, &map, &statistics, &facts, &indicators, &market, &hongKong};
    }

    CVQDrawPricePan main, book, map, statistics, facts, indicators, market, hongKong;
    CVQDrawPriceTick ticks;
    std::optional<HongKongIndicators> hongKongValues;
};

/// Where everything lies; what is not shown has an empty rectangle.
struct CVQWndCombinedPan::Layout {
    CRect main;
    CRect book;
    CRect ticks;
    CRect tickTabs;
    CRect lower;
    CRect lowerTabs;
    CRect steps;   ///< the list of single trades
    CRect alarms;  ///< or the Hong Kong indicators
};

/// The windows that are created when they are first shown.
struct CVQWndCombinedPan::Children {
    winInformation membersInformation;
    ListOrder membersOrder;
    StockPosition membersOf = kNoPosition;
    std::array<std::int32_t, 4> membersWidths{};  ///< the hidden key column, name, price and change
    OwnedWnd<CVQWnd> members;

    MiniKChartSettings kLineSettings;
    OwnedWnd<CVQWndKChart_Mini> kLine;

    MiniRChartSettings intradaySettings;  ///< the chart writes the user's edits back
    OwnedWnd<CVQWndRealChart_Mini> intraday;
    std::array<std::int32_t, 16> stepWidths{30, 54, 54, 48, 18, 18, 18, 54, 54};
    std::array<std::uint8_t, 16> stepHidden{0, 0, 0, 0, 1, 1, 1, 1, 1};
    VQStepListSet stepSet;
    OwnedWnd<CVQWndStepList> steps;

    VQLISTSET_FONT alarmFont;
    VQLISTSET_COLOR alarmColor{.row = {0xFFFFFF, 0, 0}};
    VQLISTSET_SET alarmSet;
    DynAlarmColors alarmColors;
    OwnedWnd<CVQWndDynAlarmList> alarms;
};

}  // namespace tt::charts
