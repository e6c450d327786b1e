/*
 * Shows one security's daily bars and keeps them current. `LoadBars` compares the security and day
 * with those last loaded, asks for history if needed and reads the bars at hand. Feed notices note
 * in `m_due` what is outstanding; a visible list loads at once, a hidden one at the next
 * `LoadBars`.
 */
#include "quotes/hongkong/lists/DayBars.h"

#include "base/Format.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/History.h"

namespace tt::quotes::hongkong {
namespace {

/// Three decimals, as Hong Kong's prices have; a rate quoted in four keeps them.
std::string PriceText(double price, int decimals)
{
    // The clamp turns 2 decimals into 3 and 5 into 4.
    return Format("%4.*f", std::clamp(decimals, 3, 4), price);
}

constexpr int kRowNumberWidth = 30;
constexpr int kLockedColumns = 2;

}  // namespace

int CVQWndHKKDataList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetListItemOrder(true, kRowNumberWidth);
    using Bar = analysisdata;
    // `m_quote` is read when a cell is formatted, not here, so the decimals follow the security
    // shown; before the first load they are 3.
    const auto price = [this](double Bar::*field) {
        return [this, field](const Bar& bar) { return PriceText(bar.*field, m_quote ? m_quote->decimals : 3); };
    };
    const ListColumnOptions right{.align = ListAlign::Right};
    SetHeadDef<Bar>({
        {DeskText("日期"), 66, &Bar::date, {.format = ListFormat::Date}},
        {DeskText("开盘价"), 52, price(&Bar::open), right},
        {DeskText("最高价"), 52, price(&Bar::high), right},
        {DeskText("最低价"), 52, price(&Bar::low), right},
        {DeskText("收盘价"), 52, price(&Bar::close), right},
        {DeskText("平均价"), 52, price(&Bar::average), right},
        {DeskText("成交量"), 76, &Bar::volume},
        {DeskText("成交额"), 76, &Bar::amount},
    });
    EnableSort(true);
    SetLockCols(kLockedColumns);
    // The newest day first.
    SortList(0, SortOrder::Descending);
    SetListStyle(ListStyle::Head);
    return 0;
}

void CVQWndHKKDataList::LoadBars(const stock_hq* quote)
{
    if (!quote)
        return;
    // The pointer is kept, not a copy: notices load through it later, so the quote must outlive
    // its use here.
    m_quote = quote;
    const Loaded now{quote->position, quote->date};
    if (m_loaded != now && m_due == Due::Nothing)
        m_due = Due::RequestAndRead;
    if (m_due == Due::Nothing)
        return;
    if (m_due == Due::RequestAndRead) {
        // A code that is not found skips the request, but the bars are still read below.
        if (const auto code = SearchCode(quote->code, quote->market)) {
            const RequestId request = RequestKDataList(GetSafeHwnd(), m_request, *code, Period::Day);
            // "Nothing to request" keeps the request that is open.
            if (request != kNothingToRequest)
                m_request = request;
            ++m_requests;
        }
    }
    // Reads without waiting for the request; what arrives later is announced by a notice and read
    // again.
    m_bars = ReadDayBars(quote->code, quote->market, kMaxBars);
    ++m_reads;
    SetListDataPointer(m_bars);
    m_loaded = now;
    m_due = Due::Nothing;
    Invalidate();
}

bool CVQWndHKKDataList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case DATA_NOTIFY_RELOAD:
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
        // A reload asks for history again, while a partial or finished delivery needs just a new
        // read. That read must not replace a request still due.
        if (command == DATA_NOTIFY_RELOAD)
            m_due = Due::RequestAndRead;
        else if (m_due != Due::RequestAndRead)
            m_due = Due::Read;
        if (IsWindowVisible())
            LoadBars(m_quote);
        return true;
    case FEED_NOTICE_CLOSED: m_request = kNoRequest; return true;
    case kCopy: CopyDataToClipboard(0, -1); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQWndHKKDataList::OnRButtonUp(UINT flags, CPoint point)
{
    CMenu menu;
    menu.Add(kCopy, GetVFCLanguageString(kMenuLanguageKey, "复制(&C)"));
    menu.TrackPopupMenu(ClientToScreen(point), *this);
    CVQSelectList::OnRButtonUp(flags, point);
}

}  // namespace tt::quotes::hongkong
