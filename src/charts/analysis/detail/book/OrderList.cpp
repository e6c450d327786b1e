/*
 * Lists today's single orders of one security and grows as new ones arrive. TimerReflash refreshes
 * the quote, compares its order count with the rows held and lets ReadOrders load everything or
 * just the new tail; for a new security it also requests the stream. Feed notices steer the next
 * pass through m_lastPosition, which holds either the position last shown or one of the marks
 * kReadAgain and kAskAgain. Column widths and hidden flags are saved with the list's settings.
 */
#include "charts/analysis/api/BookLists.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/StepList.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

enum ColumnId { kTime = 1, kPrice, kVolume, kCode, kKind, kSequence };

// Spare room spares the growing list a reallocation at each batch of new orders.
constexpr std::size_t kHeadroom = 4096, kFirstRoom = 8192;

const std::vector<ListColumn<VQOrderData_Packet>>& OrderColumns()
{
    using Order = VQOrderData_Packet;
    static const std::vector<ListColumn<Order>> columns{
        {"时间", 54, &Order::timeWord, {.id = kTime}},
        {"委托价", 54, &Order::price, {.id = kPrice}},
        {"委托量", 54, &Order::volume, {.id = kVolume}},
        {"代码", 30, [](const Order& order) { return std::string(1, order.code ? order.code : ' '); }, {.id = kCode}},
        {"类别", 30, [](const Order& order) { return std::string(1, order.kind ? order.kind : ' '); }, {.id = kKind}},
        {"委托序号", 60, &Order::sequence, {.id = kSequence}},
    };
    return columns;
}

}  // namespace

CVQWndOrderList::~CVQWndOrderList() = default;

int CVQWndOrderList::OnCreate()
{
    // The members must be registered before the saved data is read into them, and read before the
    // widths are used below. Slot 0 holds the width of the line numbers.
    RegisterSaveData(10, m_widths);
    RegisterSaveData(11, m_hidden);
    RegisterSaveData(1, m_listFont);
    RegisterSaveData(2, m_listColor);
    RegisterSaveData(3, m_listSet);
    ReadRegistSaveDataFromFrame();
    EnableSort(true);
    SetListItemOrder(true, m_widths[0]);
    SetHeadDef(OrderColumns());
    BindHeadWidths(m_widths, m_hidden);
    // The title names the security, whose orders are otherwise only numbers.
    SetListStyle(ListStyle::Head | ListStyle::Title);
    InitResoruce();
    return 0;
}

void CVQWndOrderList::OnDestroy()
{
    CVQSelectList::OnDestroy();
    // The stream is pushed until the request ends, also after the window has gone.
    quotes::ReleaseRequest(m_request);
}

void CVQWndOrderList::TimerReflash()
{
    if (!m_quote || !IsWindowVisible() ||
        quotes::FillQuoteByCode(m_quote->code, m_quote->market, m_quote) == kNoPosition)
        return;
    // Neither mark equals a real position, so after kReadAgain or kAskAgain the orders are read
    // even if the count is unchanged.
    const bool sameSecurity = m_quote->position == m_lastPosition;
    if (sameSecurity && m_quote->orderCount == std::ssize(m_orders))
        return;
    SetListTitle(Format(Tr("%s %s 逐笔委托", TextGroup::DetailWords), m_quote->code.view(), m_quote->name.view()));
    const int cursor = GetCursorLine();
    const int before = static_cast<int>(m_orders.size());
    // kReadAgain keeps the rows held and sends no new request, while kAskAgain counts as a new
    // security, with a full read and a fresh request.
    ReadOrders(sameSecurity || m_lastPosition == kReadAgain);
    const bool newSecurity = !sameSecurity && m_lastPosition != kReadAgain;
    if (newSecurity)
        m_request = quotes::RequestTodayOrders(GetSafeHwnd(), m_request, quotes::CodeOfQuote(*m_quote), false);
    SetListDataPointer(m_orders);
    // The cursor follows the newest order only if it was on the last row before, so a user who has
    // scrolled back keeps their place.
    if (cursor < 0 || cursor == before - 1 || newSecurity)
        SetCursorLine(static_cast<int>(m_orders.size()) - 1, false);
    // Set last, as the tests above need the old value. A pass that ended early because the window
    // is hidden leaves a mark standing for the next one.
    m_lastPosition = m_quote->position;
}

void CVQWndOrderList::ReadOrders(bool sameSecurity)
{
    const int count = m_quote->orderCount;
    const int held = static_cast<int>(m_orders.size());
    // Where the pages lie on disk, they are read in behind the window, which reads once told; meanwhile it shows
    // none of another security's.
    if (quotes::TodayStreamOnDisk(m_quote->position, StreamKind::Orders, 0)) {
        if (!sameSecurity)
            m_orders.clear();
        return;
    }
    // Fewer orders than held means the stream began again, so the tail cannot be trusted to fit
    // and all is read. A count of 10000 reserves 14096, a count of 100 the minimum of 8192.
    if (!sameSecurity || count < held || held == 0) {
        // The room first: the read keeps what the list has.
        m_orders.reserve(std::max(static_cast<std::size_t>(std::max(count, 0)) + kHeadroom, kFirstRoom));
        quotes::GetTodayOrders(m_quote->position, m_orders);
        return;
    }
    if (m_orders.capacity() < static_cast<std::size_t>(count))
        m_orders.reserve(count + kHeadroom);
    // With 300 held and a count of 320 this reads the 20 orders from index 300.
    const auto added = quotes::GetTodayOrdersWindow(m_quote->position, held, count - held);
    m_orders.insert(m_orders.end(), added.begin(), added.end());
}

bool CVQWndOrderList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_PARTIAL:
        m_lastPosition = kReadAgain;
        TimerReflash();
        return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        // Notices about other securities are taken as handled but cause no read.
        if (m_quote && quotes::NoticeIsOf(argument, *m_quote))
            TimerReflash();
        return true;
    case quotes::FEED_NOTICE_CLOSED: quotes::ReleaseRequest(m_request); return true;
    case quotes::DATA_NOTIFY_RELOAD:
        m_lastPosition = kAskAgain;
        TimerReflash();
        return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

bool CVQWndOrderList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "逐笔委托";
    pages.languageGroup = TextGroup::DetailMenu;
    PropertyGroup& group = pages.AddPage("逐笔委托").AddGroup("列表");
    group.ListRows(&m_listFont, &m_listColor, &m_listSet);
    return true;
}

void CVQWndOrderList::OnBeforeSaveRegistSaveData()
{
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    m_widths[0] = GetListItemOrderWidth();
    // Column 0 goes into slot 1 because slot 0 belongs to the line numbers. The second condition
    // keeps the index inside the saved arrays.
    for (std::size_t column = 0; column < heads.size() && column + 1 < kColumnSlots; ++column) {
        m_widths[column + 1] = heads[column].width;
        m_hidden[column + 1] = heads[column].hidden;
    }
}

void CVQWndOrderList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const VQOrderData_Packet* order = GetRecordData<VQOrderData_Packet>(record);
    if (!order || !m_quote)
        return;
    switch (head.id) {
    case kTime:
        cell.text = StepTimeText(order->timeWord);
        if (order->timeWord > TimeWord::Seconds)
            cell.textColor = m_listColor.cursor.text;
        break;
    case kPrice: cell.text = StepPriceText(order->price, *m_quote); break;
    case kVolume: cell.text = StepVolumeText(order->volume, *m_quote); break;
    default: break;
    }
}

}  // namespace tt::charts
