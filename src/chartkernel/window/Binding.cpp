// The instrument and period of a chart, and its refresh.

#include "base/Bytes.h"
#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/window/ChartReader.h"
#include "chartkernel/window/Summary.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/PopTip.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"

namespace tt::chartkernel {
namespace {

// Points a chart at an instrument and period and has its data read again. Setters change the
// members first and then go through Reread or TimerReflash to m_reader, which does the reading.
// Showing and hiding the window starts and stops the timer and the data channels. The rest turns
// bars into clipboard text, with a stretch also described in a format that the paste menu item
// looks for.
constexpr UINT kFlickerTimer = 1000;
constexpr int kFlickerPeriod = 1000;

// One list for all charts. Each setter replaces it, which ends the validity of spans returned
// earlier by GetOperateStockCode.
std::vector<quotes::VQLPARAM_STOCKCODE> g_operateCodes;

}  // namespace

void CVQWndPLXBaseChart::SetStockHQ(stock_hq* quote)
{
    if (!quote)
        return;
    // Keeps the caller's pointer as well as a copy, so the quote must live as long as the chart
    // uses it. Null leaves the old instrument in place.
    m_KChartCtrl.quote = m_pStockHQ = quote;
    m_StockHQ = *quote;
    m_bQuoteChanged = true;
}

void CVQWndPLXBaseChart::SetKChartStockCode(const stock_hq& quote)
{
    // Has to be compared before the next assignment overwrites the old position.
    if (quote.position != m_StockHQ.position)
        Invalidate();
    m_StockHQ = quote;
    // Passes the chart's own copy, so the chart does not depend on the lifetime of the caller's
    // quote.
    SetStockHQ(&m_StockHQ);
    TimerReflash();
}

void CVQWndPLXBaseChart::SetOperateStockCode(const stock_hq* quote)
{
    g_operateCodes.clear();
    if (quote)
        g_operateCodes.push_back(quotes::GetCodeInfo(quote->code, quote->market));
}

void CVQWndPLXBaseChart::SetOperateStockCode(std::span<const quotes::VQLPARAM_STOCKCODE> codes)
{
    // Builds a new vector before assigning, so a span of the list itself may be passed in.
    g_operateCodes = std::vector(codes.begin(), codes.end());
}

std::span<const quotes::VQLPARAM_STOCKCODE> CVQWndPLXBaseChart::GetOperateStockCode()
{
    return g_operateCodes;
}

void CVQWndPLXBaseChart::TimerReflash()
{
    m_reader->Refresh();
}

void CVQWndPLXBaseChart::ReadKData()
{
    m_reader->Read();
}

bool CVQWndPLXBaseChart::IsReadingBehind() const
{
    return m_reader->IsReadingBehind();
}

void CVQWndPLXBaseChart::Reread(int mode)
{
    m_nLastStockKey = mode;
    // In history mode the chart must return to its replayed date, not to current data.
    if (m_bHistoryMode)
        PlayHistoryDate(m_nHistoryDate);
    else
        TimerReflash();
}

void CVQWndPLXBaseChart::ReloadData()
{
    m_reader->Reload();
}

void CVQWndPLXBaseChart::ChangePeriod(int period, int multiple)
{
    // The same period with a multiple of 0 does nothing; with a multiple of 5 it goes on and reads
    // again.
    if (period == m_KChartParamSet.period && multiple <= 0)
        return;
    m_KChartParamSet.period = static_cast<std::int16_t>(period);
    // Periods without a multiple yield null and are skipped. The value is capped to fit 16 bits:
    // 40000 becomes 32767.
    if (std::int16_t* n = m_KChartParamSet.MultipleOf(period); n && multiple > 0)
        *n = static_cast<std::int16_t>(std::min(multiple, INT16_MAX));
    m_nPendingPeriod = -1;
    // Set before the layout and the read below, so that both already find the new state.
    m_KChartCtrl.repositioned = m_bHistoryReload = true;
    SetWndKChartLinePos();
    Reread();
    if (m_pWndDataRect)
        m_pWndDataRect->Invalidate();
}

// The three buffers always get the same length. The outputs of the lines are freed because they
// were calculated for the old buffers.
void CVQWndPLXBaseChart::RenewDataBuffer(int capacity)
{
    m_KChartCtrl.capacity = capacity;
    m_KChartCtrl.bars.resize(capacity);
    m_KChartCtrl.capital.resize(capacity);
    m_KChartCtrl.reports.resize(capacity);
    ClearChartLineBuffer();
}

void CVQWndPLXBaseChart::ClearChartLineBuffer()
{
    for (CVQWndChartLine* pane : Panes())
        for (const auto& line : pane->GetLineList())
            line->FreeCalcOutputs();
}

void CVQWndPLXBaseChart::CloseTeleChannel()
{
    m_reader->Close();
    for (CVQWndChartLine* pane : Panes())
        for (const auto& line : pane->GetLineList())
            line->CloseTeleChannels();
}

void CVQWndPLXBaseChart::OnShowWindow(bool shown)
{
    m_bFlicker = false;
    if (shown) {
        SetTimer(kFlickerTimer, kFlickerPeriod);
        // Hiding closed the channels, so the data must be loaded afresh. The message is posted and
        // thus handled only after this call has returned.
        if (m_reader->IsClosed())
            PostMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD);
        SetCursorMouseMoveWait(kMouseMoveWait);
        return;
    }
    KillTimer(kFlickerTimer);
    m_pHotObject = nullptr;
    HideVQPopTip();
    CloseTeleChannel();
    for (CVQWndChartLine* pane : Panes())
        pane->OnShowWindowLines(false);
}

void CVQWndPLXBaseChart::OnTimer(UINT id)
{
    if (id == kFlickerTimer)
        DrawFlicker();
}

void CVQWndPLXBaseChart::AddPastePatternItem(CMenu& menu) const
{
    const CVQWndChartLine* pane = Pane(m_KChartCtrl.pressedPane);
    const CVQChartLine* main = pane ? pane->GetMainLine() : nullptr;
    // Offered only if the pressed pane's main line is the K-line and the clipboard holds a copied
    // stretch.
    if (!main || main->Kind() != formula::IndicatorKey::KLine || GetDataFromClipboard(kKDataClipboardFormat).empty())
        return;
    menu.AddSeparator();
    menu.Add(PaneCommand::PastePattern, GetVFCLanguageString(TextGroup::AnalysisMenu, "粘贴K线对比形态"));
}

// Every column, the last included, ends with a tab, in the heading as in the rows. The price
// format comes from m_pStockHQ, which must not be null.
std::string CVQWndPLXBaseChart::BarsText(std::span<const analysisdata> bars) const
{
    constexpr int closingTime = TimeToSeconds(163000);
    const int period = m_KChartParamSet.period;
    const bool wholeDays = period >= Period::Day && period <= Period::Month;
    const std::string_view price = PriceFormatOf(m_pStockHQ->decimals);

    std::string text = "Date\tTime\tOpen\tHigh\tLow\tClose\tVolume\tTurnover\t\r\n";
    for (const analysisdata& bar : bars) {
        // Day to month bars show 16:30:00. Otherwise the time is in seconds since midnight: 34500
        // gives " 9:35:00".
        const int time = wholeDays ? closingTime : bar.time;
        text += Format("%d-%02d-%02d\t%2d:%02d:%02d\t", YearOf(bar.date), MonthOf(bar.date), DayOf(bar.date),
                       time / 3600, time / 60 % 60, time % 60);
        for (double value : {bar.open, bar.high, bar.low, bar.close})
            text += Format(price, value) + '\t';
        text += Format("%1.0f\t%1.0f\t\r\n", bar.volume, bar.amount);
    }
    return text;
}

void CVQWndPLXBaseChart::CopyDataToClipboard() const
{
    CopyTextToSysClipboard(BarsText(m_KChartCtrl.Bars()));
}

void CVQWndPLXBaseChart::CopyStretchToClipboard(int first, int last) const
{
    const auto bars = m_KChartCtrl.Bars();
    // Both ends are included. An empty chart also stops here, since no last index is below a size
    // of 0.
    if (first < 0 || first > last || last >= static_cast<int>(bars.size()) || !m_pStockHQ)
        return;
    const quotes::VQLPARAM_KCHARTDATACOPY stretch{
        .market = MarketOf(m_pStockHQ->position),
        .code = m_pStockHQ->code,
        .fromDate = bars[first].date,
        .fromTime = bars[first].time,
        .toDate = bars[last].date,
        .toTime = bars[last].time,
        .period = m_KChartParamSet.DateType(),
        .exRights = static_cast<ExRightsMode>(m_KChartParamSet.exRights),
        .cleanPrice = m_KChartParamSet.cleanPrice != 0,
    };
    // The chart's own format carries only the instrument, range and settings, while the text holds
    // the bars: 3 to 5 gives subspan(3, 3). The tt:: is needed because the member function of the
    // same name would hide this one.
    tt::CopyDataToClipboard(kKDataClipboardFormat, BytesOf(stretch), BarsText(bars.subspan(first, last - first + 1)));
}

}  // namespace tt::chartkernel
