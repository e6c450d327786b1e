#include "charts/analysis/view/guide/GuideView.h"

#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

constexpr UINT kChooseCommand = CVQWndABCMenu::Choose, kEscapeCommand = CVQWndABCMenu::Back;
constexpr UINT kNotModifying = 32010;
constexpr std::string_view kChoiceMarkets[] = {"SZ", "SH"};

}  // namespace

CVQABCView::CVQABCView()
{
    m_nViewKind = ViewKind::Guide;
    m_bCombinedPanID = 1;
}

int CVQABCView::OnCreate()
{
    if (CVQPLXChartView::OnCreate() == -1)
        return -1;
    // The analysis modes follow the guide menu's.
    m_nModeBase = 1;
    return 0;
}

bool CVQABCView::MenuIsMain() const
{
    return MainWindow<CVQWndABCMenu>() != nullptr;
}

GuideMenuHost::Outcome CVQABCView::OnItemSelected(const GuideMenuItem&)
{
    // The menu window has stored the item's index as the node's current one.
    VQABCMENU_NODE* node = m_tree.Current();
    const GuideTree::Outcome outcome = m_tree.Select(node->current, m_WinInfo);
    if (!outcome.notify)
        return outcome.result;

    m_busy = true;
    if (!outcome.code.empty()) {
        const bool known = outcome.market == 0 || outcome.market == 1;
        quotes::FillQuoteByCode(outcome.code, known ? kChoiceMarkets[outcome.market] : std::string_view{}, &m_StockHQ);
    }
    OnVQProcessor(m_tree.TopCommand(), {});
    // The list would keep the cursor on the current security, wherever that ranks. The screens change in posted
    // steps, which run first.
    if (outcome.fromTop) {
        Post([this] {
            if (auto* list = MainWindow<CVQWndPriceList>()) {
                list->SetCursorLine(0);
                list->SetFirstLine(0);
            }
        });
    }
    EndChoice();
    return outcome.result;
}

void CVQABCView::SetStockHQ(const stock_hq& quote)
{
    m_StockHQ = quote;
    m_busy = true;
    OnVQProcessor(m_tree.TopCommand(), {});
    EndChoice();
}

void CVQABCView::EndChoice()
{
    // The screens change in posted steps, which run first.
    Post([this] { m_busy = false; });
}

bool CVQABCView::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == kChooseCommand && MenuIsMain())
        m_busy = true;
    if (command == kEscapeCommand) {
        if (MenuIsMain()) {
            SetDocumentModify();
            return false;
        }
        if (m_nMainMode == m_nModeBase + ViewMode::List) {
            m_nMainMode = 0;
            ChangePLXChart(0);
            UpdatePropertyInfo();
        } else {
            CVQPLXChartView::OnVQProcessor(command, argument);
        }
        SetDocumentModify();
        return true;
    }
    // "多股同列" ends on the grid of intraday charts.
    if (command == GuideCommand::MultiChart) {
        m_gridSet.mode = GridMode::IntradayCharts;
        command = Screen::Grid;
    }
    const bool handled = CVQPLXChartView::OnVQProcessor(command, argument);
    if (command != kNotModifying)
        SetDocumentModify();
    return handled;
}

void CVQABCView::OnDynVQWndCreateAfter()
{
    CVQPLXChartView::OnDynVQWndCreateAfter();
    if (auto* menu = MainWindow<CVQWndABCMenu>()) {
        menu->SetOwners(&m_WinInfo, &m_StockHQ);
    } else if (m_busy && MainWindow<CVQWndKChart>()) {
        // The chart lays out its panes once it is shown.
        Post([this, period = m_tree.ChosenPeriod(), indicator = m_tree.ChosenIndicator()] {
            ApplyChoiceToKChart(period, indicator);
        });
    } else if (auto* grid = MainWindow<CVQWndMultiChart>(); grid && m_busy) {
        m_gridSet.mode = GridMode::IntradayCharts;
        grid->Invalidate();
    }
    m_busy = false;
}

void CVQABCView::ApplyChoiceToKChart(int period, int indicator)
{
    auto* chart = MainWindow<CVQWndKChart>();
    if (!chart)
        return;
    chart->ChangePeriod(period);
    const chartkernel::VQPRICE_KCHARTLINEID wanted{.kind = indicator};
    if (wanted.kind == 0)
        return;
    for (int pane = 0;; ++pane) {
        const auto line = chart->GetChartLine(pane, 0);
        if (!line)
            break;
        if (line->SameIndicator(wanted))
            return;
    }
    // The indicator goes to the pane that its definition asks for, not over the bars.
    chart->SetChartLine_AutoSet(wanted);
}

}  // namespace tt::charts
