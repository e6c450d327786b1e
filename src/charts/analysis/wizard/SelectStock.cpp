// The instrument selector: a class's securities on one side, the chosen ones on the other.

#include "charts/analysis/wizard/SelectStock.h"

#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

// The tree control's size decides how much room OnSetSelectCtrlRect leaves above the lists.
constexpr int kClassTreeId = 102;
constexpr CSize kClassTreeSize{161, 23};
constexpr std::size_t kLongestTyped = 62;

// Takes whatever has these four members, so quotes, code records and history records all become
// the same kind of row and can be compared with one another.
template <class Named>
SelectedStockRow RowOf(const Named& security)
{
    return {.position = security.position,
            .code = security.code.view(),
            .name = security.name.view(),
            .market = security.market.view()};
}

/// The typed text as codes and initials are searched: lower case, with 'n' read as 'l'.
std::string Folded(std::string_view typed)
{
    // Both sides of the search pass through here: initials "NBYH" in a record and "nbyh" typed by
    // the user both become "lbyh" and meet. Folding only one side differently would lose matches.
    std::string folded = ToLower(CutText(typed, kLongestTyped));
    std::ranges::replace(folded, 'n', 'l');
    return folded;
}

}  // namespace

int CVQWndSelectStock::OnCreate()
{
    // The base comes first: if it fails, -1 is returned before the tree or the lists are touched.
    if (SelectCtrlBase::OnCreate() < 0)
        return -1;
    m_classes.Create(this, Tr("所有品种"), kClassTreeId);
    m_classes.MoveWindow(CRect::At({1, 5}, kClassTreeSize));
    quotes::FillClassTree(nullptr, m_classes.GetTreeCtrl(), 0);
    // The handler captures this window, which owns m_classes, so the two go together. A node
    // without class data leaves the offer as it is.
    m_classes.onChange = [this] {
        if (const auto* type = m_classes.GetCursorData<VQTradeData_StockClassType>())
            ShowClass(*type);
    };
    SetHeadDef({
        {Tr("代码"), 56, [](const SelectedStockRow& row) { return row.code.view(); }},
        {Tr("名称"), 72, [](const SelectedStockRow& row) { return row.name.view(); }},
        {Tr("市场"), 32, [](const SelectedStockRow& row) { return row.market.view(); }},
    });
    GetSourceList().EnableCheck(true);
    GetSourceList().EnableSort(true);
    GetDestineList().EnableSort(true);
    // Fills the offer without waiting for a choice in the tree.
    ShowClass({SystemClassId(1), SystemClassPosition(1), 3, 3, 0});
    return 0;
}

void CVQWndSelectStock::OnSetSelectCtrlRect(CRect& rect)
{
    // The tree starts at 5 and is 23 high, so it ends at 5 + 23 = 28. If either number changes,
    // this one must follow.
    rect.top += 28;
}

void CVQWndSelectStock::ShowClass(const VQTradeData_StockClassType& classType)
{
    // Only the class is replaced; the other settings in m_info carry over to the next price table.
    m_info.classType = classType;
    LoadSourceStocks();
}

void CVQWndSelectStock::LoadSourceStocks()
{
    // Names and initials are all that the offer shows and searches: the code records have them, without the quotes.
    m_members.clear();
    // Both vectors are cleared and filled in step, because FilterSource reads m_initials[at] as
    // belonging to m_members[at].
    m_initials.clear();
    for (const sort_Table& entry : quotes::GetPriceTable(m_info)) {
        // An entry without a code record is left out of both vectors, which keeps them aligned.
        if (const auto record = quotes::GetCodeRecord(MarketOf(entry.position), IndexOf(entry.position))) {
            m_members.push_back(RowOf(*record));
            m_initials.push_back(Folded(record->initials.view()));
        }
    }
    SetSourceData(m_members);
}

void CVQWndSelectStock::FilterSource(std::string_view typed)
{
    // Narrowing starts from m_members each time, not from the rows now shown, so shortening the
    // text brings rows back.
    const std::string text = Folded(typed);
    if (text.empty()) {
        SetSourceData(m_members);
        return;
    }
    std::vector<SelectedStockRow> rows;
    // An index's short code ("1a0001") finds the index first.
    for (const IndexShortCode& entry : GetIndexCodeMap()) {
        if (!entry.shortCode.starts_with(text))
            continue;
        const auto row = RowOfCode(entry.code, entry.market);
        // An index is offered only if it belongs to the class on show; its position decides that.
        if (row && std::ranges::find(m_members, row->position, &SelectedStockRow::position) != m_members.end())
            rows.push_back(*row);
    }
    // The members are each listed once: only those that a short code found already are passed over.
    const std::size_t byShortCode = rows.size();
    for (std::size_t at = 0; at < m_members.size(); ++at) {
        const SelectedStockRow& member = m_members[at];
        const std::string code = ToLower(member.code.view());
        // From two typed characters on, the text may also match after the first two or three
        // characters of the code: "60" finds "sh600000" at offset 2. The size test keeps both
        // substr calls within the code.
        const bool byCode =
            code.starts_with(text) || (text.size() >= 2 && code.size() > 3 &&
                                       (code.substr(2).starts_with(text) || code.substr(3).starts_with(text)));
        // Initials match anywhere, not just at their start.
        const bool byInitials = m_initials[at].find(text) != std::string::npos;
        // Computed anew in each pass, since push_back may reallocate rows and invalidate an
        // earlier iterator. Searching only the short-code rows keeps the duplicate test cheap.
        const auto foundAlready = rows.begin() + static_cast<std::ptrdiff_t>(byShortCode);
        if ((byCode || byInitials) && std::find(rows.begin(), foundAlready, member) == foundAlready)
            rows.push_back(member);
    }
    SetSourceData(std::move(rows));
}

void CVQWndSelectStock::OnChangeInput(const std::string& text)
{
    FilterSource(text);
}

std::optional<SelectedStockRow> CVQWndSelectStock::RowOfCode(std::string_view code, std::string_view market) const
{
    // The quote is preferred; the history table is asked only when there is none.
    if (const auto quote = quotes::GetQuoteByCode(code, market))
        return RowOf(*quote);
    // A security that is no longer listed keeps the name of the history table.
    if (const auto record = quotes::SearchHistoryCode(code, market))
        return RowOf(*record);
    return std::nullopt;
}

std::vector<SecurityKey> CVQWndSelectStock::GetSelectedStocks()
{
    std::vector<SecurityKey> stocks;
    for (const SelectedStockRow& row : GetDestineData())
        stocks.push_back({.market = row.market.view(), .code = row.code.view()});
    return stocks;
}

void CVQWndSelectStock::SetSelectedStocks(std::span<const SecurityKey> stocks)
{
    std::vector<SelectedStockRow> rows;
    // Keys with an empty code, or that neither source knows, are dropped, so fewer securities may
    // be chosen than were passed in. The rest keep their order.
    for (const SecurityKey& stock : stocks)
        if (!stock.code.empty())
            if (const auto row = RowOfCode(stock.code.view(), stock.market.view()))
                rows.push_back(*row);
    SetDestineData(std::move(rows));
}

void CVQWndSelectStock::OnDragSourceRecord(int record)
{
    const auto* row = GetSourceList().GetRecordData<SelectedStockRow>(record);
    if (!row)
        return;
    quotes::VQLPARAM_STOCKCODE dragged;
    // Market and code are what OnDragDrop looks the security up by.
    dragged.market = row->market.view();
    dragged.marketNumber = MarketOf(row->position);
    dragged.code = row->code.view();
    dragged.name = row->name.view();
    DragDropEnter(ViewCmd::ShowStock, Format("%s %s", row->code, row->name), dragged);
}

DropEffect CVQWndSelectStock::OnDragDropOver(const DragData& data, CPoint)
{
    // Judged by kind alone while the pointer moves; the security itself is looked up on the drop.
    return data.kind == ViewCmd::ShowStock ? DropEffect::Accept : DropEffect::None;
}

void CVQWndSelectStock::OnDragDrop(const DragData& data, CPoint)
{
    // The row is built from a fresh quote, not from the dragged name. A security without a quote
    // is not added, even if the history table knows it.
    if (const auto* dropped = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock))
        if (const auto quote = quotes::GetQuoteByCode(dropped->code.view(), dropped->market.view()))
            AddDestineData({RowOf(*quote)});
}

}  // namespace tt::charts
