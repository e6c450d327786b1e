/*
 * Draws a strip of live quotes in one of five modes and handles its mouse, menu and commands.
 * Settings and codes come from an attached document or, without one, from the strip's own copies;
 * Set, Codes and Mode hide the difference. Each Draw rebuilds the list of placed securities that
 * clicks, drags and the menu search, the set of markets shown that Subscribe checks, and in the
 * one-line modes the content width that scrolling needs. A timer moves the offset in the moving
 * modes, and m_held stops it during a drag or an open menu.
 */
#include "charts/analysis/api/MonitorStrip.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/boards/monitor/MonitorColumns.h"
#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

using MonitorMode = VQSTOCKMONITOR_SET::Mode;
using MonitorColumn = VQSTOCKMONITOR_SET::Item;
using quotes::VQSTOCKCODETABLE_SAVE;

// The modes take the consecutive numbers from kFirstMode to kLastMode, and OnVQProcessor subtracts
// kFirstMode to get the mode back. A further mode must lie within that range to be accepted.
enum Command : UINT {
    kFirstMode = 32660,
    kLastMode = 32664,
    kRemove = 32667,
    kDockFrame = 32670,
    kDockScreen = 32671,
    kTopMost = 32672,
    kClose = 32673
};

constexpr UINT CommandOf(MonitorMode mode)
{
    return kFirstMode + static_cast<UINT>(mode);
}

constexpr MenuRow kModeItems[] = {
    {CommandOf(MonitorMode::TwoRows), "双行模式"},   {CommandOf(MonitorMode::SingleRow), "单行模式"},
    {CommandOf(MonitorMode::Marquee), "走马灯模式"}, {CommandOf(MonitorMode::Roll), "翻滚灯模式"},
    {CommandOf(MonitorMode::Compact), "精简模式"},   {},
};

constexpr UINT kRollTimer = 100;
constexpr int kRollPeriod = 20;
constexpr std::size_t kMostShown = 256;
constexpr int kMargin = 2, kColumnGap = 5, kRepeatGap = 128;

// True for the modes that scroll sideways. Roll also uses the timer but moves up and down, so it
// is not among them.
bool Runs(MonitorMode mode)
{
    return mode == MonitorMode::Marquee || mode == MonitorMode::Compact;
}

// Compact ignores the user's choice of columns and shows those up to Amount for an index, up to
// ChangePercent for the rest, which relies on the order of the Item values. In the other modes a
// kind without a row in the settings shows every column.
bool ShowsColumn(const VQSTOCKMONITOR_SET& set, quotes::VQStatusIndexInfo::Kind kind, int column)
{
    if (set.mode == MonitorMode::Compact)
        return column <=
               (kind == quotes::VQStatusIndexInfo::Kind::Index ? MonitorColumn::Amount : MonitorColumn::ChangePercent);
    const auto row = static_cast<std::size_t>(kind);
    return row >= set.items.size() || set.items[row][column];
}

/// The directions of the last ticks, the newest at the right.
void DrawTickTrends(CDC& dc, const VQSTOCKMONITOR_SET& set, std::uint16_t trends, CPoint end)
{
    constexpr int kMarks = 7, kPitch = 6, kSize = 4, kUp = 2, kDown = 1;
    for (int mark = 1; mark <= kMarks; ++mark) {
        const int x = end.x - mark * kPitch;
        // Each tick takes two bits. Mark 1, the rightmost, reads bits 12 and 13, and mark 7 reads
        // bits 0 and 1.
        switch (trends >> 2 * (kMarks - mark) & 3) {
        case kUp: CVQDraw::draw_TriangleUp(dc, x, end.y, kSize, set.rise); break;
        case kDown: CVQDraw::draw_TriangleDown(dc, x, end.y, kSize, set.fall); break;
        default: dc.FillSolidRect(CRect::At({x, end.y}, {kSize, 2}), set.level);
        }
    }
}

/// Two figures one above the other; returns their width.
/// What a security of that market adds after its figures while its quotes are not live.
std::string StaleMarkOf(int market)
{
    if (!IsMarket(market))
        return {};
    const QuoteStanding standing = quotes::GetQuoteStanding(quotes::GetMarketFlag(market));
    return standing == QuoteStanding::Live ? std::string() : Tr(quotes::StaleQuoteMark(standing), TextGroup::Monitor);
}

int DrawStacked(CDC dc, const MonitorText& upper, const MonitorText& lower, CPoint leftMiddle)
{
    dc.SelectObject(CFont());
    dc.SetTextAlign(TA_RIGHT);
    // With right alignment the x given to TextOut is the right edge, so both figures end at the
    // same place, set by the wider one.
    const int width = std::max(dc.TextWidth(Trim(upper.text)), dc.TextWidth(Trim(lower.text)));
    dc.TextOut(leftMiddle.x + width, leftMiddle.y - dc.TextHeight(), Trim(upper.text), upper.color);
    dc.TextOut(leftMiddle.x + width, leftMiddle.y, Trim(lower.text), lower.color);
    return width;
}

}  // namespace

// The empty list replaces the codes that Subscribe sent; a strip that has sent none skips the
// call.
CVQMonitorInRebar::~CVQMonitorInRebar()
{
    if (!m_subscribedCodes.empty())
        quotes::SubscribeQuotes({}, m_subscriber, m_servedMarkets);
}

// With a document the mode is changed in a copy of its content, which is then handed back whole.
// Without one the strip changes its own settings and restarts the movement itself.
void CVQMonitorInRebar::ChooseMode(int mode)
{
    if (m_document) {
        auto content = m_document->GetContent();
        content.settings.mode = mode;
        m_document->SetContent(std::move(content));
    } else {
        m_ownSet.mode = mode;
        SetMonitorMode();
    }
}

// The codes are copied, so the caller's span need not outlive the call. While a document is
// attached, Set and Codes pass over these copies.
void CVQMonitorInRebar::SetMonitorCode(const VQSTOCKMONITOR_SET& set, std::span<const VQSTOCKCODETABLE_SAVE> codes,
                                       bool closable)
{
    m_ownSet = set;
    m_ownCodes.assign(codes.begin(), codes.end());
    m_closable = closable;
    SetMonitorMode();
}

void CVQMonitorInRebar::SetMonitorMode()
{
    // Roll uses the vertical offset and the sideways modes the horizontal one, so a remainder from
    // the previous mode would leave the content shifted.
    m_offset = {};
    m_restedTicks = 0;
    if (Mode() == MonitorMode::Roll)
        SetTimer(kRollTimer, kRollPeriod);
    else if (Runs(Mode()))
        SetTimer(kRollTimer, std::max(Set().marqueeMilliseconds, 1));
    else
        KillTimer(kRollTimer);
    Invalidate();
}

void CVQMonitorInRebar::SetMonitorFontSize(int height)
{
    m_fontHeight = height;
    Invalidate();
}

const VQSTOCKMONITOR_SET& CVQMonitorInRebar::Set() const
{
    return m_document ? m_document->GetContent().settings : m_ownSet;
}

// At most the first kMostShown securities are drawn and subscribed. The result is a view into the
// document or m_ownCodes and must not be kept across a change of either.
std::span<const VQSTOCKCODETABLE_SAVE> CVQMonitorInRebar::Codes() const
{
    const std::span codes(m_document ? m_document->GetContent().stocks : m_ownCodes);
    return codes.first(std::min(codes.size(), kMostShown));
}

// A stored number outside the range from SingleRow to Compact is taken as TwoRows, so callers can
// rely on a valid mode.
MonitorMode CVQMonitorInRebar::Mode() const
{
    const int mode = Set().mode;
    return mode >= MonitorMode::SingleRow && mode <= MonitorMode::Compact ? static_cast<MonitorMode>(mode)
                                                                          : MonitorMode::TwoRows;
}

// A height of 9 or less counts as not set: a two-row strip with a document then gets 12 and all
// others 16.
CFont CVQMonitorInRebar::MainFont() const
{
    const bool block = Mode() == MonitorMode::TwoRows;
    return CFont(m_fontHeight > 9      ? m_fontHeight
                 : block && m_document ? 12
                                       : 16,
                 FontStyle::Regular, block ? "宋体" : "Fixedsys");
}

void CVQMonitorInRebar::Subscribe()
{
    std::vector<SecurityKey> securities;
    // The joined markets and codes serve as a fingerprint of the list, so an unchanged list is
    // noticed without keeping the entries.
    std::string codes;
    for (const auto& entry : Codes()) {
        securities.push_back({entry.market, entry.code});
        codes += entry.market.str() + entry.code.str();
    }
    const bool changed = std::exchange(m_subscribedCodes, codes) != codes;
    // Subscribes again when the list changed or when a market drawn last time is not among those
    // served. With markets 0b011 shown and 0b001 served, 0b010 is left over and the call is
    // repeated. A changed list starts from 0 served markets.
    if (changed || (m_shownMarkets & ~m_servedMarkets))
        m_servedMarkets = quotes::SubscribeQuotes(securities, m_subscriber, changed ? 0 : m_servedMarkets);
}

// Meant to be called repeatedly: it repaints only when the global update count has moved since the
// last call. The strip subscribes here only for its own codes, not for those of a document.
void CVQMonitorInRebar::TimerReflash()
{
    if (!m_document)
        Subscribe();
    if (const std::uint32_t count = quotes::GetUpdateCount(); std::exchange(m_updateCount, count) != count)
        Invalidate();
}

/// Draws a security from the left of `place`, within its right when it has a width, and returns where it ends.
int CVQMonitorInRebar::DrawItem(CDC& dc, const VQSTOCKCODETABLE_SAVE& entry, const CRect& place, CPoint pointer)
{
    const bool totals =
        (m_document && m_document->ShowsMarketTotals(entry)) || (entry.code == "299001" && entry.market == "HK");
    const auto info = quotes::GetRebarMonitor(entry.code, entry.market, totals);
    // Returning the left edge tells DrawLine and DrawBlock that nothing was drawn, so they add no
    // separator and use up no row.
    if (!info)
        return place.left;
    if (IsMarket(MarketOf(info->position)))
        m_shownMarkets |= MarketBit(MarketOf(info->position));

    const VQSTOCKMONITOR_SET& set = Set();
    const MonitorMode mode = Mode();
    const auto texts = MonitorTexts(*info, set);
    const int top = place.CenterPoint().y - dc.TextHeight() / 2;
    const std::string& name = texts[MonitorColumn::Name].text;
    // A fixed name is as wide as that many digits, but a length below 4 is taken as 8: 3 gives
    // eight digits and 6 gives six.
    const int nameWidth =
        set.fixedNameLength ? dc.TextWidth("8") * (set.nameLength < 4 ? 8 : set.nameLength) : dc.TextWidth(name);
    const CRect nameRect = CRect::At({place.left, top}, {nameWidth, dc.TextHeight()});

    int x = nameRect.right + kColumnGap;
    // The loop starts after the name, which is drawn last because hovering first fills its
    // background.
    for (int column = MonitorColumn::Price; column < MonitorColumn::ItemCount; ++column) {
        const auto& [text, color] = texts[column];
        if (text.empty() || !ShowsColumn(set, info->kind, column))
            continue;
        // Change and ChangePercent are drawn together as one column. The loop can end here because
        // Compact shows a security nothing beyond ChangePercent.
        if (mode == MonitorMode::Compact && column == MonitorColumn::Change &&
            info->kind == quotes::VQStatusIndexInfo::Kind::Security) {
            x += DrawStacked(dc, texts[column], texts[column + 1], {x, place.CenterPoint().y}) + kColumnGap;
            break;
        }
        // The arrow takes back the gap before it and adds none after it, so it sits tight between
        // its neighbours.
        const int left = x - (column == MonitorColumn::Arrow ? kColumnGap : 0);
        // The scrolling modes drop the padding blanks; the others keep them, so that figures hold
        // their width as they change. The arrow keeps its blanks in every mode.
        const std::string_view shown = Runs(mode) && column != MonitorColumn::Arrow ? Trim(text) : text;
        // A place with a right edge, as a security shown alone or in the first column of rows has, leaves out whole
        // the columns that it has no room for.
        if (!place.IsRectEmpty() && left + dc.TextWidth(shown) > place.right)
            break;
        x = left + dc.TextOut(left, top, shown, color);
        if (column == MonitorColumn::Price && mode != MonitorMode::TwoRows)
            DrawTickTrends(dc, set, info->tickTrends, {x + 1, nameRect.bottom});
        x += column == MonitorColumn::Arrow ? 0 : kColumnGap;
    }

    // A market that no server serves now has quotes that are not live, and the security says so after them.
    if (const std::string mark = StaleMarkOf(MarketOf(info->position));
        !mark.empty() && (place.IsRectEmpty() || x + dc.TextWidth(mark) <= place.right))
        x += dc.TextOut(x, top, mark, set.nameColor) + kColumnGap;

    const CRect whole{place.left - kMargin, place.top, x, place.bottom};
    const bool hovered = whole.PtInRect(pointer);
    if (hovered) {
        dc.FillSolidRect(nameRect, set.nameColor);
        dc.Line(nameRect.BottomLeft(), {x - kMargin, nameRect.bottom}, {set.nameColor});
    }
    dc.DrawText(name, nameRect, DT_CELL_LEFT, hovered ? set.back : set.nameColor);
    // ItemAt searches these rectangles, so a security that was not drawn cannot be hit.
    m_placed.push_back({whole, entry, name});
    return x + (Runs(mode) ? 6 : 3);
}

/// Draws all securities one after another from `x` and returns where they end.
int CVQMonitorInRebar::DrawLine(CDC& dc, int x, CPoint pointer)
{
    const CRect client = GetClientRect();
    const int start = x;
    if (Runs(Mode()))
        dc.TextOut(x - 20, client.CenterPoint().y - dc.TextHeight() / 2, "→", Set().nameColor);
    for (const auto& entry : Codes()) {
        // The place has no width, which DrawItem takes as having no right limit. After the
        // exchange left is the start of this security and x its end; they are equal when nothing
        // was drawn, and then the separator is left out.
        const int left = std::exchange(x, DrawItem(dc, entry, {x, client.top, x, client.bottom}, pointer));
        if (left > start && x > left)
            dc.Line({left - 3, client.top}, {left - 3, client.bottom}, {Set().separator});
    }
    return x;
}

void CVQMonitorInRebar::DrawBlock(CDC& dc, CPoint pointer)
{
    const CRect client = GetClientRect();
    // A client height of 40 and a text height of 16 give 2 rows of 20 each. A strip lower than one
    // line still gets one row, which also keeps the division below from failing.
    const int rows = std::max(client.Height() / dc.TextHeight(), 1);
    const int rowHeight = client.Height() / rows;
    int left = kMargin;
    int right = left;
    int row = 0;
    for (const auto& entry : Codes()) {
        const CRect place{left, row * rowHeight, client.right - kMargin, (row + 1) * rowHeight};
        const int end = DrawItem(dc, entry, place, pointer);
        // The widest security so far decides where the next column begins.
        right = std::max(right, end);
        // A security without a quote ends where it began and uses no row, so the next one takes
        // its place.
        if (end > left && ++row == rows) {
            dc.Line({right - 3, client.top}, {right - 3, client.bottom}, {Set().separator});
            left = right;
            row = 0;
        }
    }
}

void CVQMonitorInRebar::Draw(CDC& dc, CPoint pointer)
{
    const CRect client = GetClientRect();
    const auto codes = Codes();
    // DrawItem fills both again, so they describe exactly what this painting shows.
    m_placed.clear();
    m_shownMarkets = 0;
    dc.FillSolidRect(client, Set().back);
    dc.SelectObject(MainFont());

    if (Mode() == MonitorMode::TwoRows) {
        DrawBlock(dc, pointer);
    } else if (Mode() == MonitorMode::Roll && !codes.empty()) {
        // StepRoll only counts m_current up; the remainder is taken here, so the list may shrink
        // in between.
        DrawItem(dc, codes[m_current % codes.size()], client.Deflated(kMargin, 0).Moved(0, m_offset.y), pointer);
    } else if (!codes.empty()) {
        const int start = kMargin + m_offset.x;
        const int end = DrawLine(dc, start, pointer);
        m_contentWidth = end - start;
        // A second copy follows the first so that the marquee leaves no long empty stretch. With a
        // client 600 wide, content 1000 wide and an offset of -600, the first copy ends at 402 and
        // the second begins at 530.
        if (Runs(Mode()) && m_contentWidth > client.Width() && end + kRepeatGap < client.right)
            DrawLine(dc, end + kRepeatGap, pointer);
    }
    if (Set().border)
        dc.Draw3dRect(client, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void CVQMonitorInRebar::StepRoll()
{
    // The security rests only at offset 0. At 20 ms a tick there are 50 ticks a second, so a dwell
    // of 3 seconds lets 150 ticks pass and moves on the 151st.
    if (m_offset.y == 0 && ++m_restedTicks <= 1000 / kRollPeriod * Set().dwellSeconds)
        return;
    m_restedTicks = 0;
    // This is the shift from the middle at which the text has just left the strip: 18 for a strip
    // 20 high and a font of 16. Beyond it the next security enters from below and rolls up to 0,
    // where it rests.
    const int outOfSight = (GetClientRect().Height() + MainFont().Height()) / 2;
    if (--m_offset.y < -outOfSight) {
        m_offset.y = outOfSight;
        ++m_current;
    }
    Invalidate();
}

void CVQMonitorInRebar::StepMarquee()
{
    constexpr int kSlack = 8;
    // Content that fits, or exceeds the client by no more than kSlack, goes back to 0 and stands
    // still. The step is at least 1, so a setting of zero cannot stop the marquee.
    int x = m_contentWidth > GetClientRect().Width() + kSlack ? m_offset.x - std::max(Set().marqueeStep, 1) : 0;
    // Once the first copy has passed out on the left, the offset jumps to where the second copy
    // stands. For content 1000 wide, -1000 becomes 128, so the jump cannot be seen.
    if (x < 0 && x <= -m_contentWidth)
        x += m_contentWidth + kRepeatGap;
    if (std::exchange(m_offset.x, x) != x)
        Invalidate();
}

void CVQMonitorInRebar::OnTimer(UINT id)
{
    // Ticks during a drag or an open menu are dropped, not made up for later, so the strip goes on
    // from where it stood.
    if (id != kRollTimer || m_held || !IsWindowVisible())
        return;
    if (Mode() == MonitorMode::Roll)
        StepRoll();
    else
        StepMarquee();
}

// Returns a copy, because the next painting clears m_placed while a drag or menu may still need
// the security.
std::optional<CVQMonitorInRebar::Placed> CVQMonitorInRebar::ItemAt(CPoint point) const
{
    const auto found = std::ranges::find_if(m_placed, [&](const Placed& item) { return item.rect.PtInRect(point); });
    return found != m_placed.end() ? std::optional(*found) : std::nullopt;
}

void CVQMonitorInRebar::OnLButtonDown(UINT, CPoint point)
{
    m_pressed = point;
}

void CVQMonitorInRebar::OnLButtonUp(UINT, CPoint point)
{
    // The press is forgotten on every release, and OnDrag clears it earlier, so the end of a drag
    // does not count as a click. Only a strip with a document switches the chart.
    const auto item = std::exchange(m_pressed, std::nullopt) && m_document ? ItemAt(point) : std::nullopt;
    if (item)
        ChangeChartTo(item->entry.code, item->entry.market, 0);
}

/// Dragging along the strip scrolls it; leaving it takes the security along.
void CVQMonitorInRebar::OnDrag(CPoint pressPoint)
{
    // The security is looked up before tracking starts, since scrolling moves the rectangles under
    // the press point.
    const auto item = ItemAt(pressPoint);
    // The distance between offset and pointer stays fixed during the drag: an offset of -50
    // pressed at 200 gives -250, and moving to 170 gives an offset of -80.
    const int grip = m_offset.x - pressPoint.x;
    const WndRef self(this);
    bool left = false;
    m_pressed.reset();
    m_held = true;
    // Tracking goes on while the function returns true. It ends on release, on Escape or when the
    // pointer leaves the strip, and only the last sets left. The offset stays between minus the
    // content width and 0.
    TrackInput([&](const MSG& message) {
        if (message.message != WM_MOUSEMOVE)
            return message.message != WM_LBUTTONUP && !message.IsKeyDown(VK_ESCAPE);
        left = !GetClientRect().PtInRect(message.Point());
        m_offset.x = std::min(std::max(grip + message.Point().x, -m_contentWidth), 0);
        Invalidate();
        return !left;
    });
    // The window may have been destroyed while messages were handled, so no member may be touched
    // before this check.
    if (!self)
        return;
    m_held = false;
    if (left && item) {
        DragDropEnter(ViewCmd::ShowStock, Format("%s %s", item->entry.code, item->name),
                      quotes::GetCodeInfo(item->entry.code, item->entry.market));
    }
}

DropEffect CVQMonitorInRebar::OnDragDropOver(const DragData& data, CPoint)
{
    // A strip does not accept its own securities, and one without a document has nowhere to add
    // them.
    const bool takes =
        m_document && data.source != GetSafeHwnd() && data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    return takes ? DropEffect::Move : DropEffect::None;
}

void CVQMonitorInRebar::OnDragDrop(const DragData& data, CPoint point)
{
    // The same test as while hovering ensures that there is a document and that the data holds a
    // security, both of which are dereferenced below.
    if (OnDragDropOver(data, point) == DropEffect::None)
        return;
    const auto& security = *data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    m_document->AddDroppedStock(security.code, security.market);
    Invalidate();
}

void CVQMonitorInRebar::OnRButtonUp(UINT, CPoint point)
{
    const auto tr = [](std::string_view text) { return Tr(text, TextGroup::Monitor); };
    const auto item = ItemAt(point);
    CMenu menu;
    if (m_document) {
        const int bar = m_document->GetContent().settings.barId;
        const BandDock dock = GetFrameBarDock(bar);
        menu.Add(kTopMost, "总是前端显示").Check(IsFrameBarTopMost(bar)).Enable(dock != BandDock::Frame);
        menu.Add(kDockFrame, "窗口停靠方式").Radio(dock == BandDock::Frame);
        menu.Add(kDockScreen, "屏幕停靠方式").Radio(dock == BandDock::Screen);
        menu.AddSeparator();
    }
    if (m_document && item) {
        menu.Add(kRemove, Format(tr("删除“%s %s”(&D)"), item->entry.code, item->name)).Image(StockIcon::Delete);
        AddStudioLinks(menu, item->entry.code, item->entry.market);
    }
    if (m_closable)
        menu.Add(kHide, "关闭");
    menu.AddSeparator();
    menu.Add(kModeItems).CheckMenuRadioItem(CommandOf(Mode()));
    if (m_document)
        menu.Add(kClose, "关闭监视");
    menu.AddSeparator();
    menu.Add(kSettings, "设置").Image(StockIcon::Properties);
    menu.MapTexts(tr);

    const WndRef self(this);
    // Holding the strip keeps it from moving on under the open menu.
    m_held = true;
    const UINT command = menu.Choose(ClientToScreen(point), *this);
    if (!self)
        return;
    m_held = false;
    Invalidate();
    // The entry is offered only with a document and a security under the pointer, so both exist
    // here. The position in Codes is also that in the document, as Codes is the beginning of its
    // list.
    if (command == kRemove)
        m_document->RemoveItem(std::ranges::find(Codes(), item->entry) - Codes().begin());
    else
        OnVQProcessor(command, {});
}

void CVQMonitorInRebar::AskToClose()
{
    const WndRef self(this);
    const std::string question =
        Format("确信关闭“%s”吗(Y/N)?.\n\n在“用户资源管理器”中可以重新打开动态行情监视。", m_document->GetFileName());
    // The strip may vanish while the question is open, so it is checked again before the document
    // is used.
    if (VQMessageBox(this, question, "信息", MB_YESNO | MB_ICONQUESTION) == IDYES && self)
        m_document->CloseVQDocument();
}

// Returns whether the command was taken. Several branches need a document; without one such a
// command falls through to false, except that kSettings is passed to the parent.
bool CVQMonitorInRebar::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == CPimDataMonitorStatus::kShowDocument && argument) {
        m_document = argument.As<CPimDataMonitorStatus*>();
        // The document brings its own mode, so offsets and timer are set up anew.
        SetMonitorMode();
    } else if (command >= kFirstMode && command <= kLastMode) {
        ChooseMode(static_cast<int>(command - kFirstMode));
    } else if (command == kSettings && m_document) {
        m_document->OnProperty();
    } else if (command == kSettings) {
        GetParent()->PostCommand(kSettings);
    } else if (command >= kFirstStudioLink && command <= kLastStudioLink && GetAppStudioView()) {
        GetAppStudioView()->OnVQProcessor(command, argument);
    } else if (command == kHide) {
        GetParent()->PostMessage(WM_VQPROCESSOR, kHide);
    } else if (command == kClose && m_document) {
        AskToClose();
    } else if ((command == kDockFrame || command == kDockScreen) && m_document) {
        // Later: the strip moves to another window on the way, which must not happen inside its own menu's command.
        const int bar = m_document->GetContent().settings.barId;
        PostToUiThread(
            [bar, dock = command == kDockScreen ? BandDock::Screen : BandDock::Frame] { DockOnScreen(bar, dock); });
    } else if (command == kTopMost && m_document) {
        const int bar = m_document->GetContent().settings.barId;
        // Only the bar's number is captured, so the call does not depend on this strip still
        // existing. The state is read when the call runs and then reversed.
        PostToUiThread([bar] { SetFrameBarTopMost(bar, !IsFrameBarTopMost(bar)); });
    } else {
        return false;
    }
    return true;
}

}  // namespace tt::charts
