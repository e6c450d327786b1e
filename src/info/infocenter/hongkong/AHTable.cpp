/*
 * Shows pairs of A and H shares with figures worked out from a table file and live quotes.
 * Creation sets defaults, restores the saved look and loads the table; loading sorts the pairs
 * into the lines, subscribes to the H quotes and may ask for a newer file, whose arrival loads the
 * table again. Prices and premiums are not stored: sorting and drawing compute them through
 * `RowOf` from the quote of the moment, and a timer repeats both while the window is visible. The
 * list shows `m_lines`, a sorted copy of the table's pairs, so a changed table reaches the screen
 * only through `SortRows`.
 */
#include "info/infocenter/hongkong/AHTable.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/ListKeys.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "frameworkapi/ui/Guid.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/VQDraw.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::info {

namespace {

constexpr std::string_view kRateRecord = "0000000";
// The lengths include the two-character market prefix, so an H code keeps up to five characters
// and an A code up to six.
constexpr std::size_t kHLength = 7, kALength = 8, kMarketLength = 2;
constexpr int kEarliestDate = 19800102;
constexpr UINT kSortTimer = 1000;
constexpr int kSortPeriod = 1000;
// A last price at or below this counts as none, and the previous close stands in for it.
constexpr double kNoPrice = 0.0000005;
using State = CVQList_AHTable::State;
// Indexed by `State`, so the order has to stay up, down, flat, changed.
constexpr COLORREF kStateTexts[] = {RGB(255, 84, 84), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
constexpr COLORREF kChangedBack = RGB(230, 230, 230);

// These ids are also the indexes into `m_colors` and `m_widths` and fix the numbers of the saved
// blocks; reordering them would give saved colours and widths to other columns.
enum Column : int { Number, HCode, ACode, Name, HPrice, AClose, Premium, PremiumRate };
/// The saved blocks: per column its texts, first and second backgrounds, then one automatic flag per state.
constexpr int kFirstColorBlock = 86, kColorBlocksPerColumn = 7, kFirstWidthBlock = 146;
/// The rows of the colour page: the columns that show a sign have a row per state, the others a plain one.
constexpr std::string_view kStateNames[] = {"上涨", "下跌", "持平", "变化"};

/// The saved blocks of the list's own look and order.
enum SavedBlock : int {
    ListFonts = 1,
    ListColors,
    ListOptions,
    ScrollColors,
    DateColor,
    SortColumnBlock = 143,
    SortDirectionBlock
};

/// The key of an input method's composition, which the list takes as "forward".
constexpr UINT VK_PROCESSKEY = 229;
namespace Cmd = ListCommand;
using namespace Modifier;
/// The table's own keys, after those that move about every list.
constexpr KeyRow kKeys[] = {
    {VK_SPACE, None, 32188, "选择类型"},   {VK_RETURN, None, Cmd::Enter, "确认"}, {VK_F11, None, 32340, "选择类型"},
    {VK_PROCESSKEY, Shift, 32199, "前进"}, {VK_BACK, None, 32196, "上一步"},      {VK_ESCAPE, None, 32212, "退出"},
    {VK_INSERT, Ctrl, 32165, "加入自选"},
};

/// Between the rate and the date in the title band.
constexpr int kTitleGap = 6, kTitleMargin = 4;

State StateOfSign(double value)
{
    return value > 0 ? State::Up : value < 0 ? State::Down : State::Flat;
}

bool ShowsSign(int column)
{
    // Relies on the price and premium columns standing last in `Column`. The A close is among
    // them, though its sign stays flat when it is drawn.
    return column >= HPrice;
}

}  // namespace

std::optional<AHTable> ReadAHTable(Bytes bytes)
{
    CVQFoxBase reader;
    if (!reader.Open(std::move(bytes)))
        return std::nullopt;
    AHTable table;
    for (int row = 0; row < reader.RecordCount(); ++row, reader.Skip(1)) {
        const std::string_view h = CutText(reader.Get_Field_Var("H"), kHLength);
        const std::string_view a = CutText(reader.Get_Field_Var("A"), kALength);
        const std::string_view close = reader.Get_Field_Var("ACLOSE");
        // The rate record reuses the pair fields: A holds the rate and ACLOSE the date. It has to
        // be caught before the length check and the pair code, or it would be taken as a company.
        if (h == kRateRecord) {
            const double rate = ToDouble(a);
            // The rate is later a divisor, so a zero or unreadable number becomes 1, which leaves
            // the A closes unconverted.
            table.rate = rate == 0 ? 1.0 : rate;
            table.date = ToInt(close);
            continue;
        }
        // A code with nothing after its market prefix cannot name a share, so the record is
        // dropped.
        if (h.size() <= kMarketLength || a.size() <= kMarketLength)
            continue;
        AHTABLE_PAIR pair;
        // "HK00939" becomes "00939", as the market is known to be HK; "SH601939" is split into
        // "SH" and "601939", because an A share can be of either mainland market.
        pair.hCode = h.substr(kMarketLength);
        pair.aMarket = a.substr(0, kMarketLength);
        pair.aCode = a.substr(kMarketLength);
        pair.name = CutText(reader.Get_Field_Var("N"), sizeof pair.name - 1);
        pair.aClose = ToDouble(close);
        table.pairs.push_back(pair);
    }
    return table;
}

AHRow PriceRow(const AHTABLE_PAIR& pair, double hPrice, double rate)
{
    // With a close of 9.20 yuan and a rate of 0.92 the A share is worth 10 HKD; against an H price
    // of 8 the premium is 2 HKD, or 25 percent.
    AHRow row{.hPrice = hPrice, .aInHkd = rate > 0 ? pair.aClose / rate : 0};
    // Without both prices the premium fields stay 0, which keeps the division away from a zero H
    // price; callers tell this from a real zero by `priced`.
    row.priced = row.hPrice > 0 && row.aInHkd > 0;
    if (row.priced) {
        row.premium = row.aInHkd - row.hPrice;
        row.premiumRate = row.premium * 100 / row.hPrice;
    }
    return row;
}

AHRow CVQList_AHTable::RowOf(const AHTABLE_PAIR& pair) const
{
    const auto quote = quotes::GetQuoteByCode(pair.hCode.view(), "HK");
    double price = 0;
    // Before the first trade of the day the previous close is used, so the row still has a
    // premium. Without any quote the price stays 0 and the row is not priced.
    if (quote)
        price = (*quote)[Field::Last] > kNoPrice ? (*quote)[Field::Last] : (*quote)[Field::PreviousClose];
    return PriceRow(pair, price, m_rate);
}

std::string CVQList_AHTable::RateText() const
{
    // The rate is per one Hong Kong dollar but shown per hundred: 0.92 gives "92.00".
    return Format("港币/人民币=%.2f", m_rate * 100);
}

std::string CVQList_AHTable::DateText() const
{
    // Also covers the initial date 0, before a table with a rate record was read.
    if (m_date < kEarliestDate)
        return "*Ａ股报价日期: ---";
    // 20240315 splits into 2024, then 202403 % 100 = 3, then 15.
    return Format("*Ａ股报价日期:%04d/%02d/%02d", m_date / 10000, m_date / 100 % 100, m_date % 100);
}

void CVQList_AHTable::OnDrawTitle(CDC& dc, const CRect& rect)
{
    CDC band = dc.Clipped(rect);
    CVQDraw::draw_GradientFillWE(band, rect, m_listColor.title.back1, m_listColor.title.back2);
    band.SelectObject(m_listFont.title.Font());
    const std::string rate = RateText();
    CRect text = rect.Deflated(kTitleMargin, 0);
    band.DrawText(rate, text, DT_CELL_LEFT, m_listColor.title.text);
    // The date starts where the rate's text ends, so the title font has to be selected before the
    // width is measured.
    text.left += band.TextWidth(rate) + kTitleGap;
    band.DrawText(DateText(), text, DT_CELL_LEFT, m_dateColor);
}

int CVQList_AHTable::OnCreate()
{
    // The base list has to exist first: the keys, columns, look and timer below all need it, and
    // its failure ends the creation.
    if (CVQSelectList::OnCreate() != 0)
        return -1;
    // Has to come before `LoadTable`, which subscribes under this id; `OnDestroy` uses the same
    // one to end the subscription.
    m_subscriber = UuidCreate();
    for (auto& column : m_colors)
        for (int state = 0; state < kStates; ++state) {
            column[state].text = kStateTexts[state];
            // Sets defaults only, so it has to run before the saved data is read, or it would
            // overwrite the user's colours. The second background keeps the default of
            // `AHCellColors`.
            column[state].back1 = state == Changed ? kChangedBack : RGB(255, 255, 255);
        }
    RegisterKeyTable(*this, kListMovingKeys);
    RegisterKeyTable(*this, kKeys);
    const FontSetting font{18, 0, 0, GetVFCLanguageCode() == kTraditionalChinese ? "Ms Sans Serif" : "楷体_GB2312"};
    m_listFont = {font, font, font, font};
    SetColumns();
    RegisterColors();
    // Works on what was registered before it, so `SetColumns` and `RegisterColors` come first; the
    // restored fonts and colours reach the list only with `ApplyListLook` after it.
    ReadRegistSaveDataFromFrame();
    ApplyListLook();
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetListTitle(RateText());
    // Runs after the restore, so that the first sort already uses the saved column and direction.
    LoadTable(true);
    SetTimer(kSortTimer, kSortPeriod);
    return 0;
}

void CVQList_AHTable::SetColumns()
{
    const auto figures = [this](auto figure) {
        // Wraps a function of `AHRow` as a function of a pair. The row is computed at each call,
        // so the column follows the live quote and the current rate.
        return [this, figure](const AHTABLE_PAIR& pair) { return figure(RowOf(pair)); };
    };
    SetHeadDef<AHTABLE_PAIR>({
        {"Ｈ股代码", 90, [](const AHTABLE_PAIR& pair) { return pair.hCode.str(); }, {.id = HCode}},
        {"Ａ股代码",
         90,
         [](const AHTABLE_PAIR& pair) { return Format("%s(%s)", pair.aCode.view(), pair.aMarket.view()); },
         {.id = ACode}},
        {"名称",
         160,
         [](const AHTABLE_PAIR& pair) {
             // The name from the quote goes before the one in the table, which serves only while
             // there is no quote or its name is empty. `SortKey` picks the name the same way, so
             // the order matches what is shown.
             const auto quote = quotes::GetQuoteByCode(pair.hCode.view(), "HK");
             return quote && !quote->name.empty() ? quote->name.str() : pair.name.str();
         },
         {.id = Name}},
        {"Ｈ股价格", 90, figures([](const AHRow& row) { return row.hPrice; }), {.id = HPrice, .decimals = 3}},
        {"Ａ股价格", 90, &AHTABLE_PAIR::aClose, {.id = AClose, .decimals = 3}},
        {"Ａ-Ｈ溢价", 90, figures([](const AHRow& row) { return row.premium; }), {.id = Premium, .decimals = 3}},
        // Wider than the others: its title is the longest.
        {"Ａ-Ｈ溢价率%",
         112,
         figures([](const AHRow& row) { return row.premiumRate; }),
         {.id = PremiumRate, .decimals = 2}},
    });
    SetListItemOrder(true, 40);
    BindHeadWidths(m_widths);
}

void CVQList_AHTable::RegisterColors()
{
    for (int column = 0; column < kColumns; ++column) {
        // Column 4, the H price, starts at 86 + 7 * 4 = 114: texts in 114, backgrounds in 115 and
        // 116, the four flags in 117 to 120. The last column ends at 141, just below the sort
        // blocks.
        const int first = kFirstColorBlock + kColorBlocksPerColumn * column;
        auto& colors = m_colors[column];
        // `first` is captured by value because it ends with the loop pass, `colors` by reference
        // because the function works on the member itself.
        RegisterSaveItems(first, SaveClass::Color, [first, &colors](SaveItems& items) {
            // The file keeps one array per kind of colour, while `m_colors` keeps one struct per
            // state, so the values are gathered into arrays here and spread again below.
            std::array<COLORREF, kStates> texts{}, backs1{}, backs2{};
            for (int state = 0; state < kStates; ++state)
                std::tie(texts[state], backs1[state], backs2[state]) =
                    std::tuple(colors[state].text, colors[state].back1, colors[state].back2);
            items.Item(first, texts);
            items.Item(first + 1, backs1);
            items.Item(first + 2, backs2);
            for (int state = 0; state < kStates; ++state) {
                items.Item(first + 3 + state, colors[state].automaticBack);
                // Copying back brings values that were read into `m_colors`; when saving, the
                // arrays are unchanged and this alters nothing.
                std::tie(colors[state].text, colors[state].back1, colors[state].back2) =
                    std::tuple(texts[state], backs1[state], backs2[state]);
            }
        });
    }
    for (int column = 0; column < kColumns; ++column)
        RegisterSaveData(kFirstWidthBlock + column, m_widths[column], SaveClass::Setting);
    RegisterSaveData(ListFonts, m_listFont, SaveClass::Font);
    RegisterSaveData(ListColors, m_listColor, SaveClass::Color);
    RegisterSaveData(ListOptions, m_listSet, SaveClass::Setting);
    RegisterSaveData(ScrollColors, m_scrollColors, SaveClass::Color);
    RegisterSaveData(DateColor, m_dateColor, SaveClass::Color);
    RegisterSaveData(SortColumnBlock, m_sortColumn, SaveClass::Setting);
    RegisterSaveData(SortDirectionBlock, m_sortDirection, SaveClass::Setting);
}

void CVQList_AHTable::ApplyListLook()
{
    SetListSet(m_listFont, m_listColor, m_listSet);
    SetVQScrollColorSet(m_scrollColors);
}

void CVQList_AHTable::LoadTable(bool request)
{
    const auto file = LocalFile(kAHTableFile);
    // A file that cannot be found counts as empty bytes. When no table comes out of the bytes, the
    // pairs, rate and date loaded before stay in use.
    Result<Bytes> bytes = file ? ReadFile(*file) : Result<Bytes>(Bytes());
    if (std::optional<AHTable> table = bytes ? ReadAHTable(std::move(*bytes)) : std::nullopt) {
        m_table = std::move(*table);
        // A table without a rate record keeps the rate and date known so far.
        m_rate = m_table.rate.value_or(m_rate);
        m_date = m_table.date.value_or(m_date);
        // Forces `SortRows` to refill the lines. A new table can sort into the same order as the
        // old one, and the lines would otherwise keep the old closes and names.
        m_lineOrder.clear();
        SortRows();
        SetListTitle(RateText());
    }
    // In shared data mode the local file is all there is: no quotes are subscribed here and no
    // file is requested.
    if (CVQInfoCenterResource::Instance().IsSharedDataMode())
        return;
    // Comes after the table is taken over, as the keys are built from its pairs, and is repeated
    // at each load because the pairs may differ.
    Subscribe();
    if (request)
        m_request = quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, Format("HK:%s", kAHTableFile));
}

void CVQList_AHTable::Subscribe()
{
    std::vector<SecurityKey> keys;
    for (const AHTABLE_PAIR& pair : m_table.pairs)
        keys.push_back({.market = "HK", .code = pair.hCode.view()});
    m_served = quotes::SubscribeQuotes(keys, m_subscriber, 0);
}

void CVQList_AHTable::OnDestroy()
{
    quotes::ReleaseRequest(m_request);
    // The empty list of keys under the same id gives up the quotes; it is skipped when the last
    // subscription returned 0.
    if (m_served)
        quotes::SubscribeQuotes({}, m_subscriber, 0);
    CVQSelectList::OnDestroy();
}

void CVQList_AHTable::OnTimer(UINT id)
{
    if (id != kSortTimer)
        return CVQSelectList::OnTimer(id);
    // A hidden list skips the work; the first tick after it is shown again brings the order up to
    // date.
    if (IsWindowVisible()) {
        SortRows();
        Invalidate();
    }
}

ListValue CVQList_AHTable::SortKey(const AHTABLE_PAIR& pair) const
{
    // Valid only for an element of `m_table.pairs`. A pair from `m_lines` is a copy in another
    // array, and the distance would mean nothing.
    const auto position = static_cast<std::int64_t>(&pair - m_table.pairs.data());
    switch (m_sortColumn) {
    // Codes are compared as numbers, so "00939" sorts as 939, before "02318".
    case HCode: return static_cast<std::int64_t>(ToInt(pair.hCode.view()));
    case ACode: return static_cast<std::int64_t>(ToInt(pair.aCode.view()));
    case Name: {
        const auto quote = quotes::GetQuoteByCode(pair.hCode.view(), "HK");
        return quote && !quote->name.empty() ? quote->name.str() : pair.name.str();
    }
    case HPrice: return RowOf(pair).hPrice;
    case AClose: return pair.aClose;
    case Premium: return RowOf(pair).aInHkd - RowOf(pair).hPrice;
    case PremiumRate: return RowOf(pair).premiumRate;
    // Reached for the line number column, whose ascending order is the file's order and whose
    // descending order is its reverse.
    default: return position;
    }
}

void CVQList_AHTable::SortRows()
{
    std::vector<int> order(m_table.pairs.size());
    std::iota(order.begin(), order.end(), 0);
    // Direction 0 leaves the indexes as they were filled, which is the file's order.
    if (m_sortDirection != 0 && order.size() >= 2) {
        std::vector<ListValue> keys;
        keys.reserve(order.size());
        // Each key is computed once before sorting. A comparison that asked for quotes itself
        // would repeat the lookup many times and could see a price change halfway through.
        for (const AHTABLE_PAIR& pair : m_table.pairs)
            keys.push_back(SortKey(pair));
        // Stable, so that pairs of equal keys keep the file's order either way.
        std::ranges::stable_sort(order, [&](int left, int right) {
            // Descending swaps the operands instead of negating the result; a negated "less" would
            // be true for equal keys, which breaks the strict order that the sort requires.
            return m_sortDirection > 0 ? keys[left] < keys[right] : keys[right] < keys[left];
        });
    }
    // Keeps the timer cheap, as most ticks change nothing in the order. The size check catches
    // lines that have not yet been filled from the current table.
    if (order == m_lineOrder && m_lines.size() == order.size())
        return;
    m_lineOrder = std::move(order);
    m_lines.clear();
    for (const int pair : m_lineOrder)
        m_lines.push_back(m_table.pairs[pair]);
    // Refilling the vector can move its storage, so the list is given the data again.
    SetListDataPointer(m_lines);
}

int CVQList_AHTable::ColumnIdAt(int column)
{
    // The first column shows the line numbers; the others follow the order the user gave them.
    const std::vector<int>& order = GetHeadOrder();
    // Position 0 is the line number, so position 1 is `order[0]`. Positions out of range count as
    // the line number too.
    if (column <= 0 || column > std::ssize(order))
        return Number;
    return GetHeads()[order[column - 1]].id;
}

bool CVQList_AHTable::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    if (!CVQSelectList::OnGetListHeadColumeInfo(column, head))
        return false;
    // With direction 0 no column carries a mark, even though `m_sortColumn` still names the last
    // one clicked.
    const bool sorted = m_sortDirection != 0 && ColumnIdAt(column) == m_sortColumn;
    head.sortMark = !sorted ? SortOrder::None : m_sortDirection > 0 ? SortOrder::Ascending : SortOrder::Descending;
    return true;
}

void CVQList_AHTable::OnSetListHeadSort(int column)
{
    const int id = ColumnIdAt(column);
    // Another column starts from 0, so its first click sorts ascending whatever the direction of
    // the previous one was.
    const int direction = id == m_sortColumn ? m_sortDirection : 0;
    m_sortDirection = direction == 0 ? 1 : direction == 1 ? -1 : 0;
    m_sortColumn = id;
    SortRows();
    Invalidate();
    // Column and direction are saved blocks, so a click changes what is to be saved.
    SetDocumentModify();
}

void CVQList_AHTable::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const AHTABLE_PAIR* pair = GetRecordData<AHTABLE_PAIR>(record);
    if (!pair)
        return;
    const AHRow row = RowOf(*pair);
    State sign = State::Flat;
    switch (head.id) {
    case HPrice: {
        const auto quote = quotes::GetQuoteByCode(pair->hCode.view(), "HK");
        if (!quote || row.hPrice <= 0) {
            cell.text.clear();
            break;
        }
        cell.text = Format("%.*f", quote->decimals, row.hPrice);
        // Without a last price the cell shows the previous close, which has no change to colour,
        // so the state stays flat.
        if ((*quote)[Field::Last] > 0)
            sign = StateOfSign((*quote)[Field::Last] - (*quote)[Field::PreviousClose]);
        cell.mark = quote->trend == 'u' ? ListMark::Up : quote->trend == 'd' ? ListMark::Down : ListMark::Blank;
        cell.markColor = m_colors[HPrice][quote->trend == 'u' ? Up : Down].text;
        break;
    }
    case AClose:
        if (pair->aClose <= 0.000005)
            cell.text.clear();
        break;
    case Premium:
        // A premium of exactly 0 is left blank here, while the rate column shows 0.00 for the same
        // row.
        if (!row.priced || row.premium == 0) {
            cell.text.clear();
            break;
        }
        cell.text = Format("%+7.3f", row.premium);
        sign = StateOfSign(row.premium);
        break;
    case PremiumRate:
        if (!row.priced) {
            cell.text.clear();
            break;
        }
        cell.text = Format("%7.2f", row.premiumRate);
        sign = StateOfSign(row.premiumRate);
        break;
    default: break;
    }
    const int column = head.id == kLineNumberId ? Number : head.id;
    State state = ShowsSign(head.id) ? sign : State::Flat;
    // A cell whose text changed since it was last drawn shows it once in the changed colours.
    if (cell.line < kMarkedRows) {
        // The first access creates an empty text, so a cell is not marked when it is first drawn.
        // A cell that was blank is not marked either when its text comes back.
        std::string& shown = m_shown[{cell.line, head.id}];
        if (!shown.empty() && shown != cell.text)
            state = Changed;
        // Stored at each draw, so a further draw with the same text returns to the colours of the
        // sign.
        shown = cell.text;
    }
    const AHCellColors& colors = m_colors[std::clamp(column, 0, kColumns - 1)][state];
    cell.textColor = colors.text;
    // A changed cell takes its own backgrounds whatever its automatic flag says, and in swapped
    // order.
    if (state == Changed) {
        cell.back1 = colors.back2;
        cell.back2 = colors.back1;
    } else if (!colors.automaticBack) {
        cell.back1 = colors.back1;
        cell.back2 = colors.back2;
    }
}

void CVQList_AHTable::OnLButtonDblClkOnListRecord(int line)
{
    // The base list handles the double click only if there was no pair, no target window or no
    // quote to show.
    if (!ShowInTarget(line))
        CVQSelectList::OnLButtonDblClkOnListRecord(line);
}

bool CVQList_AHTable::ShowInTarget(int line)
{
    const AHTABLE_PAIR* pair = GetItemData<AHTABLE_PAIR>(line);
    if (!pair || !m_target)
        return false;
    const auto quote = quotes::GetQuoteByCode(pair->hCode.view(), "HK");
    if (!quote)
        return false;
    quotes::VQLPARAM_STOCKCODE stock;
    // Market and code identify the share for the target; the name and position come from the live
    // quote, which is why a pair without one is refused above.
    stock.market = "HK";
    stock.code = quote->code.view();
    stock.name = quote->name.view();
    stock.position = quote->position;
    // Sent, not posted: the record lives only as long as this call.
    m_target->SendMessage(WM_VQPROCESSOR, charts::ViewCmd::ShowStock, reinterpret_cast<LPARAM>(&stock));
    return true;
}

CommandValue CVQList_AHTable::SetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    if (name != "GotoHLS")
        return CVQSelectList::SetVQData(name, first, second);
    // The target has to be given as a `CWnd*`; until then a double click is left to the base list.
    SetTarget(first.As<CWnd*>());
    return 1;
}

bool CVQList_AHTable::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "A+H行情";
    PropertyPage& page = pages.AddPage(pages.title);
    page.AddGroup("列表区").ListRows(&m_listFont, &m_listColor, &m_listSet);
    PropertyGroup& notes = page.AddGroup("特别说明");
    notes.Split({0.2, 0.15, 0.15, 0.15, 0.15, 0.2});
    notes.Row({"特别说明", prop::Color("前景", &m_dateColor)});
    PropertyGroup& group = page.AddGroup("报价颜色");
    group.Split({0.2, 0.15, 0.15, 0.15, 0.15, 0.2});
    group.Heading({prop::Text("项目"), prop::Text("状态"), prop::Text("前景"), prop::Text("自动背景"),
                   prop::Text("背景①"), prop::Text("背景②")});
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    for (int column = 0; column < kColumns; ++column) {
        // The line number has no head of its own among the columns, so it is not found and gets
        // its title here.
        const auto head = std::ranges::find(heads, column, &VQLISTCTRL_HEAD::id);
        const std::string title = head == heads.end() ? "序号" : head->title;
        const int tableColumn = column;
        // A column without a sign is drawn only flat or changed, so just states 2 and 3 get a row;
        // the flat one is labelled "----".
        const std::vector<int> states = ShowsSign(tableColumn) ? std::vector{0, 1, 2, 3} : std::vector{2, 3};
        const COLORREF back = column % 2 ? RGB(234, 234, 234) : RGB(255, 255, 255);
        for (const int state : states) {
            // The page edits `m_colors` in place through these pointers, so a changed colour is in
            // effect once the list is redrawn.
            AHCellColors& colors = m_colors[column][state];
            const bool first = state == states.front();
            const std::string_view stateName = !ShowsSign(tableColumn) && state == Flat ? "----" : kStateNames[state];
            group.Row({prop::Text(first ? title : std::string()), prop::Text(std::string(stateName)),
                       prop::Color("", &colors.text), prop::Check("", &colors.automaticBack),
                       prop::Color("", &colors.back1), prop::Color("", &colors.back2)},
                      back);
        }
    }
    page.AddGroup("滚动条").ScrollBarRows(&m_scrollColors);
    return true;
}

void CVQList_AHTable::OnChangePropertyItemInfo(const PropertyChange&)
{
    // The page writes straight into the members; the list's own fonts, colours and scroll bar have
    // to be passed on again to take effect.
    ApplyListLook();
    SetDocumentModify();
    Invalidate();
}

bool CVQList_AHTable::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == quotes::FEED_NOTICE_DONE) {
        const auto* notice = quotes::AnswerNotice::From(argument);
        // The notice names the file by its stored path, with or without the folder above it.
        if (notice && ToUpper(notice->text).ends_with("BASEDATA\\AHTABLE.DBF")) {
            // Loads without a new request, as the file has just arrived; requesting again here
            // would start another round for each answer.
            LoadTable(false);
            quotes::ReleaseRequest(m_request);
        }
        // Notices about other files end here as well and do not reach the base list.
        return true;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

CommandValue CVQList_AHTable::GetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    if (name == "AHList")
        return static_cast<CVQSelectList*>(this);
    return CVQSelectList::GetVQData(name, first, second);
}

}  // namespace tt::info
