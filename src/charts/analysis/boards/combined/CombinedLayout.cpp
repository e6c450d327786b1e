// The combined board's tabs, its arrangements and its painting.

#include "charts/analysis/Language.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "charts/analysis/boards/combined/CombinedParts.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {
namespace {

// The order counts, since CreateLabel compares with >: a limit of LiveView admits AnyView and
// LiveView, and one of AnalysisView admits all three.
enum class OfferedIn { AnyView, LiveView, AnalysisView };

constexpr struct {
    int id;
    std::string_view text;
    // Replaces the text when the security is an index; left empty, the ordinary text stays.
    std::string_view indexText = {};
    OfferedIn offered = OfferedIn::AnyView;
} kTabs[] = {
    {BoardTab::Trades, "分笔"},
    {BoardTab::PriceTable, "价量表"},
    {BoardTab::PriceMap, "价量图"},
    {BoardTab::Detail, "明细", "样本"},
    {BoardTab::Book, "委盘", "领涨"},
    {BoardTab::BookMap, "委图", "指数"},
    {BoardTab::Statistics, "统计", {}, OfferedIn::AnalysisView},
    {BoardTab::Facts, "资料", {}, OfferedIn::AnalysisView},
    {BoardTab::Indicators, "指标", {}, OfferedIn::AnalysisView},
    {BoardTab::Intraday, "走势", {}, OfferedIn::AnalysisView},
    {BoardTab::KLine, "K线", {}, OfferedIn::AnalysisView},
    {BoardTab::Market, "大盘", {}, OfferedIn::LiveView},
};

/// Makes the stored tab current, or the first one when the strip lacks it.
void ShowStoredTab(CDockViewTabCtrl& tabs, std::uint8_t& stored)
{
    // The fallback is written back to the setting, so that TickTab and LowerTab agree with what
    // the strip shows. The strip must hold at least one tab.
    if (tabs.FindTabItem(stored) < 0)
        stored = static_cast<std::uint8_t>(tabs.GetTabItemID(0));
    if (tabs.GetTabItemID(tabs.GetCurSel()) != stored)
        tabs.SetCurSelTo(stored);
}

/// Takes a strip off the top, as far as there is room. Neighbours share their frame line.
CRect CutBoard(CRect& column, int height)
{
    // A board asking for 120 in a column of 100 gets 100, and in a column without height it gets
    // an empty rectangle.
    const CRect board = column.CutTop(std::clamp(height, 0, std::max(column.Height(), 0)));
    // Subtracts 1 for a board that got room: one of height 40 cut at top 0 leaves a column
    // starting at 39. An empty board has no line to share.
    column.top -= !board.IsRectEmpty();
    return board;
}

}  // namespace

// Refills both strips from kTabs. Ids below BoardTab::Book go to the tick strip and the others to
// the lower one, unless the tabs are merged, when the lower strip takes them all.
void CVQWndCombinedPan::CreateLabel()
{
    const BoardHost* host = Host();
    // A board without a host gets the live tabs but not the analysis ones, and one in playback
    // just those offered everywhere.
    const OfferedIn widest = !host                ? OfferedIn::LiveView
                             : host->IsPlayback() ? OfferedIn::AnyView
                                                  : OfferedIn::AnalysisView;
    const bool isIndex = m_quote && IsIndex(m_quote->type);
    const bool merged = TabsAreMerged();
    const bool bookIsInMainBoard = merged && Arrangement() != VQPRICE_PANSET::Standard;
    const bool bookHasOwnColumn = HasSideColumn() && Arrangement() == VQPRICE_PANSET::OtherLevel2;

    m_tickTabs.DelAllItem();
    m_lowerTabs.DelAllItem();
    for (const auto& tab : kTabs) {
        // In the merged, non-standard arrangements the two book tabs are left out, so a stored one
        // falls back to the first tab in ShowStoredTab.
        if (tab.offered > widest || (bookIsInMainBoard && (tab.id == BoardTab::Book || tab.id == BoardTab::BookMap)))
            continue;
        std::string_view text = isIndex && !tab.indexText.empty() ? tab.indexText : tab.text;
        // The book already has its own column here, so CalcPanRect gives this tab's place to the
        // step list, and the tab is named after that.
        if (bookHasOwnColumn && tab.id == BoardTab::Book)
            text = "逐笔";
        (merged || tab.id >= BoardTab::Book ? m_lowerTabs : m_tickTabs)
            .AddTabItem({.text = Tr(text, TextGroup::OperatorTabs), .id = tab.id});
    }
}

// Brings strips, current tabs and board styles in line with the settings and the quote. Painting,
// docking and tab selection call it first, because they read its results.
void CVQWndCombinedPan::CreatePanMode()
{
    VQPRICE_PANSET& set = *m_look.set;
    const auto arrangement = Arrangement();
    // Holds what the strips depend on in the settings and the quote, so they are rebuilt when one
    // of these changes and not at each paint. OnChangeLanguage empties it to force a rebuild.
    std::vector<int> key{arrangement, TabsAreMerged(), HasSideColumn(), m_quote && IsIndex(m_quote->type)};
    if (key != m_modeKey) {
        m_modeKey = std::move(key);
        CreateLabel();
        m_painters->main.SetToPricePan(arrangement);
    }
    // Has to follow CreateLabel, which empties the strips. Merged and separate strips store their
    // tabs apart, so each mode returns to its own last choice.
    ShowStoredTab(m_lowerTabs, TabsAreMerged() ? set.mergedTab : set.lowerTab);
    if (!TabsAreMerged())
        ShowStoredTab(m_tickTabs, set.tickTab);

    // One of the two boards gets the style from the settings and the other a default one, so main
    // and book do not both carry it.
    const bool nameOverBook = m_nameOverBook && HasSideColumn() && arrangement == VQPRICE_PANSET::OtherLevel2;
    m_painters->main.SetPricePanStyle(nameOverBook ? PricePanStyle{} : PricePanStyle::Of(set));
    m_painters->book.SetPricePanStyle(nameOverBook ? PricePanStyle::Of(set) : PricePanStyle{});
    m_painters->ticks.SetStepListFont(HasSideColumn() && arrangement == VQPRICE_PANSET::ClassicLevel2 ? m_listFont
                                                                                                      : nullptr);
}

void CVQWndCombinedPan::SelectTab(int tab)
{
    if (!m_look)
        return;
    // The ids are looked up in the strips, which may still be those of the previous quote or
    // arrangement.
    CreatePanMode();
    VQPRICE_PANSET& set = *m_look.set;
    if (m_tickTabs.FindTabItem(tab) >= 0)
        set.tickTab = static_cast<std::uint8_t>(tab);
    else if (m_lowerTabs.FindTabItem(tab) >= 0)
        (TabsAreMerged() ? set.mergedTab : set.lowerTab) = static_cast<std::uint8_t>(tab);
    // A repaint would not do: StreamKind depends on the tab, so another tab may need another
    // stream. A tab found in neither strip changes no setting but still refreshes.
    TimerReflash();
}

void CVQWndCombinedPan::StepTab()
{
    CreatePanMode();
    // Wraps round: with 5 tabs, index 4 is followed by 0. The lower strip alone is stepped
    // through.
    SelectTab(m_lowerTabs.GetTabItemID((m_lowerTabs.GetCurSel() + 1) % m_lowerTabs.GetItemCount()));
}

int CVQWndCombinedPan::DockedWidth()
{
    const int main = m_painters->main.CalcPanSize().cx;
    if (!HasSideColumn())
        return main;
    // The side column is as wide as the tick list in ClassicLevel2 and as the book otherwise: a
    // main board of 200 beside a column of 150 needs 350.
    return main + (Arrangement() == VQPRICE_PANSET::ClassicLevel2 ? m_painters->ticks.CalcPanSize()
                                                                  : m_painters->book.CalcPanSize().cx);
}

void CVQWndCombinedPan::OnSetVQWndDockSize()
{
    if (!m_look)
        return;
    CreatePanMode();
    SetDockSize(DockedWidth(), -1);
}

// Cuts the client area piece by piece, so the order of the cuts decides which part shrinks when
// the window is small. Areas a branch does not set stay empty, which the drawing and PlaceChildren
// take as hidden.
CVQWndCombinedPan::Layout CVQWndCombinedPan::CalcPanRect()
{
    const CSize main = m_painters->main.CalcPanSize();
    const CSize book = m_painters->book.CalcPanSize();
    const int tabs = m_look.set->showTabs ? m_lowerTabs.GetTabHeight() : 0;
    CRect rest = GetClientRect();
    Layout layout;

    // Under merged tabs a single area is left below the main board; it serves the tick list or the
    // lower board, depending on which side of BoardTab::Book the tab's id lies.
    if (TabsAreMerged()) {
        layout.lowerTabs = rest.CutBottom(tabs);
        layout.main = CutBoard(rest, main.cy);
        (LowerTab() < BoardTab::Book ? layout.ticks : layout.lower) = rest;
    } else if (!HasSideColumn()) {
        // With a main board of 200, a book of 150 and tabs of 20, the limit is 390: a window of
        // 380 shows just the head of the main board, leaving room for the ticks.
        const bool cramped = rest.Height() < main.cy + book.cy + 2 * tabs;
        layout.lowerTabs = rest.CutBottom(tabs);
        layout.main = CutBoard(rest, cramped ? m_painters->main.HeadHeight() : main.cy);
        // Book and tabs are cut from the bottom, limited to what is left; the ticks get the
        // remainder, which may be nothing.
        layout.lower = rest.CutBottom(std::min(book.cy, rest.Height()));
        layout.tickTabs = rest.CutBottom(std::min(tabs, rest.Height()));
        layout.ticks = rest;
    } else if (Arrangement() == VQPRICE_PANSET::ClassicLevel2) {
        // The boards stand on the left unless swapped, with the alarms under the lower tabs. The
        // other column is halved, steps above and ticks with their tabs below.
        CRect boards = m_swapSides ? rest.CutRight(main.cx) : rest.CutLeft(main.cx);
        layout.main = CutBoard(boards, main.cy);
        layout.lower = boards.CutTop(std::min(book.cy, boards.Height() - tabs));
        layout.lowerTabs = boards.CutTop(tabs);
        layout.alarms = boards;
        layout.steps = rest.CutTop(rest.Height() / 2);
        layout.tickTabs = rest.CutBottom(tabs);
        layout.ticks = rest;
    } else {
        // The reverse of the classic arrangement: the boards stand on the right unless swapped.
        // The book heads the other column, above the ticks.
        CRect boards = m_swapSides ? rest.CutLeft(main.cx) : rest.CutRight(main.cx);
        layout.lowerTabs = boards.CutBottom(tabs);
        layout.main = CutBoard(boards, main.cy);
        (LowerTab() == BoardTab::Book ? layout.steps : layout.lower) = boards;
        layout.tickTabs = rest.CutBottom(tabs);
        layout.book = CutBoard(rest, book.cy);
        layout.ticks = rest;
    }
    return layout;
}

CVQDrawPricePan* CVQWndCombinedPan::LowerBoard() const
{
    switch (LowerTab()) {
    case BoardTab::Book: return &m_painters->book;
    case BoardTab::BookMap: return &m_painters->map;
    case BoardTab::Statistics: return &m_painters->statistics;
    case BoardTab::Facts: return &m_painters->facts;
    case BoardTab::Indicators: return &m_painters->indicators;
    case BoardTab::Market: return &m_painters->market;
    // The K line, the intraday chart and the tick tabs have no board here; a child window or the
    // tick list fills their place.
    default: return nullptr;
    }
}

void CVQWndCombinedPan::DrawBoards(CDC& dc, const Layout& layout)
{
    Painters& painters = *m_painters;
    // Clears old rectangles first, so a board whose tab was left cannot be hit by the mouse. The
    // main board and a book with its own column get theirs afterwards, which must come second to
    // override this.
    for (CVQDrawPricePan* board : painters.Boards())
        board->SetDrawRect(board == LowerBoard() ? layout.lower : CRect{});
    painters.main.SetDrawRect(layout.main);
    if (!layout.book.IsRectEmpty())
        painters.book.SetDrawRect(layout.book);

    if (ShowsHongKongIndicators()) {
        // Made when first shown and dropped once out of sight. The quote is not null here, as
        // ShowsHongKongIndicators requires a side column and that requires a quote.
        if (!painters.hongKongValues)
            painters.hongKongValues.emplace();
        painters.hongKongValues->CalcZBData(GetSafeHwnd(), *m_quote);
        painters.hongKong.SetDrawRect(layout.alarms);
    } else {
        painters.hongKongValues.reset();
    }
    for (CVQDrawPricePan* board : painters.Boards())
        board->OnDraw(dc);

    // With merged tabs TickTab may return the id of a lower tab, which is no tick type; the list's
    // area is empty then, so the type is left as it was.
    if (!layout.ticks.IsRectEmpty())
        painters.ticks.SetTickType(static_cast<TickType>(TickTab()));
    // The window listing the members of an index takes this area over, so the tick painter gets
    // none.
    painters.ticks.SetDrawRect(ShowsMembers() ? CRect{} : layout.ticks);
    painters.ticks.OnDraw(dc);
}

void CVQWndCombinedPan::DrawTabs(CDC& dc, const Layout& layout)
{
    for (const auto& [tabs, rect] : {std::pair{&m_tickTabs, layout.tickTabs}, {&m_lowerTabs, layout.lowerTabs}}) {
        if (const CVQView* view = GetParentView())
            tabs->SetTabColor(view->m_tabColor);
        // Set even when empty, since the double click handler asks the strips for their position
        // and would otherwise find the old one.
        tabs->SetTabPos(rect);
        if (!rect.IsRectEmpty())
            tabs->OnDraw(dc);
    }
}

void CVQWndCombinedPan::OnDraw(CDC& dc)
{
    if (!m_look)
        return;
    // Must precede CalcPanRect, which depends on the tabs this makes current.
    CreatePanMode();
    const Layout layout = CalcPanRect();
    dc.FillSolidRect(GetClientRect(), m_look.color->valueBack1);
    DrawBoards(dc, layout);
    for (const CRect& area : {layout.ticks, layout.lower}) {
        // A lower board has the area to itself. The frame is for the tick list and for child
        // windows, which are placed one pixel inside it.
        if (!area.IsRectEmpty() && !(area == layout.lower && LowerBoard()))
            dc.FrameRect(area, m_look.color->border);
    }
    DrawTabs(dc, layout);
    PlaceChildren(layout);

    // A security with or without a side column needs another width.
    if (GetMiniDockCtrl() && GetDockSize().cx != DockedWidth()) {
        // Posted, so that the window is not resized while it paints. The dock is fetched anew in
        // the callback, as it may be gone by then.
        Post([this] {
            OnSetVQWndDockSize();
            if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
                dock->Reflash();
        });
    }
}

}  // namespace tt::charts
