/*
 * Shows one Hong Kong security as a quote board, an order book, a trade list and a broker queue,
 * with a box for typing another code. ShowCode and TakeCode put a security into m_quote, which the
 * painters and the queue window reach by pointer; it is therefore overwritten in place. After each
 * change the trade feed is followed again and its list handed to the tick painter, and
 * TimerReflash repeats this on later notices. OnDraw works out the layout on every paint, draws
 * the painters directly and posts the moves of the child windows.
 */
#include "quotes/hongkong/panels/PanelCell.h"

#include "base/Clock.h"
#include "base/Text.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/panels/BoardDefinitions.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {

namespace {

/// The box is as wide as seven digits of the cell's font.
constexpr std::string_view kCodeWidthSample = "8888888";
constexpr int kBoardColumns = 2;
/// Posted to itself: the children move after the paint that placed them.
constexpr std::int64_t kReloadInterval = 1000;
/// A Hong Kong code with a few more characters that people type.
constexpr std::size_t kMostTypedBytes = 7;

}  // namespace

/// Where the parts of a cell lie.
struct CVQWndHKPan::Layout {
    // All rectangles are in client coordinates and hold for one paint only; PlaceAreas computes
    // them afresh from the current fonts.
    CRect codeBox;
    CRect titleBar;
    CPoint namePoint;
    CRect board;
    bool boardScrolls = false;
    CRect freeText;
    CRect book;
    CRect ticks;
    CRect queue;
};

CVQWndHKPan::CVQWndHKPan() = default;
CVQWndHKPan::~CVQWndHKPan() = default;

int CVQWndHKPan::OnCreate()
{
    // The painters are empty until this point, and BindPainters dereferences them unchecked, so
    // the window must be created before settings or a code are applied.
    m_board.emplace(*this);
    m_book.emplace(*this);
    m_ticks.emplace(*this, charts::CVQDrawPriceTick::Style::Plain);
    m_queue.Create("经纪队列", this);
    m_queue.InitilizeSet();
    m_queue.SetStockHQ(&m_quote);
    m_queue.SetRMenuFlag(false);
    for (charts::CVQWndHKSecDetailQueueList* side : {&m_queue.SellList(), &m_queue.BuyList()}) {
        side->onActivate = [this, side](int line) {
            const auto items = side->Items();
            // A double check: the activated line may lie outside the items, and the callback is
            // set by the owner only after creation.
            if (line >= 0 && line < static_cast<int>(items.size()) && onFollowBroker)
                onFollowBroker(items[line].code.view());
        };
    }
    m_board->SetPanDef(CellBoard(BoardSlot::Stock), BoardSlot::Stock, kBoardColumns);
    m_board->SetPanDef(CellBoard(BoardSlot::Warrant), BoardSlot::Warrant, kBoardColumns);
    m_book->SetToMMPPan(5);
    m_codeBoxWindow = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), *this);
    // Two views of one window: m_codeBoxWindow owns it, m_codeBox is the same object as a code
    // edit. The cast gives null for another class, so users of either pointer test it first.
    m_codeBox = dynamic_cast<charts::StockCodeEdit*>(m_codeBoxWindow.get());
    m_quote = {};
    BindPainters();
    return 0;
}

void CVQWndHKPan::OnDestroy()
{
    m_trades.Close();
    m_codeBoxWindow.reset();
    // The plain pointer would dangle once its owner has been reset.
    m_codeBox = nullptr;
}

// Can be called at any time after OnCreate. Without a look the painters receive only their data,
// and OnDraw paints nothing but the background.
void CVQWndHKPan::BindPainters()
{
    for (charts::CVQDrawPricePan* board : {&*m_board, &*m_book}) {
        board->SetStockHQ(&m_quote);
        if (m_look)
            board->SetSetInfo(m_look);
    }
    m_ticks->SetStockHQ(&m_quote, m_trades.Trades());
    if (m_look)
        m_ticks->SetSetInfo(m_look);
}

void CVQWndHKPan::ApplyPanSettings(const charts::BoardLook& look)
{
    m_look = look;
    // The title font also serves the code box and the name. The box is repainted only when size,
    // face, bold or italic really differ, as this runs for every settings change.
    if (look && !(look.font->title.size == m_font.size && look.font->title.face == m_font.face &&
                  look.font->title.bold == m_font.bold && look.font->title.italic == m_font.italic)) {
        m_font = look.font->title;
        if (m_codeBoxWindow)
            m_codeBoxWindow->Invalidate();
    }
    BindPainters();
    TimerReflash();
}

void CVQWndHKPan::ApplyQueueSettings(const CellQueueSettings& settings)
{
    for (charts::CVQWndHKSecDetailQueueList* side : {&m_queue.SellList(), &m_queue.BuyList()}) {
        // The lists keep copies, so a later edit in the panel shows only after this method has run
        // again.
        side->m_listFont = *settings.fonts;
        side->m_listSet = *settings.set;
    }
    m_queue.SellList().m_listColor = *settings.sellColors;
    m_queue.BuyList().m_listColor = *settings.buyColors;
    m_queue.widths = settings.widths;
    m_queue.showMode = static_cast<std::uint8_t>(settings.showMode);
    // The stored arrangement has the opposite sense: 0 means left and right, giving sideBySide 1,
    // and 1 means one above the other, giving 0.
    m_queue.sideBySide = settings.arrangement == 0 ? 1 : 0;
    m_queue.SetListHeads();
    m_queue.SetListPos();
    m_queue.SellList().InitResoruce();
    m_queue.BuyList().InitResoruce();
    m_queue.TimerReflash();
    Invalidate();
}

// Keeps the address of the entry, which must outlive its use here: TakeCode later writes the
// user's choice through it into the panel's group.
void CVQWndHKPan::ShowCode(CodeGroupEntry& entry)
{
    m_entry = &entry;
    // An unknown code still leaves a quote with code and market, so TimerReflash can look it up
    // again once data for it exists.
    if (FillQuoteByCode(entry.code.view(), "HK", &m_quote) == kNoPosition)
        m_quote = stock_hq{.code = entry.code, .market = "HK"};
    // The feed of the previous security is closed first. FollowTicks does nothing while the cell
    // is hidden, so a new cell starts its feed when it is shown.
    m_trades.Close();
    FollowTicks();
    BindPainters();
    RestoreCodeBox();
    Invalidate();
}

bool CVQWndHKPan::TakeCode(std::string_view code)
{
    // The lookup fills a local quote, so a code that is not found leaves the cell's security as it
    // was.
    stock_hq found;
    if (FillQuoteByCode(code, "HK", &found) == kNoPosition)
        return false;
    m_quote = found;
    // The code from the quote found is stored, not the text as typed, and it goes into the same
    // entry that the panel saves.
    if (m_entry)
        m_entry->code = m_quote.code.view();
    m_trades.Close();
    FollowTicks();
    BindPainters();
    TimerReflash();
    // Called only after a successful change; the panel answers by marking the document modified.
    if (onCodeChanged)
        onCodeChanged();
    return true;
}

void CVQWndHKPan::RestoreCodeBox()
{
    if (!m_codeBox)
        return;
    m_codeBox->SetCode({.market = m_quote.market, .code = m_quote.code});
    // With the whole text selected, the next digit typed replaces the code instead of extending
    // it.
    m_codeBox->GetEdit().SelectAll();
}

void CVQWndHKPan::FollowTicks()
{
    // Only a visible cell follows trades, so each path that shows the cell or changes its code
    // comes through here.
    if (GetSafeHwnd() && IsWindowVisible())
        m_trades.Follow(GetSafeHwnd(), m_quote);
}

void CVQWndHKPan::TimerReflash()
{
    // An empty group entry has nothing to look up or follow.
    if (m_quote.code.empty())
        return;
    FillQuoteByCode(m_quote.code.view(), m_quote.market.view(), &m_quote);
    FollowTicks();
    // The trade list is fetched again after FollowTicks, so that the painter does not keep one
    // from before the call.
    m_ticks->SetStockHQ(&m_quote, m_trades.Trades());
    Invalidate();
}

void CVQWndHKPan::OnShowWindow(bool shown)
{
    if (shown) {
        FollowTicks();
        m_ticks->SetStockHQ(&m_quote, m_trades.Trades());
    } else {
        m_trades.Close();
    }
}

// Three columns from left to right: the board under the code box, the book with the trades beneath
// it, and the queue in what is left. Neighbours overlap by one pixel to share a border: with a
// board 200 wide that ends at 200, the book spans 199 to 399 and the queue starts at 398.
CVQWndHKPan::Layout CVQWndHKPan::PlaceAreas(const CRect& client)
{
    Layout layout;
    const CSize boardSize = m_board->CalcPanSize();
    const CFont font = m_font.Font();
    const int codeWidth = font.TextWidth(kCodeWidthSample), textHeight = font.Height();
    layout.codeBox = {client.left + 3, client.top + 2, client.left + 3 + codeWidth, client.top + textHeight + 5};
    layout.titleBar = CRect::At({client.left + 1, client.top + 1}, {boardSize.cx + 4, textHeight + 6});
    layout.namePoint = {client.left + 5 + codeWidth, client.top + 3};
    const BoardPlace board =
        FitBoard(boardSize, {client.left, layout.codeBox.bottom}, client.bottom - layout.codeBox.bottom);
    layout.board = board.rect;
    layout.boardScrolls = board.scrolls;
    // When the board reaches the bottom this rectangle has no height left, and DrawFreeText then
    // draws nothing.
    layout.freeText = {layout.board.left, layout.board.bottom + 1, layout.board.right, client.bottom};
    const CSize bookSize = m_book->CalcPanSize();
    layout.book = CRect::At({layout.board.right - 1, client.top}, {boardSize.cx, bookSize.cy});
    layout.ticks = {layout.book.left, layout.book.bottom, layout.book.right, client.bottom};
    layout.queue = {layout.book.right - 1, client.top, client.right, client.bottom};
    return layout;
}

void CVQWndHKPan::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const COLORREF back = m_look ? m_look.color->captionBack1 : 0xFFFFFF;
    dc.FillSolidRect(client, back);
    if (!m_look)
        return;
    const Layout layout = PlaceAreas(client);
    DrawTitle(dc, layout);
    m_board->SetPricePanStyle({.scrolls = layout.boardScrolls});
    m_board->SetDrawRect(layout.board);
    m_board->OnDraw(dc);
    DrawFreeText(dc, layout.freeText);
    m_book->SetDrawRect(layout.book);
    m_book->OnDraw(dc);
    // Kept for OnLButtonDblClk, which needs to know whether a click fell on the trades as last
    // painted.
    m_tickRect = layout.ticks;
    m_ticks->SetDrawRect(layout.ticks);
    m_ticks->OnDraw(dc);
    // The queue is a child window that paints itself on screen, so only printing has to draw it
    // from here.
    if (IsVQPrinting())
        m_queue.Print(dc, layout.queue.TopLeft());
    PlaceChildren(layout);
}

void CVQWndHKPan::DrawTitle(CDC& dc, const Layout& layout)
{
    dc.FillSolidRect(layout.titleBar, m_look.color->titleBack2);
    CDC text = dc;
    text.SelectObject(m_font.Font());
    text.TextOut(layout.namePoint.x, layout.namePoint.y, m_quote.name.view(), m_look.color->titleText);
}

// Two lines under the board: the English name and the security's state.
void CVQWndHKPan::DrawFreeText(CDC& dc, const CRect& area)
{
    if (area.Height() <= 0)
        return;
    CDC text = dc;
    text.SelectObject(m_look.font->value.Font());
    const int lineHeight = text.TextHeight();
    // Two lines with a pixel of space above each: at a line height of 14 the band is 30 high and
    // the texts start at 1 and 16.
    const CRect band{area.left + 1, area.top, area.right, area.top + 2 * lineHeight + 2};
    text.FillSolidRect(band, m_look.color->valueBack1);
    const COLORREF color = m_look.color->noteText;
    text.TextOut(area.left + 3, band.top + 1, m_quote.secondName.view(), color);
    text.TextOut(area.left + 3, band.top + lineHeight + 2, m_quote.statusText.view(), color);
}

// Children are moved after the paint, never during it.
void CVQWndHKPan::PlaceChildren(const Layout& layout)
{
    // In a narrow cell the other columns may leave the queue no room; it is then hidden rather
    // than given an empty or negative width.
    const bool queueFits = layout.queue.left + 1 < layout.queue.right && layout.queue.top < layout.queue.bottom;
    const CRect codeBox = layout.codeBox.Deflated(0, 0, 0, 1);
    const bool queueMoved = queueFits && m_queue.GetRectInParent() != layout.queue;
    const bool boxMoved = m_codeBoxWindow && m_codeBoxWindow->GetRectInParent() != codeBox;
    if (!queueFits && m_queue.IsWindowVisible())
        m_queue.ShowWindow(false);
    if (queueFits && !queueMoved && !m_queue.IsWindowVisible())
        m_queue.ShowWindow();
    // The flag is set only when something has to move, and a move already waiting stops another
    // from being posted. Later paints compare the positions again.
    if ((!queueMoved && !boxMoved) || std::exchange(m_placing, true))
        return;
    // The rectangles are captured by value, because the layout is gone by the time the posted call
    // runs. The flag is cleared first, so a paint caused by the moves can post again.
    Post([this, queue = layout.queue, codeBox, queueFits] {
        m_placing = false;
        if (queueFits) {
            m_queue.MoveWindow(queue);
            m_queue.ShowWindow();
        }
        if (m_codeBoxWindow) {
            m_codeBoxWindow->MoveWindow(codeBox);
            m_codeBoxWindow->ShowWindow();
        }
    });
}

bool CVQWndHKPan::OnVQProcessor(UINT command, CommandValue)
{
    switch (command) {
    case charts::CODE_EDIT_TAKEN:
        // The cell shows Hong Kong securities only: what was typed is looked up there, whatever the box suggests.
        if (m_codeBoxWindow && TakeCode(CutText(Trim(m_codeBoxWindow->GetWindowText()), kMostTypedBytes))) {
            m_codeBoxWindow->SetFocus();
            return true;
        }
        // A code that is not found is treated like a cancelled entry: the box returns to the code
        // of the security on show.
        [[fallthrough]];
    case charts::CODE_EDIT_CANCELLED:
        RestoreCodeBox();
        if (m_codeBoxWindow)
            m_codeBoxWindow->SetFocus();
        return true;
    case DATA_NOTIFY_RELOAD:
        // Nine cells hear every notice: each reloads at most once a second.
        if (const std::int64_t now = Clock::Ticks(); !m_lastReload || now - *m_lastReload > kReloadInterval) {
            m_lastReload = now;
            m_trades.OnNotice(command);
            TimerReflash();
        }
        return true;
    default:
        // Other commands are offered to the trade feed, and false is returned when it does not
        // claim them.
        if (m_trades.OnNotice(command)) {
            TimerReflash();
            return true;
        }
        return false;
    }
}

void CVQWndHKPan::OnLButtonDown(UINT, CPoint)
{
    if (m_codeBoxWindow) {
        m_codeBoxWindow->SetFocus();
        // Clicking the cell drops a half-typed code and leaves the box ready for a new one.
        RestoreCodeBox();
    }
}

void CVQWndHKPan::OnLButtonDblClk(UINT, CPoint point)
{
    // A double click on the trades opens the tick list and one elsewhere the single-security
    // window; an empty cell opens nothing.
    if (onOpenWindow && !m_quote.code.empty())
        onOpenWindow(m_quote, m_tickRect.PtInRect(point) ? HKWnd::TickList : HKWnd::SingleSecurity);
}

bool CVQWndHKPan::OnMouseWheel(UINT, int delta, CPoint point)
{
    // The board is asked first, in whole notches, so 240 is two steps up and -120 one step down.
    // What it does not use goes to the trades, where only the direction counts.
    if (m_board->OnWheel(delta / WHEEL_DELTA, point))
        return true;
    return m_ticks->OnVQProcessor(delta > 0 ? chartkernel::ChartCmd::WheelUp : chartkernel::ChartCmd::WheelDown);
}

}  // namespace tt::quotes::hongkong
