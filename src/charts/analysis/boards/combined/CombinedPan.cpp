// The combined board's data and commands.

#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/boards/BoardCommands.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "charts/analysis/boards/combined/CombinedParts.h"
#include "charts/analysis/boards/quote/BoardKinds.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

/// The saved blocks: those of a board in a view, and those of one on its own.
enum ViewBlock {
    // The numbers identify saved blocks, so changing one cuts the board off from what was saved
    // under it. Names without a number count on: this run ends with kKLineStatus at 9, just below
    // kFacts.
    kIntradayFonts = 3,
    kIntradayColors,
    kIntradaySettings,
    kKLineSettings,
    kKLineColors,
    kKLineFonts,
    kKLineStatus,
    kFacts = 10,
    kIndicators = 12,
    kFactLists = 30,
    kIndicatorLists = 50,
    kSwapSides = 1155,
    kNameOverBook,
    kStepHidden,
    kStepWidths,
    // Runs from 1150 to 1154, right up to kSwapSides at 1155, so another name at the end of this
    // run would collide with it.
    kAlarmFont = 1150,
    kAlarmColor,
    kAlarmLayout,
    kAlarmKindColors,
    kAlarmPriceColors,
};
// 12 is also kIndicators above. The two sets are registered on different paths: this one in
// BecomeStandAlone, the other in OnCreate for a board with a host.
enum OwnBlock { kFonts = 12, kColors, kSettings, kFieldColors = 20 };
constexpr std::size_t kMostFieldColors = 512;

}  // namespace

// Defined here, where the parts that the board holds by pointer are complete types and can be
// destroyed.
CVQWndCombinedPan::CVQWndCombinedPan() = default;
CVQWndCombinedPan::~CVQWndCombinedPan() = default;

int CVQWndCombinedPan::OnCreate()
{
    RegisterScrollKeys();
    RegisterCharAccelerator('*', BoardCmd::NextTab);
    EnableHitTestToolTipInfo();

    // Comes first, because fields inside it are registered below as the places to load into and
    // save from. They must keep their address from then on.
    m_children = std::make_unique<Children>();
    m_facts.InitilizeHBD();
    // A board in playback or without a host registers nothing, so it starts from defaults and
    // leaves the saved blocks alone.
    if (const BoardHost* host = Host(); host && !host->IsPlayback()) {
        m_facts.Register(*this, kFacts, kFactLists);
        m_indicators.Register(*this, kIndicators, kIndicatorLists);
        RegisterSaveData(kSwapSides, m_swapSides);
        RegisterSaveData(kNameOverBook, m_nameOverBook);
        MiniKChartSettings& kLine = m_children->kLineSettings;
        RegisterSaveData(kKLineSettings, kLine.paramSet, SaveClass::Setting);
        RegisterSaveData(kKLineColors, kLine.colors, SaveClass::Color);
        RegisterSaveData(kKLineFonts, kLine.fonts, SaveClass::Font);
        RegisterSaveData(kKLineStatus, kLine.status);
        MiniRChartSettings& intraday = m_children->intradaySettings;
        RegisterSaveData(kIntradayFonts, intraday.fonts, SaveClass::Font);
        RegisterSaveData(kIntradayColors, intraday.colors, SaveClass::Color);
        RegisterSaveData(kIntradaySettings, intraday.set, SaveClass::Setting);
        RegisterSaveData(kStepHidden, m_children->stepHidden);
        RegisterSaveData(kStepWidths, m_children->stepWidths);
        RegisterSaveData(kAlarmFont, m_children->alarmFont, SaveClass::Font);
        RegisterSaveData(kAlarmColor, m_children->alarmColor, SaveClass::Color);
        RegisterSaveData(kAlarmLayout, m_children->alarmSet, SaveClass::Setting);
        RegisterSaveData(kAlarmKindColors, m_children->alarmColors.kinds, SaveClass::Color);
        RegisterSaveData(kAlarmPriceColors, m_children->alarmColors.prices, SaveClass::Color);
        // Placed after the last registration, so each block is known when the data is read, and
        // before the painters below are given the facts and indicators.
        ReadRegistSaveDataFromFrame();
    }

    m_painters = std::make_unique<Painters>(*this);
    m_painters->book.SetToMMPPan(5);
    m_painters->map.SetToMMPMap();
    m_painters->market.SetToIndexTJ();
    m_painters->facts.SetUserDef(m_facts);
    m_painters->indicators.SetUserDef(m_indicators);
    const BoardDefinition hongKong = HongKongIndicatorBoard();
    m_painters->hongKong.SetPanDef(hongKong.cells, 0, hongKong.columns);
    // These two keep this style; CreatePanMode later sets that of the main board and the book.
    for (CVQDrawPricePan* board : {&m_painters->statistics, &m_painters->hongKong})
        board->SetPricePanStyle({.scrolls = true});

    for (CDockViewTabCtrl* tabs : {&m_tickTabs, &m_lowerTabs}) {
        tabs->SetTabStyle(TabStyle::Bottom);
        tabs->SetTabItemHeight(4);
        // A strip reports an index, whereas the settings store ids, hence the translation. Both
        // strips share SelectTab, which finds out for itself which of them holds the id.
        tabs->onSelect = [this, tabs](int index) { SelectTab(tabs->GetTabItemID(index)); };
    }
    return 0;
}

void CVQWndCombinedPan::OnDestroy()
{
    // The stream and the Hong Kong values were started with this window's handle, so they end with
    // the window and not later in the destructor.
    m_stream.Close();
    m_painters->hongKongValues.reset();
    m_painters->map.HideDraw();
}

void CVQWndCombinedPan::OnShowWindow(bool shown)
{
    // A hidden board needs no ticks. The next FollowQuote, from a refresh or a new quote, follows
    // the stream again.
    if (!shown)
        m_stream.Close();
}

void CVQWndCombinedPan::SetSetInfo(const BoardLook& look, VQPRICE_PANSET_EX* besideKLine,
                                   std::span<const VQPRICELIST_FIELDSET> fields)
{
    // An empty list means no change, not no fields: the former ones stay.
    if (!fields.empty())
        m_fieldSet.assign(fields.begin(), fields.end());
    // Until this is set, painting, docking, tab selection and OnVQProcessor do nothing. The look
    // points to settings kept elsewhere, and choices of tab and book style are written through it,
    // so these must outlive their use here.
    m_look = look;
    m_besideKLine = besideKLine;
    for (CVQDrawPricePan* board : m_painters->Boards())
        board->SetSetInfo(look);
    m_painters->ticks.SetSetInfo(look);
    Invalidate();
}

void CVQWndCombinedPan::SetPanDef_Sta(std::span<const VQPRICELIST_FIELDSET> cells, int slot, int columns)
{
    m_painters->statistics.SetPanDef(cells, slot, columns);
}

void CVQWndCombinedPan::SetStockHQ(stock_hq* quote, std::span<const VQTickData_Packet> ticks)
{
    // The object stays shared with the caller: FollowQuote and SetVQData write fresh data into it.
    // Null is allowed and empties the board.
    m_quote = quote;
    for (CVQDrawPricePan* board : m_painters->Boards())
        board->SetStockHQ(quote);
    // The ticks passed in count for a history board or a null quote. A live board disregards them
    // and takes those of its stream.
    if (m_history || !quote)
        m_painters->ticks.SetStockHQ(quote, ticks);
    else
        FollowQuote();
    Invalidate();
}

void CVQWndCombinedPan::SetToHistoryPan(bool history)
{
    // Set before the stream is closed, and from then on FollowQuote returns at once. Switching
    // history off does not fetch anything by itself; the next refresh or quote does.
    m_history = history;
    if (history)
        m_stream.Close();
}

void CVQWndCombinedPan::SetCursorTime(int seconds)
{
    m_painters->ticks.SetCursorTime(seconds);
}

void CVQWndCombinedPan::MarkTickListData(int tradeNumber)
{
    m_painters->ticks.MarkTickListData(tradeNumber);
}

void CVQWndCombinedPan::InitilizePriceFlag()
{
    for (CVQDrawPricePan* board : m_painters->Boards())
        board->InitilizeScreenFlag();
}

VQPRICE_PANSET::Arrangement CVQWndCombinedPan::Arrangement() const
{
    const CVQView* view = GetParentView();
    const auto* chart = view ? dynamic_cast<const chartkernel::CVQWndPLXBaseChart*>(view->GetMainVQWnd()) : nullptr;
    // The separate arrangement applies when it is switched on and the view's main window is a
    // chart in K line mode. Otherwise the look's settings decide, so m_look must be set.
    const bool overridden = m_besideKLine && m_besideKLine->ownArrangement == 1 && chart && chart->m_bKLineMode;
    const int arrangement = overridden ? m_besideKLine->arrangement : static_cast<int>(m_look.set->arrangement);
    // The number may come from saved data, so one outside the enumeration becomes Standard before
    // it is cast.
    const bool known = arrangement >= VQPRICE_PANSET::Standard && arrangement <= VQPRICE_PANSET::OtherLevel2;
    return known ? static_cast<VQPRICE_PANSET::Arrangement>(arrangement) : VQPRICE_PANSET::Standard;
}

bool CVQWndCombinedPan::HasSideColumn() const
{
    // The comparison relies on ClassicLevel2 and OtherLevel2 being the last arrangements. A
    // security without a level 2 book gets a single column even under these.
    return Arrangement() >= VQPRICE_PANSET::ClassicLevel2 && m_quote && HasLevel2Book(*m_quote);
}

bool CVQWndCombinedPan::TabsAreMerged() const
{
    // The setting counts in the Standard arrangement alone. In the others the strips are separate
    // exactly when there is a side column, so moving to a security without one merges them.
    return Arrangement() == VQPRICE_PANSET::Standard ? m_look.set->mergeTabs == 1 : !HasSideColumn();
}

int CVQWndCombinedPan::TickTab() const
{
    // With merged tabs this and LowerTab return the same id, and callers tell from its value which
    // area it belongs to. Before a look is set both return 0.
    return !m_look ? 0 : TabsAreMerged() ? m_look.set->mergedTab : m_look.set->tickTab;
}

int CVQWndCombinedPan::LowerTab() const
{
    return !m_look ? 0 : TabsAreMerged() ? m_look.set->mergedTab : m_look.set->lowerTab;
}

bool CVQWndCombinedPan::ShowsMembers() const
{
    return TickTab() == BoardTab::Detail && m_quote && IsIndex(m_quote->type);
}

bool CVQWndCombinedPan::ShowsHongKongIndicators() const
{
    // HasSideColumn has already made sure of the quote, so it can be read at the end.
    return HasSideColumn() && Arrangement() == VQPRICE_PANSET::ClassicLevel2 && m_quote->market == "HK";
}

TickStream::Kind CVQWndCombinedPan::StreamKind() const
{
    // The Detail tab lists ticks whatever the data level. Elsewhere matches are used when the
    // market's level is above 0. The quote must not be null.
    const bool hasMatches = TickTab() != BoardTab::Detail && quotes::GetDataLevel(m_quote->market) > 0;
    return hasMatches ? TickStream::Kind::Matches : TickStream::Kind::Ticks;
}

void CVQWndCombinedPan::RequestPanTickData(bool whole)
{
    if (m_quote)
        m_stream.Request(GetSafeHwnd(), *m_quote, StreamKind(), whole);
}

void CVQWndCombinedPan::FollowQuote()
{
    if (!m_quote || m_history)
        return;
    // Copied into the shared object, so its other holders see the fresh data too. When the lookup
    // finds nothing the former data stays.
    if (auto fresh = quotes::GetQuoteByCode(m_quote->code, m_quote->market))
        *m_quote = *fresh;
    // A board of the user's first screen reads the day's ticks once that screen is drawn: the list is what the user
    // waits for, and the board shows a frame later anyway.
    if (m_ticksAfterFirstScreen || (!IsUserDocumentOpened() && !GetCurrentUser().name.empty())) {
        // The quote shows at once, with an empty tick list until the callback below has run.
        m_painters->ticks.SetStockHQ(m_quote, {});
        // The flag allows one pending callback: further calls in the meantime find it set and
        // queue no second one. The callback holds a window reference, not a bare pointer, since
        // the board may be destroyed before it runs.
        if (!std::exchange(m_ticksAfterFirstScreen, true))
            AfterFirstScreen([board = WndRef<CVQWndCombinedPan>(this)] {
                if (!board)
                    return;
                // Must be cleared before FollowQuote, which would otherwise take the waiting
                // branch again.
                board->m_ticksAfterFirstScreen = false;
                board->FollowQuote();
                board->Invalidate();
            });
        return;
    }
    m_stream.Follow(GetSafeHwnd(), *m_quote, StreamKind());
    // Follow comes first, so the ticks handed over belong to this quote and stream kind and not to
    // the ones before.
    m_painters->ticks.SetStockHQ(m_quote, m_stream.Ticks());
}

void CVQWndCombinedPan::TimerReflash()
{
    FollowQuote();
    Invalidate();
}

void CVQWndCombinedPan::OnChangeLanguage()
{
    // With an empty key CreatePanMode fills the strips again at the next paint, which is where
    // their texts are translated.
    m_modeKey.clear();
    Invalidate();
}

void CVQWndCombinedPan::BecomeStandAlone()
{
    // Owns the quote and settings that a view would otherwise supply. The look and m_quote point
    // into it, so it has to stay while they are in use.
    m_own = std::make_unique<OwnBoardData>();
    m_own->quote.type = SecurityType::AShare;
    m_own->set.showTabs = 1;
    RegisterSaveData(kFonts, m_own->font, SaveClass::Font);
    RegisterSaveData(kColors, m_own->color, SaveClass::Color);
    RegisterSaveData(kSettings, m_own->set, SaveClass::Setting);
    RegisterSaveDataAddress(kFieldColors, m_own->fieldColors.groups, kMostFieldColors, SaveClass::Color);
    // Reads after registering and before the look is handed to the painters, so they start with
    // the saved values.
    ReadRegistSaveData();
    SetSetInfo(m_own->Look());
    SetStockHQ(&m_own->quote);
}

CommandValue CVQWndCombinedPan::SetVQData(std::string_view command, CommandValue wParam, CommandValue lParam)
{
    // Works once: it sets both the look and the quote, so a repeated command finds them and does
    // nothing.
    if (command == "初始化" && !m_quote && !m_look) {
        BecomeStandAlone();
    } else if (command == "显示组合报价板" && m_quote && wParam && lParam) {
        // The first argument is the code, the second the market. An unknown pair keeps the present
        // security, which is then merely refreshed.
        if (const auto quote = quotes::GetQuoteByCode(wParam.As<const char*>(), lParam.As<const char*>()))
            *m_quote = *quote;
        TimerReflash();
    } else if (command == "启动鼠标点击买卖盘数据消息") {
        // OnLButtonDown posts this message to this window with the price clicked in the book.
        m_priceListener = wParam.As<HWND>();
        m_priceMessage = lParam.As<UINT>();
        m_painters->book.EnablePriceHover();
    } else if (command == "更新组合报价板") {
        TimerReflash();
    }
    // Returned for unknown commands as well, so it does not tell whether anything was done.
    return 1;
}

bool CVQWndCombinedPan::OnBookCommand(UINT command)
{
    switch (command) {
    case BoardCmd::CompactTenLevels:
    case BoardCmd::FiveLevels:
    case BoardCmd::TenLevels:
        // The reverse of BookMenu: the distance from the first style command is the style, so
        // FiveLevels, directly after it, gives 1.
        m_look.set->bookStyle = static_cast<VQPRICE_PANSET::BookStyle>(command - BoardCmd::CompactTenLevels);
        break;
    case BoardCmd::ShowBookRest:
    case BoardCmd::ShowBookTotals: m_look.set->showBookTotals = command == BoardCmd::ShowBookTotals; break;
    case BoardCmd::SwapSides:
        m_swapSides = !m_swapSides;
        // The mirrored classic arrangement goes over to the ten-level book. Swapping back leaves
        // that style in place.
        if (m_swapSides && Arrangement() == VQPRICE_PANSET::ClassicLevel2)
            m_look.set->bookStyle = VQPRICE_PANSET::Ten;
        break;
    case BoardCmd::NameOverBook: m_nameOverBook = !m_nameOverBook; break;
    default: return false;
    }
    // Reached by the commands handled above; others have returned false, so they neither mark the
    // document as modified nor repaint.
    m_painters->book.InitilizeScreenFlag();
    SetDocumentModify();
    Invalidate();
    return true;
}

bool CVQWndCombinedPan::OnQuickOrderCommand(UINT command)
{
    // Buy and Sell send the quote and the field last clicked, which the mouse handlers must have
    // stored before. Preset is passed on under another id with the quote alone, and the remaining
    // commands carry nothing.
    if (command == QuickOrder::Buy || command == QuickOrder::Sell)
        GetResourceData(kQuickOrderResource, command, m_quote, m_selectedField);
    else if (command == QuickOrder::Preset)
        GetResourceData(kQuickOrderResource, QuickOrder::OpenPreset, m_quote);
    else if (command == QuickOrder::Query || (command >= QuickOrder::FirstPlain && command <= QuickOrder::LastPlain))
        GetResourceData(kQuickOrderResource, command);
    else
        return false;
    return true;
}

bool CVQWndCombinedPan::OnVQProcessor(UINT command, CommandValue argument)
{
    if (!m_look)
        return false;
    if (m_stream.OnNotice(command, quotes::AnswerNotice::From(argument))) {
        // A notice for the stream means new data, so the Hong Kong values are marked as out of
        // date before the repaint.
        if (m_painters->hongKongValues)
            m_painters->hongKongValues->Outdate();
        // A refresh would follow the stream again at once, so none is made for the notice that it
        // closed, nor for a hidden board, whose stream OnShowWindow has closed.
        if (command != quotes::FEED_NOTICE_CLOSED && IsWindowVisible())
            TimerReflash();
        return true;
    }
    switch (command) {
    case BoardCmd::NextTab: StepTab(); return true;
    case BoardCmd::RequestTicks:
    case BoardCmd::RequestAllTicks: RequestPanTickData(command == BoardCmd::RequestAllTicks); return true;
    case BoardCmd::Properties:
        if (BoardHost* host = Host())
            host->ShowBoardProperties("报价板");
        return true;
    default:
        CVQDrawPricePan* lower = LowerBoard();
        // The first to take the command ends the chain, so a scroll key reaches the lower board
        // before the tick list. The board's own commands come last.
        return (lower && lower->OnVQProcessor(command)) || m_painters->ticks.OnVQProcessor(command) ||
               OnBookCommand(command) || OnQuickOrderCommand(command);
    }
}

}  // namespace tt::charts
