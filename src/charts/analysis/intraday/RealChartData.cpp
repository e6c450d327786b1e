// What an intraday chart reads besides its bars, its overlays, and the commands of other modules.

#include "base/Text.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartList.h"
#include "formula/api/IndicatorKeys.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

using namespace chartkernel;
using formula::IndicatorKey;

// A code list is cut to kMostRelatedOfAKind codes of one kind and kMostRelated in all. The total
// therefore binds before three full kinds fit: four derivatives and four underlyings leave no room
// for a related code.
constexpr std::size_t kMostRelated = 8, kMostRelatedOfAKind = 4, kLongestCode = 16;

// Decides for the whole trade list whether single matches or ticks are read. Both conditions must
// hold, so a market with a data level above 0 still shows ticks until its first match has come in.
bool HasMatches(const stock_hq& quote)
{
    return quote.matchCount > 0 && quotes::GetDataLevel(quote.market) > 0;
}

}  // namespace

void CVQWndRealChart::SetStockHQ(stock_hq* quote)
{
    CVQWndPLXBaseChart::SetStockHQ(quote);
    if (m_pWndDataRect)
        m_pWndDataRect->Invalidate();
}

// Copies the hub's quote into m_StockHQ and points the chart at that copy. A code the hub does not
// know leaves the chart on its present security.
void CVQWndRealChart::ShowSecurity(std::string_view code, std::string_view market)
{
    if (const auto quote = quotes::GetQuoteByCode(code, market)) {
        m_StockHQ = *quote;
        SetStockHQ(&m_StockHQ);
    }
}

// Refreshes the chart and repaints the data area only if trading moved on or the security changed.
// The counts are taken before the base refresh and again after ReadRChartData, because both steps
// can bring in a newer quote.
void CVQWndRealChart::TimerReflash()
{
    if (!m_pWndDataRect)
        return;
    const auto updates = [this] { return Quote().tickCount + Quote().matchCount; };
    const int lastUpdate = updates();
    CVQWndPLXBaseChart::TimerReflash();
    // A hidden window stops here, so FollowSecurity cannot reopen the tick channel that
    // OnShowWindow released.
    if (!IsWindowVisible())
        return;
    if (ShowsList())
        ReadRChartData();
    // Must run before FollowSecurity, which sets m_nShownStockPos to the present position and so
    // ends the difference tested here.
    if (updates() != lastUpdate || Quote().position != m_nShownStockPos)
        m_pWndDataRect->Invalidate();
    FollowSecurity();
}

// Brings overlays, tick request and sub charts in line with the shown security. The first two run
// on each call since they also depend on the mode; the rest runs only when the position has
// changed.
void CVQWndRealChart::FollowSecurity()
{
    SetTagChartLine();
    // Has to come before the exchange below: it compares m_nShownStockPos with the present
    // position to see that the open channel still belongs to the former security.
    RequestStockDynTickData();
    if (std::exchange(m_nShownStockPos, Quote().position) == Quote().position)
        return;
    ApplySubChart();
    ShowHKAccWnd();
}

// On a Level-2 market the base chart subscribes to the trades only, but the tick chart is drawn from the ticks.
void CVQWndRealChart::RequestStockDynTickData()
{
    // The channel is held only while all three conditions are true; the first refresh that finds
    // one of them false releases it.
    const bool wanted = Mode() == IntradayMode::Ticks && !m_bHistoryMode && quotes::GetDataLevel(Quote().market) > 0;
    if (!wanted)
        quotes::ReleaseRequest(m_nTickChannel);
    else if (m_nTickChannel == quotes::kNoRequest || m_nShownStockPos != Quote().position)
        m_nTickChannel = quotes::RequestTodayTicks(GetSafeHwnd(), m_nTickChannel, quotes::CodeOfQuote(Quote()), false);
}

// Refreshes the quote and the trades for a live chart, then hands them to the list. In history
// mode neither is touched, and UpdateTradeList takes its ticks from m_pHistoryTick.
void CVQWndRealChart::ReadRChartData()
{
    if (!m_bHistoryMode) {
        // A position is only an index into the hub, so the code is compared as well. If the
        // position now holds another security, the shown quote stays as it is.
        if (const auto quote = quotes::GetQuoteByIndex(Quote().position); quote && quote->code == Quote().code)
            *m_pStockHQ = *quote;
        if (ShowsList())
            ReadTrades();
    }
    UpdateTradeList();
}

// Brings m_trades up to the count in the quote. Equal counts mean nothing is read, so whoever
// needs a fresh read must empty m_trades or reset m_nHeldStockPos first, as OnFeedNotice and
// CloseTeleChannel_RChart do.
void CVQWndRealChart::ReadTrades()
{
    const stock_hq& quote = Quote();
    // The trades held belong to one position. On a change both they and the list's own state go,
    // or new ticks would be appended to those of another security.
    if (std::exchange(m_nHeldStockPos, quote.position) != quote.position) {
        m_trades.clear();
        if (m_pTradeList)
            m_pTradeList->Forget();
    }
    const int held = static_cast<int>(m_trades.size());
    const int count = HasMatches(quote) ? quote.matchCount : quote.tickCount;
    if (count == held || IndexOf(quote.position) < kFirstStockIndex)
        return;
    // Where the pages lie on disk, they are read in behind the window, which reads once told (OnVQProcessor).
    const StreamKind kind = HasMatches(quote) ? StreamKind::Matches : StreamKind::Ticks;
    // The start passed is the first record needed: 0 when everything is read again, otherwise the
    // number already held.
    if (quotes::TodayStreamOnDisk(quote.position, kind, HasMatches(quote) || count < held ? 0 : held))
        return;
    // Matches are read whole each time. Ticks are read whole only when the count has shrunk;
    // otherwise just the new ones are appended. With 300 held and a count of 320, the window
    // starts at 300 and takes 20.
    if (HasMatches(quote)) {
        quotes::GetTodayMatches(quote.position, m_trades);
    } else if (count < held) {
        quotes::GetTodayTicks(quote.position, m_trades);
    } else {
        const auto fresh = quotes::GetTodayTicksWindow(quote.position, held, count - held);
        m_trades.insert(m_trades.end(), fresh.begin(), fresh.end());
    }
}

void CVQWndRealChart::UpdateTradeList()
{
    if (!ShowsList() || !m_pTradeList)
        return;
    std::span<const VQTickData_Packet> ticks = m_trades;
    if (m_bHistoryMode && m_pHistoryTick) {
        ticks = m_pHistoryTick->ticks;
        // Shows history up to and including m_nHistoryTick: index 4 gives the first five ticks, -1
        // gives none, and an index past the end gives them all.
        ticks = ticks.first(std::min<std::size_t>(ticks.size(), std::max(m_nHistoryTick + 1, 0)));
    }
    // The list kind is the distance of the mode from IntradayMode::Trades, so the modes from there
    // on must keep the same order as TradeListKind.
    const auto kind = static_cast<TradeListKind>(m_RChartSet.mode - static_cast<int>(IntradayMode::Trades));
    // The flags go first, because a change makes the list forget its state and the following
    // SetStockHQ then builds the columns with the new flags.
    m_pTradeList->SetListItemFlags(m_nListItemFlags);
    m_pTradeList->SetStockHQ(kind, Colors(), m_pPanSet, Quote(), ticks);
}

// Also marks the held position as unknown, so that the next ReadTrades drops the old trades and
// reads from the start.
void CVQWndRealChart::CloseTeleChannel_RChart()
{
    quotes::ReleaseRequest(m_nTickChannel);
    m_nHeldStockPos = kNoPosition;
}

void CVQWndRealChart::OnShowWindow(bool shown)
{
    CVQWndPLXBaseChart::OnShowWindow(shown);
    if (!shown)
        CloseTeleChannel_RChart();
}

// After a closed feed nothing is read until a later refresh; after a reload or any other notice a
// visible list is read again at once.
void CVQWndRealChart::OnFeedNotice(UINT notice)
{
    if (notice == quotes::FEED_NOTICE_CLOSED || notice == quotes::DATA_NOTIFY_RELOAD) {
        CloseTeleChannel_RChart();
    } else if (m_pTradeList) {
        // An answer can put ticks before those held.
        m_trades.clear();
        // The list skips an update whose tick count equals the one it has, so it must forget as
        // well, or reordered ticks of the same number would not show.
        m_pTradeList->Forget();
    }
    if (ShowsList() && notice != quotes::FEED_NOTICE_CLOSED)
        ReadRChartData();
}

std::vector<std::string> CVQWndRealChart::GetTagCodes() const
{
    std::vector<std::string> codes;
    const auto add = [&](bool wanted, std::string_view text) {
        // The limit is fixed before a kind is added. With six derivatives and one underlying, four
        // are taken, then one, and the related codes may fill up to min(5 + 4, 8) = 8, that is
        // three more.
        const std::size_t most = std::min(codes.size() + kMostRelatedOfAKind, kMostRelated);
        for (std::string_view code : Split(Trim(text), ":"))
            if (wanted && !code.empty() && codes.size() < most)
                codes.emplace_back(code);
    };
    if (const BaseData_HZ* finance = Quote().finance) {
        add(m_RChartSet.overlayDerivative, finance->derivedCodes);
        add(m_RChartSet.overlayUnderlying, finance->underlying);
        add(m_RChartSet.overlayRelated, finance->relatedCodes);
    }
    return codes;
}

// Makes the comparison lines of pane 0 match the wanted codes. Outside the minutes mode the wanted
// list is empty, which removes the lines; while a trade list is shown they are left alone.
void CVQWndRealChart::SetTagChartLine()
{
    if (!Pane(0) || ShowsList())
        return;
    std::vector<std::string> codes;
    if (Mode() == IntradayMode::Minutes) {
        codes = GetTagCodes();
        // A market without the index in its list, as a practice one may be, has nothing to overlay.
        const std::string_view index = m_OverlayCodes[MarketNumber()].view();
        // The stored text is a two-letter market followed by the code, so more than two characters
        // means that a code is there. It is put in front and becomes instance 0.
        if (m_bOverlay && index.size() > 2 && quotes::GetQuoteByCode(index.substr(2), index.substr(0, 2)))
            codes.insert(codes.begin(), std::string(index));
    }
    // Called on each refresh, so the lines are rebuilt only when the list of codes, or its order,
    // differs from the last one applied.
    if (std::exchange(m_taggedCodes, codes) == codes)
        return;

    const auto minuteMap = GetKChartLineParam({IndicatorKey::MinuteMap}, Period::MinuteMap);
    // The style is lent to the new lines through OnGetChartLineParam while m_StyleRecord is set.
    // It is reset at the end so that later parameter queries are answered without it.
    if (minuteMap && !minuteMap->groups[0].exts.empty())
        m_StyleRecord = minuteMap->groups[0].exts.front();
    DeleteTagChartLine(0, {.kind = IndicatorKey::PriceComparison, .instance = -1});
    std::int8_t instance = 0;
    for (const std::string& code : codes)
        TagChartLine(0, {.kind = IndicatorKey::PriceComparison, .instance = instance++}, nullptr, code);
    m_StyleRecord.reset();
}

int CVQWndRealChart::OnGetChartLineParam(int pane, int position, VQKChartParam_SaveSet* set)
{
    // Active only while SetTagChartLine adds its lines; it makes them take the first style of the
    // minute map.
    if (m_StyleRecord && pane == 0 && set)
        set->groups[0].exts = {*m_StyleRecord};
    return CVQWndPLXBaseChart::OnGetChartLineParam(pane, position, set);
}

// Puts the comparison code of the present market into the first line of an extra pane. True means
// the parameter was changed; an equal code gives false.
bool CVQWndRealChart::OnSetDBStockCode(int pane, int line, int parameter, analysis_Paramete& settings)
{
    const std::string_view code = m_CompareCodes[MarketNumber()].view().substr(0, kLongestCode);
    if (line != 0 || pane < kFirstExtraPane || !HasExtraArea() || code.empty() ||
        settings.m_Param[parameter].Text() == code)
        return false;
    settings.m_Param[parameter].SysTableCellText(code);
    return true;
}

// The setting counts from 1 and the command from 0, so a subChart of 1 is sent as 0, to the second
// pane of both the main and the extra area.
void CVQWndRealChart::ApplySubChart()
{
    for (int pane : {1, kFirstExtraPane + 1})
        CVQWndPLXBaseChart::SetVQData("RChartVolumeZBSet", static_cast<int>(m_RChartSet.subChart) - 1, pane);
}

// The mode is applied in any case. The result tells only whether another security was taken over,
// so false does not mean that the command had no effect.
bool CVQWndRealChart::SetAppCommand(const APPMENUCOMMAND_HQ& command)
{
    SetMode(static_cast<IntradayMode>(command.windowKind));
    if (command.security.code.empty())
        return false;
    const auto quote = quotes::GetQuoteByCode(command.security.code, command.security.market);
    if (!quote || quote->position == Quote().position)
        return false;
    *m_pStockHQ = *quote;
    SetStockHQ(m_pStockHQ);
    return true;
}

void CVQWndRealChart::OnDrag(CPoint pressPoint)
{
    if (m_rcTitleBox.PtInRect(pressPoint))
        DragDropEnter(ChartCmd::DragStock, Quote().code.str() + ' ' + Quote().name.str(),
                      quotes::GetCodeInfo(Quote().code, Quote().market));
}

DropEffect CVQWndRealChart::OnDragDropOver(const DragData& data, CPoint point)
{
    const CWnd* source = FromHandle(data.source);
    // A security dragged from a window of the same view is refused here; one from another view is
    // left to the base chart.
    if (data.kind == ChartCmd::DragStock && source && source->FindAncestor<CVQView>() == GetParentView())
        return DropEffect::None;
    return CVQWndPLXBaseChart::OnDragDropOver(data, point);
}

void CVQWndRealChart::OverlaySecurity(std::string_view code, std::string_view market)
{
    // The market must have exactly two characters, since SetTagChartLine splits the joined text
    // again after the second.
    if (code.empty() || code.size() > kLongestCode || market.size() != 2)
        return;
    m_OverlayCodes[MarketNumber()] = std::string(market).append(code);
    m_bOverlay = true;
    TimerReflash();
}

// Applies security, panes and scale in that order. The security comes first so that the pane lines
// are changed for the new one.
void CVQWndRealChart::SetLayout(const IntradayLayout& layout, const VQPRICE_KCHARTLINEID* lines)
{
    constexpr UINT scales[] = {ChartCmd::StandardScale,     ChartCmd::LogScale,          ChartCmd::AxisKindFirst,
                               ChartCmd::AxisKindFirst + 1, ChartCmd::AxisKindFirst + 2, ChartCmd::AxisKindFirst + 3,
                               ChartCmd::AxisKindLast};
    ShowSecurity(layout.security.code, layout.security.market);
    VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    // A pane count outside 1 to kMaxPanes becomes 1. With lines given, the array must hold at
    // least as many entries as the resulting count.
    set.chartLineCount = layout.paneCount >= 1 && layout.paneCount <= kMaxPanes ? layout.paneCount : 1;
    set.showLeftScale = set.showRightScale = set.dataRectInside = true;
    m_KChartStatus.cursorPane = 0;
    SetWndKChartLinePos(true);
    for (int pane = 0; lines && pane < set.chartLineCount; ++pane)
        ChangeChartLine(pane, lines[pane]);
    TimerReflash();
    // The scale indexes the table above: 1 posts LogScale, and 7 or more posts nothing. Without a
    // scale AxisKindFirst is posted. Posting delays the change until the message loop runs, after
    // this layout is done.
    if (!layout.hasScale || layout.scale < std::size(scales))
        PostMessage(WM_VQPROCESSOR, layout.hasScale ? scales[layout.scale] : ChartCmd::AxisKindFirst);
}

// Entry for commands by name. The name alone fixes which types the two values point to, so a
// caller must match them exactly. The result is 0 for a missing argument or a failed step; names
// not handled here go to the base chart.
CommandValue CVQWndRealChart::SetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    const auto text = [](CommandValue value) { return std::string_view(value ? value.As<const char*>() : ""); };
    const int pane = first.Int();
    // True only with a second value and an existing pane. The pane commands below test it first,
    // and the short circuit keeps them from reading through a null pointer.
    const bool hasPane = second && pane >= 0 && pane < m_KChartParamSet.chartLineCount;

    if (name == "SET_ZST") {
        if (!first)
            return 0;
        m_nCtrlLabelHeight = 0;
        SetLayout({.security = {text(second), text(first)}, .paneCount = 2}, nullptr);
    } else if (name == "SET_ZST_EXT") {
        if (!first || !second)
            return 0;
        m_KChartStatus.cursorShown = CursorState::Shown;
        SetLayout(*first.As<const IntradayLayout*>(), second.As<const VQPRICE_KCHARTLINEID*>());
    } else if (name == "FLASH_ZST") {
        TimerReflash();
    } else if (name == "TAG_ZST") {
        OverlaySecurity(text(first), text(second));
    } else if (name == "NOTAG_ZST") {
        m_bOverlay = false;
        TimerReflash();
    } else if (name == "GET_ZST_LINEPARAM") {
        if (!first || !second)
            return 0;
        // The result is copied into the caller's set, which stays untouched when no parameters are
        // found.
        const auto set = GetKChartLineParam(*first.As<const VQPRICE_KCHARTLINEID*>(), m_KChartParamSet.period);
        if (set)
            *second.As<VQKChartParam_SaveSet*>() = *set;
        return set.has_value();
    } else if (name == "SET_ZST_LINEPARAM" || name == "SET_ZST_LINEPARAM_CODE") {
        if (!second)
            return 0;
        const auto& set = *second.As<const VQKChartParam_SaveSet*>();
        PutKChartLineParam(set);
        SetModifyFlag(true);
        // The text passed on is a temporary that lives only until this call returns.
        if (name.ends_with("CODE") && !set.groups[0].params.empty())
            CVQWndPLXBaseChart::SetVQData("SetZBCode_Ext", std::string(set.groups[0].params[0].Cell().Text()).c_str(),
                                          first);
        TimerReflash();
    } else if (name == "TAG_ZST_LINE") {
        const auto* line = second.As<const IntradayLine*>();
        return hasPane && TagChartLine(pane, line->id, line->parameters, line->code);
    } else if (name == "NO_TAG_ZST_LINE") {
        return hasPane && DeleteTagChartLine(pane, second.As<const IntradayLine*>()->id);
    } else if (name == "SET_ZST_LINE") {
        return hasPane && ChangeChartLine(pane, *second.As<const VQPRICE_KCHARTLINEID*>());
    } else if (name == "SET_RMENU") {
        m_bNoRightMenu = !first;
    } else {
        return CVQWndPLXBaseChart::SetVQData(name, first, second);
    }
    return 1;
}

}  // namespace tt::charts
