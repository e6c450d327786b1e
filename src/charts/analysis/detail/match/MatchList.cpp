/*
 * Lists the deals of one match file and sets the name, latest price and profit of each from the
 * current quote. OnCreate restores the saved layout and then loads the file; choosing another set
 * in the menu loads that set's file through SetMatchNo. The texts and colours of the cells are
 * worked out in OnGetRecordItemInfo when the list asks for them, so they follow the quotes without
 * a reload. Menu, drag and self-selected lists share BuildSelectedStockCodes.
 */
#include "charts/analysis/api/MatchList.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/detail/ListMenus.h"
#include "charts/analysis/detail/SelfCodeMenu.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <cmath>

namespace tt::charts {

using feed::MatchFileRecord;
using feed::MatchSide;

namespace {

// These ids, not the column positions, tell OnGetRecordItemInfo which cell it is filling, so the
// user may reorder the columns.
enum ColumnId { kDealNo = 1, kCode, kName, kContract, kSide, kPrice, kVolume, kTime, kLatest, kProfit, kHolder };

constexpr int kNarrowest = 8;

const std::vector<ListColumn<MatchFileRecord>>& MatchColumns()
{
    using Deal = MatchFileRecord;
    // The name, the latest price and the profit are not in the record. Their getters return mere
    // placeholders, and OnGetRecordItemInfo writes the real text.
    static const std::vector<ListColumn<Deal>> columns{
        {"成交号码", 54, &Deal::dealNo, {.id = kDealNo}},
        {"证券代码", 54, &Deal::code, {.id = kCode}},
        {"证券名称", 54, [](const Deal&) { return std::string(); }, {.id = kName}},
        {"合同号", 54, &Deal::contractNo, {.id = kContract}},
        {"买卖", 30, &Deal::side, {.id = kSide, .align = ListAlign::Center}},
        {"成交价", 54, &Deal::price, {.id = kPrice}},
        {"成交量", 54, &Deal::volume, {.id = kVolume}},
        {"成交时间", 54, &Deal::time, {.id = kTime, .format = ListFormat::Time}},
        {"最近价", 54, [](const Deal&) { return 0.0; }, {.id = kLatest}},
        {"盈亏", 60, [](const Deal&) { return 0.0; }, {.id = kProfit}},
        {"股东代码", 66, &Deal::holder, {.id = kHolder}},
    };
    return columns;
}

// The lookup passes no market, only the record's code. The result is empty if the hub has no
// quote.
std::optional<stock_hq> QuoteOf(const MatchFileRecord& record)
{
    return quotes::GetQuoteByCode(record.code, {});
}

}  // namespace

// What the deal has gained at the latest price, to three decimals; a cancellation has no profit.
// Buying 1000 at 10.00 with the latest at 10.50 gives 0.5 * 1000 = 500, and selling the same gives
// -500.
std::optional<double> MatchProfit(const MatchFileRecord& record, double latestPrice)
{
    const MatchSide side = feed::SideOf(record);
    if (side == MatchSide::Cancel)
        return std::nullopt;
    const double price = PriceValue(record.price);
    const double difference = side == MatchSide::Sell ? price - latestPrice : latestPrice - price;
    // Only the product is rounded: rounding the difference first would be multiplied by the volume.
    return std::round(difference * record.volume * 1000) / 1000;
}

int CVQWndMatchList::OnCreate()
{
    RegisterSaveData(2, m_columnOrder);
    RegisterSaveData(3, m_widths);
    RegisterSaveData(4, m_hidden);
    RegisterSaveData(5, m_matchNo);
    RegisterSaveData(6, m_sideColors);
    RegisterSaveData(7, m_listFont);
    RegisterSaveData(8, m_listColor);
    RegisterSaveData(9, m_listSet);
    // Fills the fields registered above, so it must follow them and come before anything that uses
    // the widths, the order or the match number.
    ReadRegistSaveDataFromFrame();
    // A saved width below 8 is raised to 8, so that no column comes back too narrow to see. Hiding
    // a column is a separate flag.
    for (std::int32_t& width : m_widths)
        width = std::max(width, kNarrowest);
    // The saved number selects a name and a file, so it must be a valid set before ReadMatchFile
    // uses it.
    m_matchNo = std::clamp(m_matchNo, 0, kMatchSets - 1);
    EnableSort(true);
    // Slot 0 of m_widths belongs to the numbering column; the columns of MatchColumns start at
    // slot 1.
    SetListItemOrder(true, m_widths[0]);
    SetHeadDef(MatchColumns());
    BindHeadWidths(m_widths, m_hidden);
    // The saved order may have more slots than there are columns, so only the part in use is
    // passed on.
    SetHeadOrder(std::span(m_columnOrder).first(MatchColumns().size()));
    SetListStyle(0x3);
    InitResoruce();
    ReadMatchFile();
    return 0;
}

void CVQWndMatchList::ReadMatchFile()
{
    SetListTitle(quotes::GetMatchName(m_matchNo));
    const auto file = tt::ReadFile(DataPath(feed::MatchFilePath(m_matchNo)));
    // A file that cannot be read leaves an empty list under the title of the chosen set, not the
    // deals of the previous one.
    SetListData(file ? feed::ReadMatchRecords(*file) : std::vector<MatchFileRecord>{});
}

void CVQWndMatchList::SetMatchNo(int matchNo)
{
    // A number out of range is ignored, which together with the clamp in OnCreate keeps m_matchNo
    // a valid set. The current set is not read again.
    if (matchNo == m_matchNo || matchNo < 0 || matchNo >= kMatchSets)
        return;
    m_matchNo = matchNo;
    ReadMatchFile();
}

const TextColors& CVQWndMatchList::ColorsOf(MatchSide side) const
{
    // The side is the index. The property page edits entries 0, 1 and 2 as buying, selling and
    // cancelled, so this array depends on the order of MatchSide.
    return m_sideColors[static_cast<std::size_t>(side)];
}

void CVQWndMatchList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const MatchFileRecord* deal = GetRecordData<MatchFileRecord>(record);
    // The numbering column keeps the text and colours the list gave it.
    if (!deal || head.id == kLineNumberId)
        return;
    const MatchSide side = feed::SideOf(*deal);
    switch (head.id) {
    case kName: {
        const auto quote = QuoteOf(*deal);
        cell.text = quote ? quote->name.str() : std::string(8, ' ');
        break;
    }
    case kSide: cell.text = side == MatchSide::Buy ? "买" : side == MatchSide::Sell ? "卖" : "撤单"; break;
    case kLatest: {
        const auto quote = QuoteOf(*deal);
        cell.text = quote ? Format("%3.3f", (*quote)[Field::Last]) : std::string(7, ' ');
        break;
    }
    case kPrice: cell.text = deal->price ? RoundedPriceText(deal->price, 3) : std::string(7, ' '); break;
    case kProfit: {
        const auto quote = QuoteOf(*deal);
        const auto profit = quote ? MatchProfit(*deal, (*quote)[Field::Last]) : std::nullopt;
        if (!profit) {
            cell.text = std::string(7, ' ');
            // Without a quote, or for a cancellation, the cell is blank and also skips the side
            // colours set below.
            return;
        }
        // Profit is coloured by its sign and not by the side of the deal: gains take the buying
        // colours, and zero or a loss takes the selling ones. That is why this case returns
        // instead of breaking.
        const TextColors& colors = ColorsOf(*profit > 0 ? MatchSide::Buy : MatchSide::Sell);
        cell.text = Format("%3.3f", *profit);
        cell.mark = *profit > 0 ? ListMark::Up : ListMark::Down;
        cell.textColor = cell.markColor = colors.text;
        if (!cell.isCursor)
            cell.back1 = colors.back1;
        return;
    }
    default: break;
    }
    cell.textColor = ColorsOf(side).text;
    // The cursor's line keeps its own background, or the cursor could not be seen on a coloured
    // row.
    if (!cell.isCursor)
        cell.back1 = ColorsOf(side).back1;
}

// Deals without a quote are left out, so the result can be shorter than the selection, or empty.
std::vector<quotes::VQLPARAM_STOCKCODE> CVQWndMatchList::BuildSelectedStockCodes() const
{
    std::vector<quotes::VQLPARAM_STOCKCODE> codes;
    const auto records = GetSelectedRecords();
    for (const int record : records) {
        const MatchFileRecord* deal = GetRecordData<MatchFileRecord>(record);
        const auto quote = deal ? QuoteOf(*deal) : std::nullopt;
        if (!quote)
            continue;
        quotes::VQLPARAM_STOCKCODE code;
        code.market = quote->market;
        code.code = quote->code;
        code.classId = quote->classId;
        code.classPosition = quote->classPosition;
        // Name and market number are filled in only for a single selected deal, the case in which
        // OnDrag uses the name.
        if (records.size() == 1) {
            code.name = quote->name;
            // The market number is the part of the position above its low 16 bits: 0x20005 gives
            // 2.
            code.marketNumber = quote->position >> 16;
        }
        codes.push_back(code);
    }
    return codes;
}

void CVQWndMatchList::OnDrag(CPoint)
{
    const auto codes = BuildSelectedStockCodes();
    // The selection is counted, not the codes: two selected deals of which one has a quote give
    // one code, and that one carries no name.
    if (GetSelectedRecords().size() == 1 && !codes.empty())
        DragDropEnter(ViewCmd::ShowStock, Format("%s %s", codes.front().code, codes.front().name), codes.front());
}

void CVQWndMatchList::ShowMatchMenu(CPoint screenPoint)
{
    CMenu menu;
    const auto codes = BuildSelectedStockCodes();
    // In the analysis view its screens, locks and lists come first, for the deals selected; they include the
    // self-selected lists.
    if (auto* host = FindAncestor<KChartHost>()) {
        // Stored before the host builds its menu, so that the menu's entries work on the deals
        // selected now.
        ModuleState().selfCodeStocks = codes;
        host->CreatePLXChartMainRMenu(menu);
    } else if (!codes.empty()) {
        AddSelfCodePopup(menu, codes.size() == 1 ? codes.front().name.view() : codes.front().code.view());
    }
    for (int set = 0; set < kMatchSets; ++set) {
        const std::string name = quotes::GetMatchName(set);
        // The sets end at the first name that is empty or starts with a control character. The
        // cast is needed because the bytes of Chinese text can be negative as plain char and would
        // then compare below 32.
        if (name.empty() || static_cast<unsigned char>(name[0]) < 32)
            break;
        // The set's number is coded into the command; OnVQProcessor subtracts kFirstMatchSet to
        // get it back.
        menu.Add(kFirstMatchSet + set, name).Radio(set == m_matchNo);
    }
    menu.AddSeparator();
    menu.Add(kProperties, Tr("属性(&R)", TextGroup::DetailMenu)).Image(StockIcon::Properties);
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQWndMatchList::OnRButtonUp(UINT flags, CPoint point)
{
    if (IsOnListHead(*this, point))
        CVQSelectList::OnRButtonUp(flags, point);
    else
        ShowMatchMenu(ClientToScreen(point));
}

bool CVQWndMatchList::OnVQProcessor(UINT command, CommandValue argument)
{
    if (IsSelfCodeItem(command)) {
        AddToSelfCode(command, BuildSelectedStockCodes());
        return true;
    }
    if (command >= kFirstMatchSet && command < kFirstMatchSet + kMatchSets) {
        SetMatchNo(static_cast<int>(command - kFirstMatchSet));
        return true;
    }
    switch (command) {
    case kMenuAtCursor: {
        // Without a cursor line the menu opens at the first line.
        const CRect cell = GetItemRect(std::max(GetCursorLine(), 0), 0);
        ShowMatchMenu(ClientToScreen({cell.left + 36, cell.bottom - 2}));
        return true;
    }
    case kProperties: ActivePropertyPage(); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

// Copies the list's present layout into the registered fields. Column 0 goes to slot 1 and so on,
// the same shift by one that OnCreate uses, and the bound keeps the last column inside the slots.
void CVQWndMatchList::OnBeforeSaveRegistSaveData()
{
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    m_widths[0] = GetListItemOrderWidth();
    for (std::size_t column = 0; column < heads.size() && column + 1 < kColumnSlots; ++column) {
        m_widths[column + 1] = heads[column].width;
        m_hidden[column + 1] = heads[column].hidden;
    }
    const auto& order = GetHeadOrder();
    std::copy_n(order.begin(), std::min(order.size(), m_columnOrder.size()), m_columnOrder.begin());
}

bool CVQWndMatchList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "新闻标题";
    pages.languageGroup = TextGroup::DetailMenu;
    PropertyPage& page = pages.AddPage("新闻标题");
    // The page works on the members through these pointers, so OnChangePropertyItemInfo has only
    // to refresh what depends on them.
    page.AddGroup("列表").ListRows(&m_listFont, &m_listColor, &m_listSet);
    PropertyGroup& colors = page.AddGroup("颜色");
    colors.ColorRow("序号颜色", &m_listColor.row);
    colors.ColorRow("买入颜色", &m_sideColors[0]);
    colors.ColorRow("卖出颜色", &m_sideColors[1]);
    colors.ColorRow("撤单颜色", &m_sideColors[2]);
    colors.ColorRow("光标颜色", &m_listColor.cursor);
    return true;
}

void CVQWndMatchList::OnChangePropertyItemInfo(const PropertyChange&)
{
    // The page offers one cursor colour, so the idle cursor is made to follow it.
    m_listColor.idleCursor = m_listColor.cursor;
    InitResoruce();
    SynchReDraw();
}

}  // namespace tt::charts
