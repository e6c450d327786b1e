// The windows inside the combined board.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/boards/combined/CombinedParts.h"
#include "quotes/hub/api/ClassLookup.h"

namespace tt::charts {
namespace {

/// Shows a window inside the frame of an area, or hides it when the area is empty.
void Place(CVQWnd* window, const CRect& area)
{
    if (!window)
        return;
    const CRect inside = area.Deflated(1, 1);
    if (!inside.IsRectEmpty() && window->GetRectInParent() != inside)
        window->MoveWindow(inside);
    window->ShowWindow(!inside.IsRectEmpty());
}

/// The class whose members make up an index; none when it is not known.
VQTradeData_StockClassType ClassOfIndex(const stock_hq& index)
{
    const int market = MarketOf(index.position);
    // A delivered index is known by its market and code (one of market HZ by its code alone); one of the user's
    // goes by its class.
    const std::string key = market == Market::HZ || market == Market::MI
                                ? index.code.str()
                                : std::string(index.market.view()) + index.code.str();
    const auto found =
        quotes::FindTypeOfIndex(key, {index.classId, index.classPosition, IsMarket(market) ? MarketBit(market) : 0});
    return found ? found->classType : VQTradeData_StockClassType{.position = VQTradeData_StockClassType::kNothing};
}

}  // namespace

void CVQWndCombinedPan::ShowMembersOfIndex()
{
    Children& children = *m_children;
    if (!children.members) {
        auto list = MakeWnd<CVQWndPriceList>();
        list->SetToMultiFlag(ListMode::CombinedBoard);
        list->CVQWnd::Create("行情列表", this);
        list->SetPriceListSet(&children.membersInformation, m_look.fieldColors, m_look.color);
        list->SetMultiHotType(&children.membersOrder, true);
        children.members = std::move(list);
    }
    if (std::exchange(children.membersOf, m_quote->position) != m_quote->position)
        static_cast<CVQWndPriceList&>(*children.members).ShowClass(ClassOfIndex(*m_quote));
}

void CVQWndCombinedPan::SizeMembersColumns()
{
    // Four characters of a name, eight digits of a price and of a change, the last no wider than the lines leave.
    auto& list = static_cast<CVQWndPriceList&>(*m_children->members);
    list.CalcRect();
    const int name = 4 * m_look.font->caption.Font().Height() + 4;
    const int price = 4 * m_look.font->value.Font().Height() + 4;
    const int change = std::clamp(list.GetListRect().Width() - name - price, 0, price - 4);
    const std::array<std::int32_t, 4> widths{0, name, price, change};
    const auto shown = std::span(list.Header().columns).first(widths.size());
    if (!std::ranges::equal(widths, shown, {}, {}, &VQPRICELIST_FIELDSET::pixelWidth)) {
        m_children->membersWidths = widths;
        list.SetHotColWidth(&m_children->membersWidths);
    }
}

void CVQWndCombinedPan::ShowKLine()
{
    auto& chart = m_children->kLine;
    if (!chart) {
        chart = MakeWnd<CVQWndKChart_Mini>();
        chart->Create("K线", this);
        chart->SetKChartSet2(m_children->kLineSettings);
    }
    if (m_quote->code != chart->Quote().code || m_quote->market != chart->Quote().market)
        chart->SetStockHQ(*m_quote);
}

void CVQWndCombinedPan::ShowIntraday()
{
    auto& chart = m_children->intraday;
    if (!chart) {
        chart = MakeWnd<CVQWndRealChart_Mini>();
        chart->Create("走势图", this);
        MiniRChartSettings& own = m_children->intradaySettings;
        chart->SetToRChartPan(&own.fonts, &own.colors, &own.set);
        chart->SetSetInfo(m_look.fieldColors, m_look.color, CVQWndRealChart_Mini::HostKind::Board, m_fieldSet);
    }
    if (m_quote->code != chart->Quote().code || m_quote->market != chart->Quote().market)
        chart->SetRChartStockCode(*m_quote);
}

void CVQWndCombinedPan::ShowSteps()
{
    Children& children = *m_children;
    if (!children.steps) {
        auto list = MakeWnd<CVQWndStepList>();
        list->SetHeadWidthExt(children.stepWidths.data(), children.stepHidden.data());
        list->SetStepListSet(&children.stepSet);
        list->Create(Tr("逐笔成交", TextGroup::QuoteBoard), this);
        list->SetSetInfo(m_look.color, m_look.fieldColors);
        CVQWndStepList* shown = list.get();
        // A tick chosen on the board marks its trades in the list, and a trade chosen there marks its tick.
        m_painters->ticks.onSelectTrades = [shown](int from, int to) { shown->MarkStepListData(from, to); };
        children.steps = std::move(list);
    }
    children.steps->SetStockHQ(m_quote);
    children.steps->TimerReflash();
}

void CVQWndCombinedPan::ShowAlarms()
{
    Children& children = *m_children;
    if (!children.alarms) {
        auto list = MakeWnd<CVQWndDynAlarmList>();
        list->Create(Tr("报警", TextGroup::QuoteBoard), this);
        list->SetAlarmSet(&children.alarmFont, &children.alarmColor, &children.alarmSet, &children.alarmColors);
        if (m_look.color)
            list->SetVQScrollColorSet(m_look.color->scroll);
        children.alarms = std::move(list);
    }
    children.alarms->SetStockHQ(m_quote);
    children.alarms->TimerReflash();
}

void CVQWndCombinedPan::OnBeforeSaveRegistSaveData()
{
    if (m_children && m_children->kLine)
        m_children->kLineSettings = m_children->kLine->Settings();
    if (m_children && m_children->steps)
        m_children->steps->OnBeforeSaveRegistSaveData();
}

void CVQWndCombinedPan::PlaceChildren(const Layout& layout)
{
    if (ShowsMembers())
        ShowMembersOfIndex();
    Place(m_children->members.get(), ShowsMembers() ? layout.ticks : CRect{});
    if (ShowsMembers())
        SizeMembersColumns();

    const bool showsKLine = m_quote && LowerTab() == BoardTab::KLine;
    if (showsKLine)
        ShowKLine();
    Place(m_children->kLine.get(), showsKLine ? layout.lower : CRect{});

    const bool showsIntraday = m_quote && LowerTab() == BoardTab::Intraday;
    if (showsIntraday)
        ShowIntraday();
    Place(m_children->intraday.get(), showsIntraday ? layout.lower : CRect{});
    const bool showsSteps = m_quote && !layout.steps.IsRectEmpty();
    if (showsSteps)
        ShowSteps();
    Place(m_children->steps.get(), showsSteps ? layout.steps : CRect{});

    // In Hong Kong the place holds the market's own indicators.
    const bool showsAlarms = m_quote && !layout.alarms.IsRectEmpty() && !ShowsHongKongIndicators();
    if (showsAlarms)
        ShowAlarms();
    Place(m_children->alarms.get(), showsAlarms ? layout.alarms : CRect{});
}

}  // namespace tt::charts
