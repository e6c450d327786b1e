// What the keyboard wizard's rows do in an analysis view: indexes, the market depth, and the user's own lists.

#include "base/Format.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/RealChart.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

/// The market of wizard rows that show a security's market depth beside its intraday chart, as a row's key holds it.
const decltype(SecurityKey::market) kDepthMarket{std::string_view{"$DEEP"}};
/// The assist window that shows it.
constexpr int kDepthWnd = 306;
/// The selector of a depth row that also shows the leading line.
constexpr int kWithLeadingLine = 1;
constexpr int kLeadingLine = 3;

}  // namespace

void CVQPLXChartView::ShowWizardIndex(const chartkernel::VQKeyTipMatchStruct& row)
{
    const bool depth = row.security.market.view() == kDepthMarket.view();
    if (depth) {
        stock_hq quote;
        if (quotes::FillQuoteByCode(row.security.code.view(), {}, &quote) == kNoPosition)
            return;
        m_StockHQ = quote;
        ApplyMode(m_bSimpleLayout ? 1 : ViewMode::Intraday);
        if (CVQWnd* shown = ShowAssistVQWnd(kDepthWnd, Showing::Show))
            shown->OnVQProcessor(row.parameter, std::intptr_t{row.detail});
        auto* chart = MainWindow<CVQWndRealChart>();
        if (!chart)
            return;
        chart->TimerReflash();
        if (row.detail == kWithLeadingLine && chart->m_RChartSet.showLead != 1) {
            chart->m_RChartSet.showLead = 1;
            chart->SetMinuteMapTagLine(kLeadingLine, 1);
        }
        return;
    }
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(row.security.code, row.security.market);
    ShowStock(stock, m_bSimpleLayout ? 1 : ViewMode::Intraday);
}

/// A row of the user's lists: "!06…" the self-selected lists, the others "我的股票n". The quote list shows the list
/// that it names, which is made when it is missing.
void CVQPLXChartView::ShowOwnList(const chartkernel::VQKeyTipMatchStruct& row)
{
    ShowListScreen(ListKind::Today, ListOrder::ByInstrument, true);
    std::optional<VQTradeData_StockClassType> chosen;
    const bool selfSelected = row.key.starts_with("!06");
    if (selfSelected) {
        const int entry = std::max(std::atoi(row.key.c_str() + 3) - 1, 0);
        if (const auto list = quotes::GetSelfTable_ABC(entry))
            chosen = list->type;
    }
    const int number = row.detail;
    const std::string_view stem = selfSelected ? "自选股" : "我的股票";
    const std::string name = number > 0 ? Format("%s%d", stem, number) : std::string(stem);
    if (const auto named = quotes::GetMyFirstStocks(name, number, false))
        chosen = named;
    if (chosen)
        ShowClass(*chosen);
}

}  // namespace tt::charts
