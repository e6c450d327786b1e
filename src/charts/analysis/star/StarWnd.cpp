// The plot of the star chart: its data, its scales and its layout.

#include "charts/analysis/star/StarWnd.h"

#include "charts/analysis/api/FieldCatalogue.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>

namespace tt::charts {
namespace {

// Loads the stars, works out the range of both axes, lays out the child windows and keeps the
// marked and blinking securities. SetChartData must come first, because creation, layout and
// loading use its pointers. SetDefine then starts a Reload, which reads the price table, the blink
// class if it is blinking, the axis fields and the stars, and ends by filling the info list.
// Marks, zoom and area live in the shared state rather than in the window, while the stars and
// ranges are rebuilt from quotes.
constexpr int kPriceKind = static_cast<int>(FieldFormat::Price);
constexpr int kAxisHeight = 30, kAxisWidth = 60, kAreaHeight = 40, kBarThickness = 16;

enum ChildId { kXAxisId = 2, kYAxisId = 3, kStockListId = 4, kInfoListId = 5, kAreaId = 6, kHBarId = 10, kVBarId };

// These are the fields that FieldValue may replace with the previous close; any other field keeps
// its value, even 0.
bool IsPriceField(int field)
{
    return field == Field::High || field == Field::Low || field == Field::Last;
}

// `position` may be a pointer to a member, as the ranges algorithms accept one. The order of the
// rows is kept, so an index into the result is also an index into `rows`; CalcRanges relies on
// that.
template <class Rows, class Position>
std::vector<StockPosition> PositionsOf(const Rows& rows, Position position)
{
    std::vector<StockPosition> positions(rows.size());
    std::ranges::transform(rows, positions.begin(), position);
    return positions;
}

}  // namespace

CVQStarZoom::Mode CVQStarZoom::HitTest(const CRect& rect, CPoint point)
{
    // PtInRect leaves out the right and bottom edges, so the rectangle is widened by one pixel
    // there. With right at 50, a point at x 50 still takes hold of the right edge.
    if (rect.IsRectEmpty() || !rect.Deflated(0, 0, -1, -1).PtInRect(point))
        return Mode::New;
    // Corners reach 5 pixels inwards and are tested before the edges, so they win where both
    // apply. A point 4 pixels from the left and the top is TopLeft; 4 pixels from the left at mid
    // height it is Move.
    const bool left = point.x <= rect.left + 5, right = point.x >= rect.right - 5;
    const bool top = point.y <= rect.top + 5, bottom = point.y >= rect.bottom - 5;
    if (right && top)
        return Mode::TopRight;
    if (left && bottom)
        return Mode::BottomLeft;
    if (right && bottom)
        return Mode::BottomRight;
    if (left && top)
        return Mode::TopLeft;
    // The left and right edges can be held from 2 pixels inside, the top and bottom only on their
    // exact row.
    if (point.x <= rect.left + 2)
        return Mode::Left;
    if (point.x >= rect.right - 2)
        return Mode::Right;
    if (point.y == rect.top)
        return Mode::Top;
    if (point.y == rect.bottom)
        return Mode::Bottom;
    return Mode::Move;
}

Cursor CVQStarZoom::CursorOf(Mode mode)
{
    switch (mode) {
    case Mode::Left:
    case Mode::Right: return Cursor::SizeWE;
    case Mode::Top:
    case Mode::Bottom: return Cursor::SizeNS;
    case Mode::Move: return Cursor::Hand;
    case Mode::TopLeft:
    case Mode::BottomRight: return Cursor::SizeNWSE;
    case Mode::TopRight:
    case Mode::BottomLeft: return Cursor::SizeNESW;
    case Mode::New: break;
    }
    return Cursor::Arrow;
}

// Shifts only the edges that the mode holds; Move holds all four, so the size stays, and New holds
// none. Edges may cross: a left edge at 10 moved by 15 passes a right edge at 20, and the result
// is returned in that order.
CRect CVQStarZoom::Moved(CRect rect, Mode mode, CSize step)
{
    const bool left = mode == Mode::Left || mode == Mode::TopLeft || mode == Mode::BottomLeft || mode == Mode::Move;
    const bool right = mode == Mode::Right || mode == Mode::TopRight || mode == Mode::BottomRight || mode == Mode::Move;
    const bool top = mode == Mode::Top || mode == Mode::TopLeft || mode == Mode::TopRight || mode == Mode::Move;
    const bool bottom =
        mode == Mode::Bottom || mode == Mode::BottomLeft || mode == Mode::BottomRight || mode == Mode::Move;
    if (left)
        rect.left += step.cx;
    if (right)
        rect.right += step.cx;
    if (top)
        rect.top += step.cy;
    if (bottom)
        rect.bottom += step.cy;
    return rect;
}

CVQWndStar::CVQWndStar() = default;
CVQWndStar::~CVQWndStar() = default;

void CVQWndStar::SetChartData(winInformation* info, StarChartState* state, StarSettings* settings,
                              const bool* tradedOnly)
{
    // The pointers are kept, not the values, so what they point to must outlive their use here.
    // Later changes behind them are seen at the next read.
    m_info = info;
    m_state = state;
    m_settings = settings;
    m_tradedOnly = tradedOnly;
}

int CVQWndStar::OnCreate()
{
    RegisterAccelerator(VK_DIVIDE, 0, ContextMenu);
    RegisterCharAccelerator('/', ContextMenu);
    m_hScroll.Create(this);
    m_vScroll.Create(this);
    m_hScroll.onScroll = [this](ScrollCode code, int position) { ScrollAxis(true, code, position); };
    m_vScroll.onScroll = [this](ScrollCode code, int position) { ScrollAxis(false, code, position); };
    m_xCoord.Create("X轴", this, kXAxisId);
    m_yCoord.Create("Y轴", this, kYAxisId);
    m_infoList.Create("信息", this, kInfoListId);
    m_stockList.Create("选中股票", this, kStockListId);
    m_areaWnd.Create("统计区域", this, kAreaId);
    for (CWnd* child : std::initializer_list<CWnd*>{&m_xCoord, &m_yCoord, &m_infoList, &m_stockList, &m_areaWnd})
        child->ShowWindow();
    // Set once the children exist and before the two calls below, since both return at once while
    // it is false.
    m_created = true;
    ApplySettings();
    RecalcLayout();
    return 0;
}

void CVQWndStar::OnDestroy()
{
    KillTimer(kBlinkTimer);
    // From here on, layout, settings and list filling return without touching the child windows.
    m_created = false;
}

void CVQWndStar::OnSize(CSize)
{
    RecalcLayout();
}

int CVQWndStar::SideWidth() const
{
    // The wider of the setting and the names is taken, but at most half the window. A setting of
    // 200 and names of 240 give 240 in a window 800 wide, and 200 in one 400 wide.
    const int least = std::max<int>(m_settings->sideWidth, m_infoList.NamesWidth());
    return std::min<int>(least, GetClientRect().Width() / 2);
}

int CVQWndStar::SplitterX() const
{
    return GetClientRect().right - SideWidth();
}

void CVQWndStar::RecalcLayout()
{
    if (!m_created)
        return;
    const CRect r = GetClientRect();
    // While the zoom bars are shown, both lists give up one pixel on their left.
    const int side = SideWidth(), v = m_zoomBars ? 1 : 0;
    // The lists share equally what the area read-out leaves: a height of 640 gives each (640 - 40)
    // / 2 = 300. The outer max keeps a very low window from giving a negative height.
    const int listHeight = std::max(0, (r.Height() - kAreaHeight) / 2);
    m_hScroll.MoveWindow(
        CRect::At({r.left + kAxisWidth, r.bottom - 46}, {std::max(0, r.Width() - side - 76), kBarThickness}));
    m_vScroll.MoveWindow(CRect::At({r.right - side - 17, r.top}, {kBarThickness, std::max(0, r.Height() - 46)}));
    m_hScroll.ShowWindow(m_zoomBars);
    m_vScroll.ShowWindow(m_zoomBars);
    m_xCoord.MoveWindow({r.left, r.bottom - kAxisHeight, r.right - side, r.bottom});
    m_yCoord.MoveWindow({r.left, r.top, r.left + kAxisWidth, r.bottom - kAxisHeight});
    m_infoList.MoveWindow(CRect::At({r.right - side + v, r.top}, {side - v, listHeight}));
    m_stockList.MoveWindow(CRect::At({r.right - side + v, r.top + listHeight}, {side - v, listHeight}));
    m_areaWnd.MoveWindow({r.right - side, r.bottom - kAreaHeight, r.right, r.bottom});
}

void CVQWndStar::ApplySettings()
{
    if (!m_settings || !m_created)
        return;
    // Written into the shared settings on each call, so a row spacing set elsewhere does not last.
    m_settings->listSet.rowSpacing = 5;
    for (CVQWndStarList* list : std::initializer_list<CVQWndStarList*>{&m_infoList, &m_stockList}) {
        list->SetListSet(m_settings->fonts.lists, m_settings->colors.lists, m_settings->listSet);
        list->Invalidate();
    }
    m_hScroll.SetBackdrop(m_settings->colors.back);
    m_vScroll.SetBackdrop(m_settings->colors.back);
    Invalidate();
    m_xCoord.Invalidate();
    m_yCoord.Invalidate();
}

void CVQWndStar::OnSynchReDraw()
{
    ApplySettings();
}

// Data

std::optional<stock_hq> CVQWndStar::QuoteOf(StockPosition position) const
{
    // The optional starts out filled so that the calls below have a record to write into; it is
    // emptied if no quote was found.
    std::optional<stock_hq> quote(std::in_place);
    const bool found = m_pastDay && m_info->dateTable
                           ? quotes::FillHistoryStockQuote(*m_info->dateTable, *quote, position) != kNoPosition
                           : quotes::FillQuoteByIndex(position, nullptr, *quote, false) != kNoPosition;
    if (!found)
        quote.reset();
    return quote;
}

std::optional<stock_hq> CVQWndStar::QuoteOfCode(std::string_view code, std::string_view market) const
{
    std::optional<stock_hq> quote(std::in_place);
    // The code is looked up among the current quotes even for a past day. That gives the position,
    // by which QuoteOf then finds the day's own record.
    const StockPosition position = quotes::FillQuoteByCode(code, market, &*quote);
    if (position == kNoPosition)
        return std::nullopt;
    return m_pastDay ? QuoteOf(position) : quote;
}

std::vector<int> CVQWndStar::StarFields() const
{
    // Fields beyond the quote's values are worked out from the company figures and the last price, or the previous
    // close before the first trade.
    std::vector<int> fields{Field::Last, Field::PreviousClose};
    for (const int field : {m_define->xField, m_define->yField}) {
        // Negative fields, derived fields and those already listed are left out: with Last on one
        // axis and Volume on the other, only Volume is added.
        if (field >= 0 && field < FieldView::First && std::ranges::find(fields, field) == fields.end())
            fields.push_back(field);
    }
    return fields;
}

void CVQWndStar::ReadStarQuotes(std::span<const StockPosition> positions, bool pastDay,
                                const std::function<void(std::size_t, stock_hq&)>& take) const
{
    // A past day gets an empty reader on purpose, which leads to the slower loop that asks for one
    // quote at a time. That loop also serves when the service gives no reader.
    const auto reader = pastDay ? quotes::QuoteFieldReader() : quotes::GetQuoteFieldReader();
    if (!reader) {
        for (std::size_t at = 0; at < positions.size(); ++at) {
            auto quote = pastDay ? QuoteOf(positions[at]) : quotes::GetQuoteByIndex(positions[at]);
            if (quote)
                take(at, *quote);
        }
        return;
    }
    // One hold of the service's lock for them all: the stars are of one moment of the feed.
    const std::vector<int> fields = StarFields();
    // One record is reused for each row, so `take` must copy what it wants to keep. Positions
    // without a quote are skipped, which means the index passed to `take` can have gaps.
    stock_hq quote;
    for (std::size_t at = 0; at < positions.size(); ++at) {
        if (reader.Row(positions[at], fields, quote) != kNoPosition)
            take(at, quote);
    }
}

float CVQWndStar::FieldValue(stock_hq& quote, int field, int formatKind) const
{
    // Two ranges of fields have a value here: those below FieldView::First, and those from
    // kFirstBaseField up to but not including kFirstClassField. Others give 0.
    if (field < 0 || (field >= FieldView::First && field < kFirstBaseField) || field >= kFirstClassField)
        return 0;
    double value = quote.price(field);
    // Before the first trade a price field stands at the previous close, so the star is not drawn at 0.
    if (formatKind > 0 && value <= 0.00001 && IsPriceField(field)) {
        // The replacement is written into the caller's quote as well, so the second axis of the
        // same star sees it too.
        quote[field] = quote[Field::PreviousClose];
        value = quote[field];
    }
    return static_cast<float>(value);
}

VQSTAR_ITEM CVQWndStar::MakeStar(stock_hq& quote)
{
    VQSTAR_ITEM star;
    star.position = quote.position;
    star.code = quote.code.view();
    star.name = quote.name.view();
    star.market = quote.market.view();
    star.decimals = quote.decimals;
    // Read before FieldValue is called, which may overwrite a price field of the quote with the
    // previous close.
    star.last = static_cast<float>(quote[Field::Last]);
    star.previousClose = static_cast<float>(quote[Field::PreviousClose]);
    // Anything but 'u' or 'd' becomes 0, so later code has only three cases to tell apart.
    star.trend = quote.trend == 'u' || quote.trend == 'd' ? quote.trend : 0;
    // A price axis counts in the decimals of the first security read, whichever come after it.
    if (m_xIsPrice && m_xKind == kPriceKind)
        m_xKind = quote.decimals;
    if (m_yIsPrice && m_yKind == kPriceKind)
        m_yKind = quote.decimals;
    // The kinds must be settled above first, because FieldValue uses them to decide whether a
    // price may be replaced.
    star.x = FieldValue(quote, m_define->xField, m_xKind);
    star.y = FieldValue(quote, m_define->yField, m_yKind);
    return star;
}

int CVQWndStar::LoadStockTable()
{
    if (!m_info)
        return 0;
    // Both conditions must hold; without a date table the chart falls back to current quotes.
    m_pastDay = m_info->listKind != ListKind::Today && m_info->dateTable;
    // Read through the pointer at each load, so switching the option takes effect with the next
    // Reload.
    m_info->tradedOnly = m_tradedOnly && *m_tradedOnly;
    m_table = quotes::GetPriceTable(*m_info);
    return static_cast<int>(m_table.size());
}

void CVQWndStar::LoadStars()
{
    // An index counts in points and has no shares of its own: among other securities it would set both scales and
    // squash them into a corner, so indexes are stars only in a class that holds nothing else.
    std::vector<VQSTAR_ITEM> others, indexes;
    others.reserve(m_table.size());
    ReadStarQuotes(PositionsOf(m_table, &sort_Table::position), m_pastDay, [&](std::size_t, stock_hq& quote) {
        (IsIndex(quote.type) ? indexes : others).push_back(MakeStar(quote));
    });
    m_stars = others.empty() ? std::move(indexes) : std::move(others);
    // MakeStar does not know the blink list, so new stars get their membership here. A member
    // whose box is unticked does not count.
    const auto& blink = m_state->marks.blink;
    for (VQSTAR_ITEM& star : m_stars)
        star.blinkMember = std::ranges::any_of(
            blink, [&](const VQSTAR_ITEM& member) { return member.checked && member.position == star.position; });
}

void CVQWndStar::TakeAxisFields()
{
    const int listKind = m_pastDay ? ListKind::PastDay : ListKind::Today;
    // The definition is a packed record: its field is taken as a copy and the one kept is written back.
    const auto take = [listKind](std::int32_t field, int fallback, int& kind, bool& isPrice, std::string& name) {
        const VQPRICEFIELD_ITEM* entry = FindField(field, listKind);
        // A field that the current list kind does not know is replaced by volume on the x axis or
        // change in percent on the y axis. The replacement is stored in the definition, so it
        // stays after a switch back.
        if (!entry) {
            field = fallback;
            entry = FindField(field, listKind);
        }
        // Puts the kind back to the field's format, which lets the next star read set the decimals
        // of a price axis again.
        kind = entry ? static_cast<int>(entry->format) : 0;
        isPrice = entry && entry->format == FieldFormat::Price;
        name = entry ? entry->name.str() : std::string();
        return field;
    };
    m_define->xField = take(m_define->xField, Field::Volume, m_xKind, m_xIsPrice, m_xView.fieldName);
    m_define->yField = take(m_define->yField, Field::ChangePercent, m_yKind, m_yIsPrice, m_yView.fieldName);
}

void CVQWndStar::CalcRanges()
{
    m_xDataMin = m_xDataMax = m_yDataMin = m_yDataMax = 0;
    if (!m_define)
        return;
    // The first star sets both ends, so the zeros above do not enter the range: x values of 5 and
    // 9 give 5 to 9, not 0 to 9. With no stars the range stays at 0.
    bool first = true;
    const auto widen = [&](const VQSTAR_ITEM& star) {
        if (first) {
            m_xDataMin = m_xDataMax = star.x;
            m_yDataMin = m_yDataMax = star.y;
            first = false;
            return;
        }
        m_xDataMin = std::min(m_xDataMin, star.x);
        m_xDataMax = std::max(m_xDataMax, star.x);
        m_yDataMin = std::min(m_yDataMin, star.y);
        m_yDataMax = std::max(m_yDataMax, star.y);
    };
    // Stars are read anew only after Reload has cleared the flag. The fields come first, because
    // MakeStar needs their kinds.
    if (!m_loaded) {
        TakeAxisFields();
        LoadStars();
    }
    for (const VQSTAR_ITEM& star : m_stars)
        widen(star);
    auto& marked = m_state->marks.marked;
    ReadStarQuotes(PositionsOf(marked, &VQSTAR_ITEM::position), m_pastDay, [&](std::size_t at, stock_hq& quote) {
        VQSTAR_ITEM fresh = MakeStar(quote);
        // The fresh star replaces the old one whole, so its marks are carried over by hand. A
        // marked security without a quote keeps its last values and still counts in the range
        // below.
        fresh.blinkMember = marked[at].blinkMember;
        fresh.checked = marked[at].checked;
        fresh.marked = true;
        marked[at] = fresh;
    });
    for (const VQSTAR_ITEM& star : marked)
        widen(star);
    // An active zoom replaces the visible range only; the data range keeps its own values.
    const StarZoom& zoom = m_state->zoom;
    m_xMin = zoom.active ? zoom.xMin : m_xDataMin;
    m_xMax = zoom.active ? zoom.xMax : m_xDataMax;
    m_yMin = zoom.active ? zoom.yMin : m_yDataMin;
    m_yMax = zoom.active ? zoom.yMax : m_yDataMax;
    // Zoom limits may arrive in either order, while the code that follows expects the smaller one
    // first.
    if (m_xMin > m_xMax)
        std::swap(m_xMin, m_xMax);
    if (m_yMin > m_yMax)
        std::swap(m_yMin, m_yMax);
    // Copied at the end because reading the stars may have changed a price kind into a number of
    // decimals.
    m_xView.formatKind = m_xKind;
    m_yView.formatKind = m_yKind;
}

void CVQWndStar::Reload(bool quiet)
{
    m_loaded = false;
    LoadStockTable();
    // Done before CalcRanges, so that LoadStars finds the new members when it flags its stars.
    // While nothing blinks, the old members are left as they are.
    if (m_blinking)
        LoadBlinkBlock(m_blinkClass);
    CalcRanges();
    FillInfoList();
    m_loaded = true;
    if (!quiet && m_created) {
        Invalidate();
        UpdatePropertyInfo();
    }
}

void CVQWndStar::Refresh()
{
    // Once loaded, this rereads only the marked securities and works out the ranges again; the
    // other stars keep their values until a Reload. It does not ask for a repaint.
    if (m_loaded)
        CalcRanges();
    else
        Reload(true);
}

void CVQWndStar::SetDefine(VQSTAR_DEFINE* definition, bool keep)
{
    m_define = definition;
    // Area and zoom are measured in the units of the old fields, so they are dropped unless the
    // caller asks to keep them.
    if (!keep) {
        m_state->area = {};
        m_areaPixels = {};
        m_state->zoom.active = false;
    }
    // Must come before the stock list's columns are set, as it finds the field names and decimals
    // they show.
    Reload();
    if (m_created)
        m_stockList.SetStarListHead(m_xKind, m_yKind, m_xIsPrice, m_yIsPrice);
}

void CVQWndStar::FillInfoList()
{
    if (!m_created)
        return;
    // New columns can change the width the names need, and with it the side column, so the layout
    // is redone only if the width differs.
    const int side = SideWidth();
    m_infoList.SetStarListHead(m_xKind, m_yKind, m_xIsPrice, m_yIsPrice);
    if (SideWidth() != side)
        RecalcLayout();
    std::vector<VQSTAR_ITEM> rows;
    for (VQSTAR_ITEM row : m_state->marks.marked) {
        row.marked = true;
        rows.push_back(row);
    }
    for (VQSTAR_ITEM row : m_state->marks.blink) {
        // A security in both groups is shown once, as a marked row.
        if (FindStarRecord(row.position).first == Found::Marked)
            continue;
        row.marked = false;
        rows.push_back(row);
    }
    m_infoList.SetRows(std::move(rows));
}

// Marks and the blink class

std::pair<CVQWndStar::Found, int> CVQWndStar::FindStarRecord(StockPosition position) const
{
    // Marked securities are searched first, so one that is also a star is reported as Marked. The
    // index belongs to the vector named by the first value and holds only until that vector
    // changes.
    const auto& marked = m_state->marks.marked;
    if (const auto at = std::ranges::find(marked, position, &VQSTAR_ITEM::position); at != marked.end())
        return {Found::Marked, static_cast<int>(at - marked.begin())};
    if (const auto at = std::ranges::find(m_stars, position, &VQSTAR_ITEM::position); at != m_stars.end())
        return {Found::Star, static_cast<int>(at - m_stars.begin())};
    return {Found::Nowhere, -1};
}

bool CVQWndStar::AddMarkedStock(const stock_hq& given)
{
    if (!m_define || FindStarRecord(given.position).first == Found::Marked)
        return false;
    // MakeStar may write to the quote it is given, so it works on a copy. The axis ranges are not
    // widened here; the next CalcRanges takes the new star in.
    stock_hq quote = given;
    VQSTAR_ITEM star = MakeStar(quote);
    const auto& blink = m_state->marks.blink;
    star.blinkMember = std::ranges::find(blink, given.position, &VQSTAR_ITEM::position) != blink.end();
    star.checked = true;
    star.marked = true;
    m_state->marks.marked.push_back(star);
    Invalidate();
    FillInfoList();
    return true;
}

void CVQWndStar::DeleteMarked(int index)
{
    auto& marked = m_state->marks.marked;
    // An index out of range is ignored. Filling the list and repainting are left to the caller.
    if (index >= 0 && index < std::ssize(marked))
        marked.erase(marked.begin() + index);
}

void CVQWndStar::ClearMarked()
{
    // Given back whole: a list that is filled again starts from nothing.
    std::vector<VQSTAR_ITEM>().swap(m_state->marks.marked);
    FillInfoList();
    Invalidate();
}

void CVQWndStar::DeleteBlinkMember(int index)
{
    auto& blink = m_state->marks.blink;
    if (index < 0 || index >= std::ssize(blink))
        return;
    // Kept before the erase below, because the index then stands for another member or for none.
    const StockPosition position = blink[index].position;
    for (auto* stars : {&m_stars, &m_state->marks.marked}) {
        for (VQSTAR_ITEM& star : *stars)
            if (star.position == position)
                star.blinkMember = false;
    }
    blink.erase(blink.begin() + index);
}

void CVQWndStar::SyncBlinkMarks()
{
    // Works out each flag afresh from the ticked members, so an empty blink list clears them all.
    // The cost grows with the number of stars times the number of members.
    for (auto* stars : {&m_stars, &m_state->marks.marked}) {
        for (VQSTAR_ITEM& star : *stars)
            star.blinkMember = std::ranges::any_of(m_state->marks.blink, [&](const VQSTAR_ITEM& member) {
                return member.checked && member.position == star.position;
            });
    }
}

void CVQWndStar::LoadBlinkBlock(const VQTradeData_StockClassType& classType)
{
    auto& blink = m_state->marks.blink;
    blink.clear();
    // Reload passes m_blinkClass itself, so this can be an assignment to itself.
    m_blinkClass = classType;
    for (auto* stars : {&m_stars, &m_state->marks.marked}) {
        for (VQSTAR_ITEM& star : *stars)
            star.blinkMember = false;
    }
    // With no class chosen, the call ends with an empty list and no star flagged.
    if (m_blinkClass.position == 0 || !m_define)
        return;
    // A fresh record with only the class set, so the chart's own traded-only choice is not carried
    // over to the members.
    winInformation members;
    members.classType = m_blinkClass;
    // The members blink with today's quotes, whichever day the chart shows.
    ReadStarQuotes(PositionsOf(quotes::GetPriceTable(members), &sort_Table::position), false,
                   [&](std::size_t, stock_hq& quote) {
                       VQSTAR_ITEM star = MakeStar(quote);
                       // Members start out ticked, so a reload of the class ticks again what the
                       // user had unticked.
                       star.checked = true;
                       blink.push_back(star);
                   });
    for (const VQSTAR_ITEM& member : blink) {
        for (auto* stars : {&m_stars, &m_state->marks.marked}) {
            for (VQSTAR_ITEM& each : *stars)
                if (each.position == member.position)
                    each.blinkMember = true;
        }
    }
}

void CVQWndStar::StartBlinking(bool on)
{
    // Switching off only clears the flag; OnTimer stops the timer itself at a suitable phase.
    m_blinking = on;
    if (on)
        SetTimer(kBlinkTimer, 1000);
}

void CVQWndStar::SetBlinkBlock()
{
    const auto chosen = quotes::SelectClassTypeDialog(m_info ? &m_info->classType : nullptr, "选择类型", 0);
    // A cancelled dialog leaves the class, its members and the blinking as they were.
    if (!chosen)
        return;
    LoadBlinkBlock(*chosen);
    FillInfoList();
    StartBlinking(true);
    Invalidate();
}

void CVQWndStar::ForgetBlinkClass()
{
    std::vector<VQSTAR_ITEM>().swap(m_state->marks.blink);
    m_blinkClass = {};
    // Comes after the list is emptied, so this removes the flag from the stars and the marked
    // securities alike.
    SyncBlinkMarks();
    FillInfoList();
    Invalidate();
}

void CVQWndStar::OnTimer(UINT id)
{
    if (id != kBlinkTimer)
        return;
    Invalidate();
    if (++m_blinkPhase > 5000)
        m_blinkPhase = 0;
    // Stops on an odd phase, so the members are left in their own colours.
    if (!m_blinking && m_blinkPhase % 2 == 1) {
        // If blinking is switched off at phase 3, the next tick gives 4 and goes on, and the one
        // after gives 5 and ends here. Phase 0 makes the next start begin afresh.
        KillTimer(kBlinkTimer);
        m_blinkPhase = 0;
    }
}

}  // namespace tt::charts
