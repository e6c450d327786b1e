/*
 * Shows the current classifier's varieties as a sortable table and keeps it in step with that
 * classifier. The timer asks the classifier for new quotes; its notice comes back through
 * OnMessage and OnTradeNotify, and Reload then copies the items into the list. While a cell is
 * drawn, the change and the decimals of prices are taken from a quote read at that moment. A
 * cursor move ends in OnChangedSelectItem, which posts a copy of the record to the registered
 * windows. Records are numbered as in the classifier, lines as sorted, so indexes must be mapped
 * between the two.
 */
#include "trading/core/varietykit/VarietyList.h"

#include "base/Format.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/varietykit/Classifiers.h"

#include <algorithm>

namespace tt::varietykit {
namespace {

constexpr UINT kRefreshTimer = 806;
constexpr int kRefreshPeriod = 1000;

constexpr COLORREF kGrey = 0xB4B4B4, kCyan = 0xFFFF00, kYellow = 0xFFFF, kRed = 0xFF, kGreen = 0xC000, kFlat = 0x787878,
                   kLime = 0x80FF00, kMagenta = 0xFF00FF, kSky = 0xFFC000, kLightGrey = 0xC8C8C8;

/// Column ids: the price columns are shown with the decimals of the security's quote.
enum ColumnId : int { kCode = 1, kName, kChange, kPrice, kOther };

using Column = ListColumn<SVarietyKit>;

ListColumnOptions Number(int decimals, int id = kOther)
{
    return {.id = id, .decimals = decimals};
}

std::vector<Column> VarietyColumns()
{
    // The title stays empty until named fills it in. The two decimals are provisional:
    // OnGetRecordItemInfo writes the text of kPrice columns again with the quote's decimals.
    auto price = [](double SVarietyKit::*field) { return Column{"", 70, field, Number(2, kPrice)}; };
    auto named = [](Column column, std::string_view caption, int width) {
        column.title = caption;
        column.width = width;
        return column;
    };
    return {
        {"代码", 100, [](const SVarietyKit& row) { return row.code.view(); }, {.id = kCode}},
        {"商品名称", 150, [](const SVarietyKit& row) { return row.name.view(); }, {.id = kName}},
        {"涨幅",
         80,
         [](const SVarietyKit& row) { return row.changeText.view(); },
         {.id = kChange, .align = ListAlign::Right}},
        named(price(&SVarietyKit::last), "成交价", 70),
        named(price(&SVarietyKit::bid1), "叫买价", 70),
        named(price(&SVarietyKit::ask1), "叫卖价", 70),
        {"成交量", 100, &SVarietyKit::volume, Number(0)},
        {"现量", 80, &SVarietyKit::currentVolume, Number(0)},
        {"量比", 60, &SVarietyKit::volumeRatio, Number(2)},
        {"换手率", 60, &SVarietyKit::turnoverRate, Number(2)},
        {"日升跌", 60, &SVarietyKit::change, Number(4)},
        {"持仓量", 90, &SVarietyKit::openInterest, Number(0)},
        named(price(&SVarietyKit::high), "最高价", 70),
        named(price(&SVarietyKit::low), "最低价", 70),
        named(price(&SVarietyKit::previousClose), "昨收盘", 70),
    };
}

/// The text colour of each column; "涨幅" is coloured by its sign.
struct ColumnColor {
    // Matched with the column title as text, so a title changed in VarietyColumns has to change
    // here too, or its column loses its colour.
    std::string_view caption;
    COLORREF color;
};
constexpr ColumnColor kColumnColors[] = {
    {"代码", kCyan},      {"商品名称", kYellow}, {"成交价", kRed},   {"叫买价", kRed},  {"叫卖价", kRed},
    {"成交量", kCyan},    {"现量", kLime},       {"量比", kCyan},    {"换手率", kCyan}, {"日升跌", kRed},
    {"持仓量", kMagenta}, {"最高价", kRed},      {"最低价", kGreen}, {"昨收盘", kSky},
};

/// The change and its colour from a fresh quote, as "涨幅" shows them.
void ShowChange(const std::optional<stock_hq>& quote, ListCell& cell)
{
    const double last = quote ? (*quote)[Field::Last] : 0;
    const double previousClose = quote ? (*quote)[Field::PreviousClose] : 0;
    cell.text = ChangeText(last, previousClose);
    // Unless both prices are above zero the change counts as flat: a last price of 0 against a
    // close of 10 is not coloured as a fall, while 10.5 against 10 gives 0.5 and red.
    const double change = last > 0 && previousClose > 0 ? last - previousClose : 0;
    cell.textColor = change > 0 ? kRed : change < 0 ? kGreen : kFlat;
}

}  // namespace

CVQList_VarietyKit::CVQList_VarietyKit() = default;
CVQList_VarietyKit::~CVQList_VarietyKit() = default;

int CVQList_VarietyKit::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    ConfigureColumns();
    // All three are observed, not only the current one, so the list need not register again when
    // the current key changes. A change notice from another one merely reloads the current list.
    for (const int key : {CLASSIFY_STOCK, CLASSIFY_FUTURES, CLASSIFY_OPTION})
        if (auto* classifier = CClassifyMgr::GetInstance().GetClassify(key))
            classifier->RegObserver(GetSafeHwnd());
    SetTimer(kRefreshTimer, kRefreshPeriod);
    Reload();
    return 0;
}

void CVQList_VarietyKit::OnDestroy()
{
    for (const int key : {CLASSIFY_STOCK, CLASSIFY_FUTURES, CLASSIFY_OPTION})
        if (auto* classifier = CClassifyMgr::GetInstance().GetClassify(key))
            classifier->UnRegObserver(GetSafeHwnd());
    CVQSelectList::OnDestroy();
}

void CVQList_VarietyKit::ConfigureColumns()
{
    SetListItemOrder(true, 40);
    SetHeadDef(VarietyColumns());
    EnableSort(true);
    SetLockCols(0);
    SetScroll(ScrollMode::Auto, ScrollMode::Auto);

    m_listColor.head = {kLightGrey, 0xFFFF, 0};
    m_listColor.headBorder = kLightGrey;
    m_listColor.row = {kLightGrey, 0, 0};
    m_listColor.cursor = {kLightGrey, 0xCD0000, 0x640000};
    m_listColor.idleCursor = {kLightGrey, 0x640000, 0x640000};
    m_listColor.horizontalLine = m_listColor.verticalLine = 0;
    m_listSet.headBack = ListHeadBack::Gradient;
    m_listSet.cursorBack = ListCursorBack::Gradient;
    m_listFont.text = {.size = 16, .face = "宋体"};
    m_listFont.digits = {.size = 16, .bold = 1, .face = "Tahoma"};
    InitResoruce();
}

void CVQList_VarietyKit::Reload()
{
    const auto* classifier = CClassifyMgr::GetInstance().GetCurClassify();
    if (!classifier) {
        ClearListData();
        return;
    }
    const auto varieties = classifier->GetItems();
    // The copy keeps the classifier's order, so a record number is also the index in the
    // classifier; LineOfVariety and CLASSIFY_NOTIFY_SELECT depend on that. Row pointers obtained
    // before this call must not be used after it.
    SetListData(std::vector<SVarietyKit>(varieties.begin(), varieties.end()));
}

void CVQList_VarietyKit::OnTimer(UINT id)
{
    if (id != kRefreshTimer)
        return CVQSelectList::OnTimer(id);
    // The classifier's refresh notice reloads the list.
    if (auto* classifier = CClassifyMgr::GetInstance().GetCurClassify())
        classifier->RefreshQuotes();
}

LRESULT CVQList_VarietyKit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != trading::WM_TRADE_NOTIFY)
        return CVQSelectList::OnMessage(message, wParam, lParam);
    // A notice may come while this one is handled, from a window that the reload calls back.
    if (m_notifying)
        return 1;
    // While this is set, a nested notice is dropped, not queued.
    m_notifying = true;
    OnTradeNotify(wParam, lParam);
    m_notifying = false;
    return 1;
}

void CVQList_VarietyKit::OnTradeNotify(WPARAM notice, LPARAM lParam)
{
    switch (notice) {
    case CLASSIFY_NOTIFY_SELECT: {
        const int index = static_cast<int>(lParam);
        if (GetDataBufferRecord(GetCursorLine()) != index)
            SetCursorLine(LineOfVariety(index));
        break;
    }
    case CLASSIFY_NOTIFY_SET:
    case CLASSIFY_NOTIFY_DELETE:
    case CLASSIFY_NOTIFY_REFRESH: Reload(); break;
    default: break;
    }
}

void CVQList_VarietyKit::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    if (head.id == kLineNumberId) {
        cell.textColor = kGrey;
        return;
    }
    const auto color = std::ranges::find(kColumnColors, std::string_view(head.title), &ColumnColor::caption);
    if (color != std::end(kColumnColors))
        cell.textColor = color->color;
    const SVarietyKit* variety = GetRecordData<SVarietyKit>(record);
    if (!variety || (head.id != kChange && head.id != kPrice))
        return;
    // Prices and the change come from a fresh quote: the varieties are refreshed only once a second.
    const auto quote = quotes::GetQuoteByCode(variety->code.view(), variety->market.view());
    if (head.id == kChange)
        return ShowChange(quote, cell);
    const auto value = head.value(variety);
    // The number is the row's own, and only its decimals come from the quote: 12.5 with two
    // decimals reads "12.50", and without a quote 12.7 reads "13". std::get needs a double here,
    // which holds because kPrice is given only to columns built from double fields.
    cell.text = Format("%0.*f", quote ? quote->decimals : 0, std::get<double>(value));
}

void CVQList_VarietyKit::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CVQDraw::draw_GradientFillNS(dc, rect, 0, CVQDraw::HLS_Transform(0, 10, 10));
}

void CVQList_VarietyKit::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    const int index = GetDataBufferRecord(line);
    // Compared by classifier index, so a variety that only moved to another line is not announced
    // again.
    if (index == m_selected)
        return;
    m_selected = index;
    const SVarietyKit* selected = CursorVariety();
    if (!selected)
        return;
    m_posted = *selected;
    // Posting returns before the handlers run, and a Reload in between would replace the rows, so
    // the pointer goes to the member copy and not into the list.
    for (const HWND window : m_observers.Observers())
        tt::PostMessage(window, WM_VARIETY_SELCHANGE, 0, reinterpret_cast<LPARAM>(&m_posted));
}

void CVQList_VarietyKit::OnLButtonDown(UINT flags, CPoint point)
{
    // Looked up before the base class handles the press, because that may move the cursor and make
    // the clicked variety the selected one; a first click would then look like one on the
    // selection.
    const int clicked = GetDataBufferRecord(GetRecordFromPoint(point));
    // The host hears of a click on the selected variety, which moves nothing.
    if (clicked >= 0 && clicked == m_selected && GetParent())
        GetParent()->PostMessage(WM_LBUTTONDOWN, 0, 0);
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQList_VarietyKit::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (GetParent())
        GetParent()->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    CVQSelectList::OnLButtonDblClk(flags, point);
}

bool CVQList_VarietyKit::RegistObserWnd(HWND window)
{
    return m_observers.RegObserver(window);
}

bool CVQList_VarietyKit::UnRegistObserWnd(HWND window)
{
    return m_observers.UnRegObserver(window);
}

}  // namespace tt::varietykit
