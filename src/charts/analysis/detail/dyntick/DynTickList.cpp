/*
 * Runs the list of a security's ticks: it follows the live stream, keeps the rows and the order
 * queues in step with it, writes the cells and answers the menu. Timer and feed notices lead to
 * SetListData, which picks the columns, takes new ticks through ReadListData and new queues
 * through LoadQueues. The remembered m_lastPosition decides between reading everything afresh and
 * adding to what is held. While m_history is set, the live reading stands still and the caller
 * supplies the queues. Widths and hidden flags are kept per mode and gathered by KeepColumnState
 * before a change of columns or a save.
 */
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/detail/ListMenus.h"
#include "charts/analysis/detail/dyntick/DynTickColumns.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/History.h"

#include <cstdlib>

namespace tt::charts {
namespace {

using namespace dyntick;

constexpr int kWidestColumn = 200, kDefaultWidth = 56;
constexpr std::int64_t kReloadInterval = 1000;
/// Contracts whose prices are kept 50,000,000 above their value.
constexpr std::int64_t kPriceBias = 50'000'000;

std::int32_t Reference(const stock_hq& quote)
{
    return ScaledPrice(quote[Field::PreviousClose]);
}

// Fractions are cut and text counts as 0, so marks made from these numbers miss changes below 1:
// 2.3 and 2.9 compare as equal.
std::int64_t Number(const ListValue& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return *whole;
    if (const auto* real = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*real);
    return 0;
}

bool HasPriceBias(const stock_hq& quote)
{
    const std::uint32_t kind = quote.type & 0xFF;
    return (quote.type & 0xF0) == 0x70 && (kind == 0x7E || kind == 0x7F);
}

std::string DetailPriceText(std::int64_t stored, const stock_hq& quote)
{
    // A stored 50,123,400 of such a contract stands for 123,400, or 12.34.
    std::int64_t value = HasPriceBias(quote) ? stored - kPriceBias : stored;
    // Tested before the 1 is added, or a missing price would be written as zero instead of left
    // blank.
    if (value == 0)
        return {};
    // With two decimals, 100499 would be cut to 10.04; 100500 gives 10.05.
    if (quote.decimals < 4)
        value += 1;  // a price stored a hair below its last digit still shows that digit
    // Decimals that a quote does not have write a share's two.
    return TruncatedPriceText(value, quote.decimals >= 0 && quote.decimals <= 4 ? quote.decimals : 2);
}

}  // namespace

CVQWndDynTickList::CVQWndDynTickList()
{
    for (auto& widths : m_widths)
        widths.fill(kDefaultWidth);
}

CVQWndDynTickList::~CVQWndDynTickList() = default;

void CVQWndDynTickList::SetListSet(const BoardLook& look)
{
    m_look = look;
    if (look.color)
        SetVQScrollColorSet(look.color->scroll);
    if (m_board && look)
        m_board->SetSetInfo(look);
    Invalidate();
}

// The three stay the caller's; PlaceQueueWindow passes them on once all of them are set.
void CVQWndDynTickList::SetOwners(VQAB50_Set* set, const VQAB50_Font* font, const VQAB50_Color* color)
{
    m_queueSet = set;
    m_queueFont = font;
    m_queueColor = color;
}

int CVQWndDynTickList::OnCreate()
{
    RegisterSaveData(3, m_widths);
    RegisterSaveData(4, m_hidden);
    ReadRegistSaveDataFromFrame();
    for (std::size_t mode = 0; mode < m_widths.size(); ++mode) {
        for (std::size_t slot = 0; slot < kColumnSlots; ++slot) {
            // A saved width outside 2 to 200 is replaced by 56 and its column shown again, so that
            // no column is lost to view or fills the window.
            if (m_widths[mode][slot] < 2 || m_widths[mode][slot] > kWidestColumn) {
                m_widths[mode][slot] = kDefaultWidth;
                m_hidden[mode][slot] = 0;
            }
        }
    }
    EnableSort(true);
    return 0;
}

void CVQWndDynTickList::OnDestroy()
{
    CVQSelectList::OnDestroy();
    CloseRequests();
    m_queueWindow.reset();
}

void CVQWndDynTickList::OnShowWindow(bool shown)
{
    // The rows stay right while the list is hidden: shown again, it asks again and goes on from there.
    CVQSelectList::OnShowWindow(shown);
    if (!shown)
        CloseRequests();
}

void CVQWndDynTickList::CloseRequests()
{
    m_ticks.Close();
    quotes::ReleaseRequest(m_queueRequest);
    // Makes LoadQueues ask again once the list is shown.
    m_queuesAsked = false;
}

bool CVQWndDynTickList::ShowsLevel2Board() const
{
    const std::uint32_t group = m_quote ? m_quote->type & 0xF0 : 0;
    return m_quote && m_quote->market != "HK" && m_quote->dataLevel == 2 && group != 0 && group != 0x70;
}

bool CVQWndDynTickList::ShowsQueue() const
{
    return m_look.set && m_look.set->detailQueueShown;
}

void CVQWndDynTickList::MakeColumns()
{
    const std::uint32_t shownType = m_quote ? m_quote->type & 0xFF : 0;
    if (m_modeSet && shownType == m_columnsOf)
        return;
    // The widths that the user gave the columns shown so far stay with their mode.
    KeepColumnState();
    // The mode may change only after KeepColumnState, which files the old widths under the old
    // m_mode.
    m_columnsOf = shownType;
    m_mode = m_quote ? DynTickModeOf(*m_quote) : DynTickMode::Security;
    m_modeSet = true;
    auto& widths = m_widths[static_cast<int>(m_mode)];
    auto& hidden = m_hidden[static_cast<int>(m_mode)];
    SetListItemOrder(true, widths[0]);
    auto columns = m_quote ? ColumnsOf(*m_quote) : std::vector<ListColumn<DynTickRow>>{};
    // Slot 0 belongs to the line number column, so column n uses slot n + 1; columns past
    // kColumnSlots keep the width that ColumnsOf gave them.
    for (std::size_t column = 0; column < columns.size() && column + 1 < kColumnSlots; ++column) {
        columns[column].width = widths[column + 1];
        columns[column].hidden = hidden[column + 1];
    }
    SetHeadDef(columns);
    SetLockCols(3);
}

void CVQWndDynTickList::SetListData(stock_hq* quote)
{
    // The timer runs from creation: the quote may not have been given yet.
    m_quote = quote;
    if (!m_quote)
        return;
    MakeColumns();
    // A played day must not be mixed with live ticks, so nothing is followed for it.
    if (m_history || m_quote->position == kNoPosition)
        return;
    const bool newSecurity = m_quote->position != m_lastPosition;
    // Starts the wait anew, so that a reload notice right after the first reading does not repeat
    // it.
    if (newSecurity)
        m_lastReload = Clock::Ticks();
    TickStream::Reading added = m_ticks.Follow(GetSafeHwnd(), *m_quote, TickStream::Kind::Ticks);
    // The rows may be those of a played day, or of the security before.
    if (newSecurity)
        added = {m_ticks.Ticks(), true};
    if (!added.Empty())
        ReadListData(added.ticks, added.whole);
    if (ShowsLevel2Board() && ShowsQueue())
        LoadQueues(newSecurity);
    // The reload notice sets this to -1 to have the same security read whole again.
    m_lastPosition = m_quote->position;
}

void CVQWndDynTickList::LoadQueues(bool newSecurity)
{
    if (newSecurity || !m_queuesAsked) {
        m_queueRequest =
            quotes::RequestTodayQueues(GetSafeHwnd(), m_queueRequest, quotes::CodeOfQuote(*m_quote), false);
        m_queuesAsked = true;
    }
    if (!newSecurity && std::ssize(m_ownQueues) == m_quote->queueCount)
        return;
    // As the ticks: read once they are in memory, and meanwhile none of another security's shown.
    if (quotes::TodayStreamOnDisk(m_quote->position, StreamKind::Queues, 0)) {
        if (newSecurity)
            ForgetQueues();
        return;
    }
    const int held = static_cast<int>(m_ownQueues.size());
    // A count below what is held cannot be an addition, so everything is read; otherwise only the
    // tail is: with 100 held and 130 counted, 30 from index 100.
    if (newSecurity || m_quote->queueCount < held || held == 0) {
        quotes::GetTodayQueues(m_quote->position, m_ownQueues);
    } else {
        const auto added = quotes::GetTodayQueuesWindow(m_quote->position, held, m_quote->queueCount - held);
        m_ownQueues.insert(m_ownQueues.end(), added.begin(), added.end());
    }
    // m_queues only views the vector, whose storage may have moved with the insert, so it is
    // pointed at it again.
    m_queues = m_ownQueues;
}

void CVQWndDynTickList::ForgetQueues()
{
    // A played day's queues are the caller's.
    m_ownQueues.clear();
    if (!m_history)
        m_queues = m_ownQueues;
}

void CVQWndDynTickList::ReadListData(std::span<const VQTickData_Packet> ticks, bool reset)
{
    if (!m_quote)
        return;
    // Up to four sessions are added up, in minutes: 570 to 690 and 780 to 900 give 240. One that
    // ends before it starts adds nothing.
    int tradingMinutes = 0;
    for (int session = 0; session < std::min<int>(m_quote->sessions.count, 4); ++session)
        tradingMinutes += std::max(m_quote->sessions.ends[session] - m_quote->sessions.starts[session], 0);
    // Read before the rows are updated, to tell whether the cursor stood on the last one.
    const int cursor = GetCursorLine();
    const int shown = GetRecordCount();
    m_rows.Update(*m_quote, ticks, reset, tradingMinutes);
    // Has to follow each update, which may have moved the rows in memory.
    SetListDataPointer(m_rows.Rows());
    const int count = static_cast<int>(m_rows.Rows().size());
    // The cursor follows the newest tick only from the last row: with 100 rows, one on row 99
    // moves along and one on row 50 stays. Another code or no cursor also sends it to the end.
    if (m_lastCode != m_quote->code.view() || cursor == shown - 1 || cursor < 0)
        SetCursorLine(count - 1, false);
    m_lastCode = m_quote->code.str();
}

void CVQWndDynTickList::SetHistoryData(std::span<const VQAB50Data_Packet> queues)
{
    // Only a view is stored, so the caller has to keep the queues alive while they are shown.
    if (m_history)
        m_queues = queues;
}

void CVQWndDynTickList::SetCursorTime(int seconds)
{
    const auto& rows = m_rows.Rows();
    if (!m_quote || rows.empty())
        return;
    const auto found = std::ranges::find_if(rows, [&](const DynTickRow& row) { return row.tick.seconds() >= seconds; });
    if (found == rows.end()) {
        SetCursorLine(GetLineCount() - 1, false);
        return;
    }
    // After a sort the line of a row can differ from its index; a negative answer falls back to
    // the index.
    const int line = GetListRecord(static_cast<int>(found - rows.begin()));
    SetCursorLine(line >= 0 ? line : static_cast<int>(found - rows.begin()), false);
}

void CVQWndDynTickList::TimerReflash()
{
    SetListData(m_quote);
}

void CVQWndDynTickList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // The board beside the list shows the tick under the cursor and has to be drawn anew.
    Invalidate();
}

void CVQWndDynTickList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const DynTickRow* row = GetRecordData<DynTickRow>(record);
    if (!row || !m_quote || head.id == kLineNumberId)
        return;
    const DynTickRow* previous = record > 0 ? GetRecordData<DynTickRow>(record - 1) : nullptr;
    const std::int64_t value = Number(head.value(row));
    const auto mark = [&] {
        if (!previous)
            return static_cast<int>(ListMark::Blank);
        const std::int64_t before = Number(head.value(previous));
        return value > before ? ListMark::Up : value < before ? ListMark::Down : ListMark::Blank;
    };
    // A COLORREF keeps red in its lowest byte, so without field colours 0x0000FF is red for a rise
    // and 0x008000 green for a fall.
    const COLORREF up = m_look.fieldColors ? m_look.fieldColors->OfChange(1) : 0x0000FF;
    const COLORREF down = m_look.fieldColors ? m_look.fieldColors->OfChange(-1) : 0x008000;
    const int unit = ShownLot(m_quote->market, m_quote->lotSize);
    switch (KindOf(head)) {
    case kTime: cell.text = SecondsText(static_cast<int>(value)); break;
    case kPrice: {
        cell.text = DetailPriceText(value, *m_quote);
        const std::int64_t change = value - Reference(*m_quote);
        cell.textColor = m_look.fieldColors ? m_look.fieldColors->OfChange(static_cast<double>(change))
                                            : (change > 0   ? up
                                               : change < 0 ? down
                                                            : m_listColor.row.text);
        if (m_look.color && !cell.isCursor) {
            cell.back1 = m_look.color->valueBack1;
            cell.back2 = m_look.color->valueBack2;
        }
        cell.mark = mark();
        cell.markColor = cell.mark == ListMark::Up ? up : down;
        break;
    }
    case kVolume:
    case kLots:
        // The division cuts: with a unit of 100, 250 shares show as 2 and 50 as 0, while none at
        // all leaves the cell blank.
        cell.text = value != 0 ? Format("%d", value / unit) : std::string();
        if (KindOf(head) == kVolume) {
            cell.mark = mark();
            cell.markColor = cell.mark == ListMark::Up ? up : down;
        }
        break;
    case kTickVolume:
        cell.text = value != 0 ? Format("%d", value) : std::string();
        cell.mark = row->tick.isBuy() ? 'B' : row->tick.isSell() ? 'S' : ' ';
        cell.markColor = row->tick.isBuy() ? up : down;
        break;
    // Read as a double directly, since Number would cut a ratio below 1 to 0; a column of this
    // kind has to yield a double, or std::get throws.
    case kRatio: cell.text = Format("%6.4f", std::get<double>(head.value(row))); break;
    // The value is raised from hundredths to the price's ten-thousandths before adding: 150 on a
    // price of 30,000,000 gives 30,015,000, shown as 3001.50.
    case kUnweighted: cell.text = Format("%4.2f", (value * 100 + row->tick.price) / 10000.0); break;
    default: break;
    }
}

void CVQWndDynTickList::KeepColumnState()
{
    // Until MakeColumns has run, the heads are not those of m_mode, and a width just read from the
    // save would be overwritten.
    if (!m_modeSet)
        return;
    auto& widths = m_widths[static_cast<int>(m_mode)];
    auto& hidden = m_hidden[static_cast<int>(m_mode)];
    widths[0] = GetListItemOrderWidth();
    const auto heads = GetHeads();
    for (std::size_t column = 0; column < heads.size() && column + 1 < kColumnSlots; ++column) {
        widths[column + 1] = heads[column].width;
        hidden[column + 1] = heads[column].hidden;
    }
}

void CVQWndDynTickList::OnBeforeSaveRegistSaveData()
{
    KeepColumnState();
}

bool CVQWndDynTickList::OnVQProcessor(UINT command, CommandValue argument)
{
    VQPRICE_PANSET* set = m_look.set;
    switch (command) {
    case kCopy: CopyDataToClipboard(0, GetRecordCount()); return true;
    case kClose: Show(false); return true;
    case kProperties: ShowViewSettings(*this, "报价", "盘口明细"); return true;
    case kCompactTen:
    case kClassicFive:
    case kClassicTen:
        // The three command numbers have to follow each other in the order of BookStyle, here and
        // in OnRButtonUp.
        if (set && set->detailBookStyle != command - kCompactTen) {
            set->detailBookStyle = static_cast<VQPRICE_PANSET::BookStyle>(command - kCompactTen);
            if (m_board)
                m_board->InitilizeScreenFlag();
            Invalidate();
        }
        return true;
    case kShowRemainders:
    case kShowTotals:
        if (set) {
            set->showBookTotals = command == kShowTotals;
            Invalidate();
        }
        return true;
    case kShowQueue:
        if (set) {
            set->detailQueueShown = !set->detailQueueShown;
            // With the queues dropped and m_queuesAsked cleared, the next SetListData that shows
            // them asks again and reads them whole.
            ForgetQueues();
            m_queuesAsked = false;
            Invalidate();
        }
        return true;
    case kPlaceQueue: PlaceQueueWindow(); return true;
    case kFitDock:
        if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
            dock->Reflash();
        return true;
    case kRefreshData:
        if (m_quote) {
            m_ticks.Request(GetSafeHwnd(), *m_quote, TickStream::Kind::Ticks, true);
            if (ShowsLevel2Board() && ShowsQueue() && m_queueWindow)
                m_queueRequest =
                    quotes::RequestTodayQueues(GetSafeHwnd(), m_queueRequest, quotes::CodeOfQuote(*m_quote), true);
        }
        return true;
    case quotes::DATA_NOTIFY_RELOAD:
        // Notices that come closer together than the interval are passed over, as each one taken
        // costs a full reading.
        if (const std::int64_t now = Clock::Ticks(); now - m_lastReload > kReloadInterval) {
            m_lastReload = now;
            m_lastPosition = -1;
            m_ticks.OnNotice(command, nullptr);
            TimerReflash();
        }
        return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        if (m_quote && !m_history && quotes::NoticeIsOf(argument, *m_quote))
            TimerReflash();
        return true;
    case quotes::FEED_NOTICE_CLOSED: CloseRequests(); return true;
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_PARTIAL: {
        const auto* answer = quotes::AnswerNotice::From(argument);
        // A piece of the queues that fills in what was read has them read whole; the ticks' own are the stream's.
        if (answer && answer->request == m_queueRequest && m_queueRequest >= 0) {
            // With 100 held, an answer from index 40 empties them and LoadQueues reads all; one
            // from 100 is left to be appended.
            if (answer->first < std::ssize(m_ownQueues))
                ForgetQueues();
        } else {
            m_ticks.OnNotice(command, answer);
        }
        TimerReflash();
        return true;
    }
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQWndDynTickList::OnRButtonUp(UINT flags, CPoint point)
{
    if (IsOnListHead(*this, point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    AddCopyAndClose(menu, kCopy, kClose);
    if (ShowsLevel2Board() && m_look.set) {
        menu.Add(kCompactTen, "紧凑10档买卖盘");
        menu.Add(kClassicFive, "传统5档买卖盘");
        menu.Add(kClassicTen, "传统10档买卖盘");
        menu.CheckMenuRadioItem(kCompactTen + static_cast<UINT>(m_look.set->detailBookStyle));
        menu.AddSeparator();
        menu.Add(kShowTotals, "显示买卖盘总值");
        menu.Add(kShowRemainders, "显示买卖盘剩余值");
        // Adds 0 or 1, so kShowTotals has to be the number after kShowRemainders.
        menu.CheckMenuRadioItem(kShowRemainders + m_look.set->showBookTotals);
        menu.AddSeparator();
        menu.Add(kShowQueue, "委托队列").Check(m_look.set->detailQueueShown);
        menu.AddSeparator();
    }
    menu.Add(kProperties, "属性(&R)").Image(StockIcon::Properties);
    AddRefresh(menu, kRefreshData);
    TrackListMenu(menu, *this, point);
}

}  // namespace tt::charts
