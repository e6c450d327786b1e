/*
 * Shows the trades of one security as a list, with an optional panel above it that sums large and
 * small buys and sells. Reloads, feed notices and date changes end in SetStepData, which reads a
 * past day or today's trades into m_steps, counts them and hands them to the list. On the live
 * path m_lastPosition holds the position last read, kAskAgain to request the data anew, or
 * kReadAgain to read what a request has brought. A past day is recognised by m_loadedDate,
 * m_loadedCode and m_loadedMarket. The loads and Count dereference m_quote, so their callers test
 * it first.
 */
#include "charts/analysis/api/StepList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/detail/ListMenus.h"
#include "charts/analysis/detail/ListWidth.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include <numeric>

namespace tt::charts {
namespace {

enum ColumnId { kTime = 1, kPrice, kVolume, kSide, kCode, kKind, kBuyer, kSeller };

/// Dates before this are no day that could be stored.
constexpr int kFirstHistoryDate = 19900101;
// Measured in the ticks of Clock::Ticks; TimerReflash wants strictly more than this between two
// reloads.
constexpr std::int64_t kReloadInterval = 1000;
/// Room kept for the trades still to come, so that a busy day is not copied at every trade.
constexpr std::size_t kHeadroom = 4096, kFirstRoom = 8192;
// A stored size up to this counts as none, and LockedSize puts the present size in its place.
constexpr int kSmallestLock = 4;
constexpr UINT kEscape = 27, kEscapeCommand = 32212;
/// The edition that counts in lots rather than hundreds of shares.
constexpr int kLotEdition = 0x300000F;

// Widths and hidden flags are saved by place, not by id, so a column moved here would take over
// the saved width of another. Code and kind are single bytes; a zero one becomes a blank rather
// than a zero character in the text.
const std::vector<ListColumn<VQStepData_Packet>>& StepColumns()
{
    using Step = VQStepData_Packet;
    static const std::vector<ListColumn<Step>> columns{
        {"时间", 54, &Step::timeWord, {.id = kTime}},
        {"成交价", 54, &Step::price, {.id = kPrice}},
        {"成交量", 48, &Step::volume, {.id = kVolume}},
        {"BS", 18, &Step::direction, {.id = kSide}},
        {"代码", 18, [](const Step& step) { return std::string(1, step.code ? step.code : ' '); }, {.id = kCode}},
        {"类别", 18, [](const Step& step) { return std::string(1, step.kind ? step.kind : ' '); }, {.id = kKind}},
        {"买方", 54, &Step::buyOrder, {.id = kBuyer}},
        {"卖方", 54, &Step::sellOrder, {.id = kSeller}},
    };
    return columns;
}

/// The reference of the colours: the previous close, rounded to the price's units.
std::int32_t ReferencePrice(const stock_hq& quote)
{
    return ScaledPrice(quote[Field::PreviousClose]);
}

// Gives the size to hold, or -1 for a free one. A lock without a usable size takes the present one
// but still answers -1 this time: locked with 0 stored and 180 present stores 180 and returns -1,
// and the next call returns 180. Unlocked, the stored size is left alone.
int LockedSize(bool locked, std::int32_t& stored, int present)
{
    if (locked && stored > kSmallestLock)
        return stored;
    if (locked)
        stored = present;
    return -1;
}

}  // namespace

CVQWndStepList::CVQWndStepList() = default;

CVQWndStepList::~CVQWndStepList() = default;

// Keeps both pointers, so the arrays must have kColumnSlots entries and outlive the list, which
// writes them back in OnBeforeSaveRegistSaveData. Call it before OnCreate, which registers the
// list's own saved widths unless outside ones are set.
void CVQWndStepList::SetHeadWidthExt(std::int32_t* widths, std::uint8_t* hidden)
{
    m_outsideWidths = widths;
    m_outsideHidden = hidden;
    if (widths)
        std::copy_n(widths, kColumnSlots, m_widths.begin());
    if (hidden)
        std::copy_n(hidden, kColumnSlots, m_hidden.begin());
}

// Both pointers are kept, not copied from. Without field colours RiseColor falls back to its own;
// without a pan colour the scroll bar stays as it was.
void CVQWndStepList::SetSetInfo(const VQPRICE_PANCOLOR* color, const FieldColors* fieldColors)
{
    m_color = color;
    m_fieldColors = fieldColors;
    if (color)
        SetVQScrollColorSet(color->scroll);
    Invalidate();
}

int CVQWndStepList::OnCreate()
{
    if (!m_outsideWidths) {
        // The saved widths have to be read before the calls below use m_widths.
        RegisterSaveData(3, m_hidden);
        RegisterSaveData(4, m_widths);
        ReadRegistSaveDataFromFrame();
    }
    RegisterAccelerator(kEscape, 0, kEscapeCommand);
    EnableSort(false);
    // Slot 0 holds the width of the order column; the heads take the slots from 1 on.
    SetListItemOrder(true, m_widths[0]);
    SetHeadDef(StepColumns());
    BindHeadWidths(m_widths, m_hidden);
    SetListStyle(0x51);
    m_listColor.row = {0xDCDCDC, 0, 0};
    m_listColor.horizontalLine = 0x5C5C5C;
    InitResoruce();
    return 0;
}

void CVQWndStepList::OnDestroy()
{
    CVQSelectList::OnDestroy();
    CloseTeleChannel();
}

// Coming back into view counts as a new start: kAskAgain makes LoadToday send its request again,
// and the posted reload sets that going once this call is over.
void CVQWndStepList::OnShowWindow(bool shown)
{
    CVQSelectList::OnShowWindow(shown);
    if (!shown) {
        CloseTeleChannel();
        return;
    }
    // No position of a quote may equal this value, for LoadToday tells the cases apart by
    // comparison alone.
    m_lastPosition = kAskAgain;
    PostMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD, 0);
}

// Runs SetStepData even when no reload is due, so newly arrived trades show without waiting for
// the interval. A reload asked for 400 ticks after the last one stays in m_reloadDue until a later
// call finds more than 1000 gone.
void CVQWndStepList::TimerReflash()
{
    // Reloads come at most once a second; one that came sooner waits rather than being lost, for it may be the only
    // notice that a market's link is up again.
    if (const std::int64_t now = Clock::Ticks(); m_reloadDue && now - m_lastReload > kReloadInterval) {
        m_reloadDue = false;
        m_lastReload = now;
        m_lastPosition = kAskAgain;
    }
    SetStepData();
}

void CVQWndStepList::SetHistoryDate(int date)
{
    m_historyDate = date;
    SetStepData();
}

// A past day needs three things: history mode, a date that could be stored, and one that is not
// the market's own today. Otherwise the live trades are shown, so a date of 0 means today.
// RefreshData repeats this test and must stay in step with it.
void CVQWndStepList::SetStepData()
{
    if (!m_quote)
        return;
    const int today = quotes::GetMarketDate(m_quote->market);
    if (m_history && m_historyDate >= kFirstHistoryDate && m_historyDate != today)
        LoadHistoryDay();
    else
        LoadToday();
}

void CVQWndStepList::LoadHistoryDay()
{
    if (m_historyDate == m_loadedDate && m_loadedCode == m_quote->code.view() &&
        m_loadedMarket == m_quote->market.view())
        return;
    // Back to today, the live trades are read anew rather than appended to the past day's.
    m_lastPosition = kAskAgain;
    // The day is noted before the lookup, so a code without a record is not searched for again at
    // each call.
    m_loadedDate = m_historyDate;
    m_loadedCode = m_quote->code.str();
    m_loadedMarket = m_quote->market.str();
    m_steps.clear();
    if (const auto record = quotes::SearchHistoryCode(m_quote->code, m_quote->market)) {
        m_loaded = true;
        m_steps = quotes::GetHistorySteps(m_quote->code, m_quote->market, m_historyDate).records;
        // The reply comes as a notice, which clears m_loadedMarket and so leads back here to read
        // the records.
        if (m_steps.empty())
            m_request = quotes::RequestHistorySteps(GetSafeHwnd(), m_request, *record, m_historyDate);
    }
    // A past day is counted too, so that the panel never shows another day's sums.
    Count(true);
    ShowSteps();
}

// Reads what the quote's step count says is new and returns early when position and count are
// unchanged. The old m_lastPosition is needed by the read, the request and the count, which is why
// it is replaced only near the end.
void CVQWndStepList::LoadToday()
{
    // Forgets the past day, so that going back to the same date loads it again over the live
    // trades.
    m_loadedDate = -1;
    const bool sameSecurity = m_quote->position == m_lastPosition;
    if (sameSecurity && m_quote->stepCount == std::ssize(m_steps))
        return;
    // Cursor and count are taken before the read, which changes the number of rows.
    const int cursor = GetCursorLine();
    const int before = static_cast<int>(m_steps.size());
    ReadTodaySteps(sameSecurity || m_lastPosition == kReadAgain);

    const bool newSecurity = m_quote->position != m_lastPosition && m_lastPosition != kReadAgain;
    // After kReadAgain this is false: the trades just requested are read without a further
    // request, whose notice would lead here again.
    if (newSecurity) {
        m_marked = {};
        m_request = quotes::RequestTodaySteps(GetSafeHwnd(), m_request, quotes::CodeOfQuote(*m_quote), false);
    }
    m_loaded = true;
    // A notice brings trades of the same day: they are counted on from what was counted.
    Count(newSecurity);
    ShowSteps();
    // The cursor follows the newest trade only if it was on the last row or nowhere. With 500
    // trades held and 3 added, a cursor on row 499 goes to 502, while one on row 300 stays where
    // the user put it.
    if (cursor < 0 || cursor == before - 1)
        SetCursorLine(static_cast<int>(m_steps.size()) - 1, false);
    m_lastPosition = m_quote->position;
    if (newSecurity)
        Invalidate();
}

// Brings m_steps up to the quote's count. With 500 held and 503 counted, it fetches a window of 3
// from 500 on. A whole read first makes room: a count of 1000 gives 5096, so kFirstRoom's 8192 is
// taken, while 5000 gives 9096.
void CVQWndStepList::ReadTodaySteps(bool sameSecurity)
{
    const int count = m_quote->stepCount;
    const int held = static_cast<int>(m_steps.size());
    // Where the pages lie on disk, they are read in behind the window, which reads once told; meanwhile it shows
    // none of another security's.
    if (quotes::TodayStreamOnDisk(m_quote->position, StreamKind::Steps, 0)) {
        if (!sameSecurity)
            m_steps.clear();
        return;
    }
    // Only what is new is copied; a day that shrank or another security is read whole.
    if (!sameSecurity || count < held || held == 0) {
        // The room first: the read keeps what the list has.
        m_steps.reserve(std::max(static_cast<std::size_t>(std::max(count, 0)) + kHeadroom, kFirstRoom));
        quotes::GetTodaySteps(m_quote->position, m_steps);
        return;
    }
    // Room is added with headroom to spare, so the next few thousand trades are appended without
    // moving the list.
    if (m_steps.capacity() < static_cast<std::size_t>(count))
        m_steps.reserve(count + kHeadroom);
    const auto added = quotes::GetTodayStepsWindow(m_quote->position, held, count - held);
    m_steps.insert(m_steps.end(), added.begin(), added.end());
}

// Adds up only the trades from m_counted on: 500 counted and 503 held means three additions. A
// caller that replaced the list must pass fresh, since another day with as many trades would pass
// the size test below.
void CVQWndStepList::Count(bool fresh)
{
    const StepStatRule rule = StepStatRuleOf(*m_set, *m_quote);
    if (fresh || rule != m_rule || m_steps.size() < m_counted) {
        m_statistics = {};
        m_counted = 0;
        m_rule = rule;
    }
    for (; m_counted < m_steps.size(); ++m_counted)
        AddStepStat(m_statistics, m_steps[m_counted], m_rule);
    m_trades.Update(m_steps, fresh);
}

// Adds up the held trades from the start, without reading any. Count builds its rule from the
// quote, hence the test.
void CVQWndStepList::CalcStat()
{
    if (m_quote)
        Count(true);
    Invalidate();
}

void CVQWndStepList::ShowSteps()
{
    SetListDataPointer(m_steps);
}

// Marks the rows that belong to a range of trades and scrolls them into view, leaving the view
// alone if they already lie above its last row. The cursor moves to the last marked row unless it
// is within the marks.
void CVQWndStepList::MarkStepListData(int first, int last)
{
    const int rows = GetRecordCount();
    m_marked = MarkedStepRows(m_trades, first, last, rows);
    const int visible = GetLinesPerPage();
    const int top = GetFirstLine();
    if (top > m_marked.first || top + visible - 1 <= m_marked.last) {
        // A range that fits is placed with one row free below it: with 20 visible rows and 130 to
        // 132 marked, the top becomes 114 and the last visible row 133. A range too tall to fit
        // leaves two rows free instead, and one whose end is already visible does not scroll.
        int newTop = top;
        if (m_marked.last - m_marked.first < visible - 2 || m_marked.last < top)
            newTop = m_marked.last - visible + 2;
        else if (m_marked.last >= top + visible)
            newTop = m_marked.last - visible + 3;
        SetFirstLine(std::max(newTop, 0));
    }
    const int cursor = GetCursorLine();
    if (cursor < m_marked.first || cursor > m_marked.last)
        SetCursorLine(m_marked.last, false);
    Invalidate();
}

// Passes a clicked trade on to the board. Outside a mouse press m_clicking is false, so cursor
// moves made by LoadToday are not passed on; records within the marks are skipped too, as the
// board would be told what is already marked.
void CVQWndStepList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    const int record = GetDataBufferRecord(line);
    if (!m_clicking || GetRecordCount() == 0 || record < 0 || (record >= m_marked.first && record <= m_marked.last))
        return;
    // Trades are numbered from 1: a record with 12 trades before it is the 13th.
    if (auto* board = FindAncestor<CVQWndCombinedPan>())
        board->MarkTickListData(m_trades.TradesBefore(record) + 1);
}

// Only the sign of the change matters. The built-in colours are red for a rise and green for a
// fall, COLORREF having red in its lowest byte.
COLORREF CVQWndStepList::RiseColor(int change) const
{
    if (m_fieldColors)
        return m_fieldColors->OfChange(change);
    return change > 0 ? 0x0000FF : change < 0 ? 0x008000 : m_listColor.row.text;
}

// Fills the cell by column first; the row rules after the switch then override those colours.
// Columns without a case keep the text they came with.
void CVQWndStepList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const VQStepData_Packet* step = GetRecordData<VQStepData_Packet>(record);
    if (!step || !m_quote)
        return;
    switch (head.id) {
    case kTime:
        cell.text = StepTimeText(step->timeWord);
        // True for a time word of 131072 or more.
        if (step->timeWord >> 17)
            cell.textColor = m_listColor.cursor.text;
        break;
    case kPrice:
        cell.text = StepPriceText(step->price, *m_quote);
        // A price of 0 is no fall to nothing, so it gets the neutral colour. Otherwise both sides
        // are in the price's scaled units and can be subtracted.
        cell.textColor = RiseColor(step->price == 0 ? 0 : step->price - ReferencePrice(*m_quote));
        cell.back1 = m_listColor.row.back1;
        cell.back2 = m_listColor.row.back2;
        if (m_loaded) {
            // Directions 1 and 2 appear as B and S in the side column; a greater one is itself the
            // character of the mark.
            cell.mark = step->direction > 2 ? step->direction : ' ';
            cell.markColor = m_listColor.row.text;
        }
        break;
    case kVolume:
        cell.text = StepVolumeText(step->volume, *m_quote);
        cell.textColor = RiseColor(step->direction == 1 ? 1 : step->direction == 2 ? -1 : 0);
        break;
    case kSide:
        cell.text = step->direction == 1 ? "B" : step->direction == 2 ? "S" : " ";
        cell.textColor = RiseColor(step->direction == 1 ? 1 : step->direction == 2 ? -1 : 0);
        cell.align = ListAlign::Center;
        break;
    default: break;
    }
    // Records that are no trades are dimmed even inside the marks. On marked trades the volume
    // keeps its buy or sell colour, and the cursor row keeps its own.
    if (!IsStepTrade(*step)) {
        cell.textColor = CVQDraw::HLS_Transform(m_listColor.row.text, -20, 0);
        cell.back1 = m_listColor.row.back2;
    } else if (!cell.isCursor && record >= m_marked.first && record <= m_marked.last && head.id != kVolume) {
        cell.textColor = m_listColor.cursor.text;
        cell.back1 = m_listColor.cursor.back1;
        cell.back2 = m_listColor.cursor.back2;
    }
}

std::string CVQWndStepList::StatisticsTitle() const
{
    if (m_set->mode == VQStepListSet::ByAmount)
        return Format(Tr("成交额大于 %d (万元)", TextGroup::DetailWords), m_set->amountThreshold);
    return Format(Tr("成交量大于 %d (%s)", TextGroup::DetailWords), m_set->volumeThreshold,
                  Tr(GetKrvOEM_Information() == kLotEdition ? "手" : "百股", TextGroup::DetailWords));
}

// Takes the frame and the panel off rect, which the caller gets back as what is left. The frame is
// drawn before the left and top edges move in.
void CVQWndStepList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    rect.right -= 1;
    rect.bottom -= 1;
    dc.FrameRect(rect, m_listColor.headBorder);
    rect.left += 1;
    if (m_set->showStatistics)
        DrawStatistics(dc, rect);
}

// Draws the title and four rows, then moves rect.top below them. With a text height of 12 the
// background is 80 high, the rows start at 21, 35, 49 and 63, and the top moves by 81.
void CVQWndStepList::DrawStatistics(CDC& dc, CRect& rect)
{
    constexpr std::string_view kRows[] = {"大单买入:", "大单卖出:", "小单买入:", "小单卖出:"};
    dc.SelectObject(m_listFont.text.Font());
    const int h = dc.TextHeight();
    dc.FillSolidRect({rect.left, rect.top, rect.right, rect.top + 5 * h + 20}, m_listColor.row.back1);

    const std::string title = StatisticsTitle();
    // Kept for OnMouseMove and OnLButtonDown, which test the mouse against the title as last
    // drawn.
    m_titleRect = {rect.left, rect.top + 1, rect.left + dc.TextWidth(title) + 22, rect.top + h + 6};
    if (m_titleHot)
        CVQDraw::draw_GradientFillNS(dc, m_titleRect, m_listColor.cursor.back1, m_listColor.cursor.back2);
    const COLORREF frame = m_listColor.headBorder;
    const CRect icon = CRect::At({rect.left + 4, rect.top + 4}, {12, 12});
    dc.FrameRect(icon, frame);
    // Three bars 2, 5 and 8 high, in the colours of fall, no change and rise.
    for (int bar = 0; bar < 3; ++bar)
        dc.FillSolidRect({icon.left + 2 + 3 * bar, icon.bottom - 3 - 3 * bar, icon.left + 4 + 3 * bar, icon.bottom - 1},
                         RiseColor(bar - 1));
    dc.TextOut(rect.left + 20, rect.top + 3, title, m_titleHot ? m_listColor.cursor.text : m_listColor.row.text);
    dc.Polyline({CPoint{rect.left + 2, m_titleRect.bottom}, CPoint{m_titleRect.right, m_titleRect.bottom},
                 CPoint{m_titleRect.right, rect.top + 2}});

    // The start value sets the type of the sum; a plain 0 would add up in int.
    const std::uint64_t total = std::accumulate(m_statistics.sums.begin(), m_statistics.sums.end(), std::uint64_t{0});
    // Widths come from sample digits, so the figures line up from row to row.
    const int sumWidth = dc.TextWidth("888888"), countWidth = dc.TextWidth("(8888)"), shareWidth = dc.TextWidth("888");
    int top = rect.top + h + 9;
    for (int kind = 0; kind < 4; ++kind, top += h + 2) {
        const COLORREF color = RiseColor(kind % 2 == 0 ? 1 : -1);
        CRect row{rect.left + 2, top, rect.right - 4, top + h};
        dc.DrawText(Tr(kRows[kind], TextGroup::DetailWords), row.CutLeft(dc.TextWidth(kRows[kind])), DT_CELL_LEFT,
                    m_listColor.row.text);
        dc.DrawText(StepStatSumText(m_statistics.sums[kind]), row.CutLeft(sumWidth), DT_CELL_RIGHT, color);
        dc.DrawText(StepStatCountText(m_statistics.counts[kind]), row.CutLeft(countWidth), DT_CELL_RIGHT, color);
        // Without any sum there is no share to divide out, and the row ends after its count.
        if (total == 0)
            continue;
        // Sums of 300, 100, 50 and 50 give the first row 60%, and its bar 60% of the width left
        // over after the texts.
        const double share = static_cast<double>(m_statistics.sums[kind]) / static_cast<double>(total);
        dc.DrawText(Format("%1.0f%%", share * 100), row.CutLeft(shareWidth + dc.TextWidth("%")), DT_CELL_RIGHT, color);
        row.left += 2;
        if (row.Width() > 0)
            dc.FillSolidRect({row.left, row.top + 1, row.left + static_cast<int>(row.Width() * share), row.bottom - 1},
                             color);
    }
    rect.top = top + 4;
}

void CVQWndStepList::OnSetVQWndDockSize()
{
    // The settings are a packed record: the sizes are kept through copies, never through references to its fields.
    std::int32_t width = m_set->lockedWidth;
    std::int32_t height = m_set->lockedHeight;
    SetDockSize(LockedSize(m_set->lockWidth, width, GetClientRect().Width()),
                LockedSize(m_set->lockHeight, height, GetClientRect().Height()));
    // Written back because LockedSize may have filled in a size that was missing.
    m_set->lockedWidth = width;
    m_set->lockedHeight = height;
}

CSize CVQWndStepList::GetLeastSize()
{
    return {WidthOfColumns(*this), 0};
}

// Gathers the widths as they now stand, each head one slot above its index because slot 0 is the
// order column. Heads beyond the slots are not saved.
void CVQWndStepList::OnBeforeSaveRegistSaveData()
{
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    m_widths[0] = GetListItemOrderWidth();
    for (std::size_t column = 0; column < heads.size() && column + 1 < kColumnSlots; ++column) {
        m_widths[column + 1] = heads[column].width;
        m_hidden[column + 1] = heads[column].hidden;
    }
    if (m_outsideWidths)
        std::ranges::copy(m_widths, m_outsideWidths);
    if (m_outsideHidden)
        std::ranges::copy(m_hidden, m_outsideHidden);
}

// Asks for the shown day again but leaves the rows as they are; the notice that follows has them
// read anew.
void CVQWndStepList::RefreshData()
{
    if (!m_quote)
        return;
    const VQStockCode_Packet record = quotes::CodeOfQuote(*m_quote);
    const int today = quotes::GetMarketDate(m_quote->market);
    if (m_history && m_historyDate >= kFirstHistoryDate && m_historyDate != today)
        m_request = quotes::RequestHistoryStepsAgain(GetSafeHwnd(), m_request, record, m_historyDate);
    else
        m_request = quotes::RequestTodaySteps(GetSafeHwnd(), m_request, record, true);
}

bool CVQWndStepList::OnVQProcessor(UINT command, CommandValue argument)
{
    const auto reflashDock = [this] {
        if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
            dock->Reflash();
    };
    switch (command) {
    case ListCommand::ColumnLeft:
    case ListCommand::ColumnRight:
        if (CVQView* view = GetParentView())
            view->PostMessage(WM_VQPROCESSOR, command, argument.As<LPARAM>());
        return false;
    case ListCommand::Enter:
    case kEscapeCommand: return false;
    case kCopy: CopyDataToClipboard(0, GetRecordCount()); return true;
    case kShowStatistics:
        m_set->showStatistics = !m_set->showStatistics;
        Invalidate();
        return true;
    case kLockHeight:
        m_set->lockHeight = !m_set->lockHeight;
        // The present size is stored at each switch, so a new lock starts from what is on screen
        // and not from an older lock.
        m_set->lockedHeight = GetClientRect().Height();
        reflashDock();
        return true;
    case kLockWidth:
        m_set->lockWidth = !m_set->lockWidth;
        m_set->lockedWidth = GetClientRect().Width();
        reflashDock();
        return true;
    case kProperties:
        if (BoardHost* host = FindAncestor<BoardHost>())
            host->ShowBoardProperties("逐笔成交");
        return true;
    case kRefreshData: RefreshData(); return true;
    case quotes::DATA_NOTIFY_RELOAD:
        // Only noted here; TimerReflash decides whether the interval has passed.
        m_reloadDue = true;
        TimerReflash();
        return true;
    case quotes::FEED_NOTICE_NOT_FOUND:
        // Reading again would find the past day empty and request it once more, so the search ends
        // here.
        if (m_history)
            return true;
        [[fallthrough]];
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_PARTIAL:
        // LoadToday then reads without a new request, and the cleared market gets LoadHistoryDay
        // past its early return.
        m_lastPosition = kReadAgain;
        m_loadedMarket.clear();
        TimerReflash();
        return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        // These notices go out for other securities as well, and a past day does not change with
        // today's stream.
        if (m_quote && !m_history && quotes::NoticeIsOf(argument, *m_quote))
            TimerReflash();
        return true;
    case quotes::FEED_NOTICE_CLOSED: CloseTeleChannel(); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQWndStepList::OnMouseMove(UINT flags, CPoint point)
{
    if (m_set->showStatistics) {
        // Repaints only when the mouse enters or leaves the title, not at each move.
        if (const bool hot = m_titleRect.PtInRect(point); hot != m_titleHot) {
            m_titleHot = hot;
            Invalidate();
        }
    }
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQWndStepList::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_set->showStatistics && m_titleHot) {
        if (m_titleRect.PtInRect(point))
            PostCommand(kProperties);
        return;
    }
    // Set just for the base call, during which OnChangedSelectItem may treat a cursor move as the
    // user's.
    m_clicking = true;
    CVQSelectList::OnLButtonDown(flags, point);
    m_clicking = false;
}

void CVQWndStepList::OnRButtonUp(UINT flags, CPoint point)
{
    if (IsOnListHead(*this, point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    menu.Add(kShowStatistics, "显示统计数据").Check(m_set->showStatistics);
    menu.AddSeparator();
    menu.Add(kCopy, "复制(&C)").Image(StockIcon::Copy);
    menu.AddSeparator();
    menu.Add(kLockHeight, "锁定高度").Check(m_set->lockHeight);
    menu.Add(kLockWidth, "锁定宽度").Check(m_set->lockWidth);
    // Offered only where OnVQProcessor would find a host to show the properties.
    if (FindAncestor<BoardHost>()) {
        menu.AddSeparator();
        menu.Add(kProperties, "属性(&R)").Image(StockIcon::Properties);
    }
    AddRefresh(menu, kRefreshData);
    TrackListMenu(menu, *this, point);
}

}  // namespace tt::charts
