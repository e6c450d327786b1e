/*
 * Shows the strategies of the underlying chosen in the title bar, with the legs and payoff of the
 * selected one. The child windows report to OnVQProcessor: a changed choice rebuilds m_table and
 * the list rows from one reading of the chain, and a selection is passed on to the legs and the
 * chart. Three timers load the option store, check it and repaint. Rows are addressed by their
 * index in m_table, so table and list have to be replaced together.
 */
#include "trading/arbitrage/optionlab/OptionLabView.h"

#include "quotes/hub/api/DataCommands.h"
#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/arbitrage/optionlab/Strategies.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"

namespace tt::optionlab {
namespace {

constexpr UINT kLoadTimer = 1000, kCheckTimer = 10001, kRepaintTimer = 1;
constexpr int kLoadPeriod = 3000, kCheckPeriod = 12000, kRepaintPeriod = 3000;
enum ChildId { kListId = 1, kLegsId = 2, kChartId = 3, kBarId = 4 };
constexpr int kBarHeight = 30;
/// The payoff chart's share of the width beside the legs: at 1600 pixels the leg list keeps room for all its columns.
constexpr float kChartShare = 0.16f;

}  // namespace

CVQView_OptionLab::CVQView_OptionLab()
    : m_list(MakeWnd<CVQList_OptionLab>()), m_legs(MakeWnd<CVQList_OPDetail>()), m_chart(MakeWnd<CVQWnd_TLModeChart>()),
      m_bar(MakeWnd<CVQWnd_OPTitle>(m_store))
{
    m_table.reserve(kStrategyCapacity);
}

CVQView_OptionLab::~CVQView_OptionLab() = default;

int CVQView_OptionLab::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    m_list->CreateDocked("List1", *this, kListId);
    m_legs->CreateDocked("List2", *this, kLegsId);
    m_chart->CreateDocked("WndChart", *this, kChartId);
    m_bar->CreateDocked("Title", *this, kBarId);
    m_bar->SetDockSize(-1, kBarHeight);
    // Each window is docked against one already named: the legs below the list, the chart beside
    // the legs, the bar above the list.
    DockVQWnd(*m_legs, m_list.get(), DockSide::Bottom, 0.4f);
    DockVQWnd(*m_chart, m_legs.get(), DockSide::Right, kChartShare);
    DockVQWnd(*m_bar, m_list.get(), DockSide::Top, 0.2f);
    SetTimer(kLoadTimer, kLoadPeriod);
    SetTimer(kCheckTimer, kCheckPeriod);
    SetTimer(kRepaintTimer, kRepaintPeriod);
    return 0;
}

void CVQView_OptionLab::OnTimer(UINT id)
{
    // A hidden view passes false, and the store then neither loads nor starts its worker. The
    // check tick runs in either case.
    if (id == kLoadTimer)
        m_store.OnLoadTick(IsWindowVisible());
    else if (id == kCheckTimer)
        m_store.OnCheckTick();
    else if (id == kRepaintTimer && IsWindowVisible() && !m_busy) {
        // Keeps a repaint tick that arrives while this one is still at work from starting a second
        // refresh.
        m_busy = true;
        m_list->Invalidate();
        m_legs->RefreshLegs();
        m_chart->Invalidate();
        m_busy = false;
    }
    CVQView::OnTimer(id);
}

void CVQView_OptionLab::OnShowWindow(bool shown)
{
    CVQView::OnShowWindow(shown);
    // Hiding the view, or a bar without an underlying, leaves the list's underlying as it is.
    if (const UnderlyingEntry* underlying = shown ? m_bar->Underlying() : nullptr)
        m_list->SetUnderlying(underlying->code, underlying->market);
}

bool CVQView_OptionLab::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    switch (command) {
    case TOP_NOTIFY_REBUILD: RebuildStrategies(); return true;
    case TOP_NOTIFY_SELECT: SelectStrategy(argument.As<int>()); return true;
    case TOP_NOTIFY_SHOW_STRATEGY:
        if (const auto* strategy = argument.As<const OptionStrategy*>())
            m_chart->SetStrategy(*strategy);
        return true;
    case quotes::DATA_NOTIFY_RELOAD: m_store.OnReload(); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

void CVQView_OptionLab::OpenKind(int choice)
{
    m_bar->SetKindChoice(choice);
    RebuildStrategies();
}

void CVQView_OptionLab::RebuildStrategies()
{
    // Cleared before the underlying is looked up, so that without one the list is emptied rather
    // than left with old strategies.
    m_table.clear();
    if (const UnderlyingEntry* underlying = m_bar->Underlying()) {
        m_chart->SetUnderlying(underlying->code, underlying->market);
        m_list->SetUnderlying(underlying->code, underlying->market);
        m_legs->SetUnderlying(underlying->code, underlying->market);
        const StrategyFilter filter{.expiry = m_bar->ExpiryFilter(), .strike = m_bar->StrikeFilter()};
        // The quotes are read once for all kinds, and the contracts indexed once.
        const ChainSnapshot chain = ReadChain(*underlying);
        const ContractIndex index(underlying->contracts);
        // Read after the list was given its underlying above, so that the price asked for belongs
        // to the new one.
        const double expected = m_list->ExpectedPrice();
        const int choice = m_bar->KindChoice();
        for (int kind = 0; kind < kStrategyKindCount; ++kind)
            if (choice == 0 || choice - 1 == kind)
                BuildStrategies(kind, m_table, *underlying, index, filter, chain, expected);
    }
    m_list->ReplaceRows(m_table);
    // The strategy that the legs and the payoff showed went with the old rows: they follow the cursor's row now.
    const int line = m_list->GetCursorLine();
    if (line >= 0 && line < std::ssize(m_table)) {
        // The cursor gives a line on screen, while SelectStrategy needs the record's index, so the
        // list translates it first.
        SelectStrategy(m_list->GetDataBufferRecord(line));
    } else {
        const OptionStrategy none;
        m_legs->ShowStrategy(none);
        m_chart->SetStrategy(none);
    }
}

void CVQView_OptionLab::SelectStrategy(int index)
{
    // A selection can name a row that the last rebuild removed; the legs and the chart then keep
    // what they show.
    if (index < 0 || index >= std::ssize(m_table))
        return;
    // The list's rows are fresher than the table: the refresh thread recalculates them.
    const std::vector<OptionStrategy> rows = m_list->RowsNow();
    // The rows are a copy held for this call, so the reference stays valid for both windows. The
    // table serves when the list has fewer rows than the index needs.
    const OptionStrategy& strategy = index < std::ssize(rows) ? rows[index] : m_table[index];
    m_legs->ShowStrategy(strategy);
    m_chart->SetStrategy(strategy);
}

}  // namespace tt::optionlab
