/*
 * Shows the securities linked to m_underlying in a quote list under a row of tabs, one tab for
 * each kind. The selected tab decides both the columns, set by SetLinkedHead, and the filter that
 * Reload applies to the linked codes. TimerReflash calls Reload when the underlying or its linked
 * count changes. Column widths are kept in m_widths by column kind, so they must be saved before
 * the tab changes and are read back when the new head is built.
 */
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/quoteengine/HongKong.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

struct LinkColumn {
    int field;
    std::string_view caption = {};
};

// The tab's value becomes the item's id in OnCreate, and the selection handler casts it back, so
// the order here affects only the display.
constexpr std::pair<LinkTab, std::string_view> kTabs[] = {
    {LinkTab::All, "全部"},   {LinkTab::Calls, "认购"}, {LinkTab::Puts, "认沽"},
    {LinkTab::Bulls, "牛证"}, {LinkTab::Bears, "熊证"}, {LinkTab::Others, "其他"},
};

constexpr LinkColumn kWarrantColumns[] = {
    {10, "序号"},       {11, "代码"},    {12, "商品名称"},  {17, "成交价"},      {401, "行权价"},   {402, "行权比例"},
    {94, "最后交易日"}, {168, "溢价率"}, {419, "有效杠杆"}, {420, "隐含波动率"}, {418, "对冲比率"}, {423, "街货量"},
    {415, "价内比"},    {400, "类型"},   {23, "涨幅"},      {18, "日升跌"},      {19, "成交量"},    {22, "总金额"},
};
constexpr LinkColumn kContractColumns[] = {
    {10},
    {11},
    {12},
    {17},
    {23},
    {18},
    {401, "行权价"},
    {422, "回收价"},
    {402, "兑换比例"},
    {168},
    {419},
    {424, "内在值"},
    {423},
    {94},
    {400},
    {19},
    {22},
};
constexpr LinkColumn kOtherColumns[] = {
    {10}, {11},         {12}, {17}, {40, "买价①"},  {45, "卖价①"},  {23},
    {18}, {20, "现量"}, {19}, {22}, {15, "最高价"}, {16, "最低价"}, {13, "前收盘"},
};

/// The kinds of columns, which are also the arrays of their widths.
enum ColumnKind { Warrants, Contracts, Others };

// All, calls and puts share one set of columns, and bulls and bears another. Tabs of the same kind
// therefore also share their saved widths.
ColumnKind ColumnKindOf(LinkTab tab)
{
    switch (tab) {
    case LinkTab::Bulls:
    case LinkTab::Bears: return Contracts;
    case LinkTab::Others: return Others;
    default: return Warrants;
    }
}

std::span<const LinkColumn> ColumnsOf(LinkTab tab)
{
    switch (ColumnKindOf(tab)) {
    case Contracts: return kContractColumns;
    case Others: return kOtherColumns;
    default: return kWarrantColumns;
    }
}

}  // namespace

CVQWndLinkedSecurity::CVQWndLinkedSecurity() = default;
CVQWndLinkedSecurity::~CVQWndLinkedSecurity() = default;

int CVQWndLinkedSecurity::OnCreate()
{
    for (const auto& [tab, text] : kTabs)
        m_tabs.AddTabItem({.text = Tr(text, TextGroup::DetailWords), .id = static_cast<int>(tab)});
    m_tabs.SetCurSelTo(static_cast<int>(m_tab));
    m_tabs.onSelect = [this](int index) { SelectTab(static_cast<LinkTab>(m_tabs.GetTabItemID(index))); };
    m_list = MakeWnd<CVQWndPriceList>();
    m_list->SetToMultiFlag(ListMode::MultiList);
    m_list->CVQWnd::Create("Links", this);
    // The tabs say what is listed; a quote list's title would name no class.
    m_list->SetListStyle(ListStyle::Head);
    // Its own window information knows nothing of the view's chart: the double click comes here.
    m_list->SetGotoVQWndID(kOpenLinked);
    // Needs m_list, without which it returns at once, so it comes after the list's creation.
    SetLinkedHead();
    return 0;
}

void CVQWndLinkedSecurity::OnDestroy()
{
    quotes::ReleaseRequest(m_request);
}

void CVQWndLinkedSecurity::SetLinksSetInfo(winInformation* list, FieldColors* colors,
                                           const VQPRICE_PANCOLOR* boardColors)
{
    if (m_list)
        m_list->SetPriceListSet(list, colors, boardColors);
}

// Adds the list's rows to the group and makes each change take effect at once. The list must
// already exist, as its fields are bound by address.
void CVQWndLinkedSecurity::SetPropertyPage(PropertyGroup& rows)
{
    rows.ListRows(&m_list->m_listFont, &m_list->m_listColor, &m_list->m_listSet);
    for (PropertyRow& row : rows.rows)
        for (PropertyCell& cell : row.cells)
            cell.changed = [own = std::move(cell.changed), list = WndRef<CVQWndPriceList>(m_list.get())] {
                if (own)
                    own();
                if (list)
                    list->InitResoruce();
            };
}

void CVQWndLinkedSecurity::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    CRect rest = GetClientRect();
    m_tabs.SetTabPos(rest.CutTop(m_tabs.GetTabHeight()));
    if (m_list) {
        m_list->MoveWindow(rest);
        m_list->ShowWindow();
    }
}

void CVQWndLinkedSecurity::OnDraw(CDC& dc)
{
    m_tabs.OnDraw(dc);
}

void CVQWndLinkedSecurity::OnLButtonDown(UINT, CPoint point)
{
    m_tabs.OnLButtonDown(point);
}

// The list sends kOpenLinked on a double click, as arranged in OnCreate. With no quote under the
// cursor the command is still consumed, but the chart stays as it is.
bool CVQWndLinkedSecurity::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != kOpenLinked)
        return CVQWnd::OnVQProcessor(command, argument);
    if (const stock_hq* quote = m_list ? m_list->CursorQuote() : nullptr)
        ChangeChartTo(quote->code.view(), quote->market.view(), 0);
    return true;
}

// Stores the widths by displayed position under the present tab's column kind, and SetLinkedHead
// reads them back by the same position. Negative widths are stored as 0, and columns beyond the
// array's size are not kept.
void CVQWndLinkedSecurity::KeepColumnWidths()
{
    if (!m_widths || !m_list)
        return;
    auto& widths = (*m_widths)[ColumnKindOf(m_tab)];
    const auto columns = m_list->Header().Columns();
    for (std::size_t record = 0; record < std::min(columns.size(), widths.size()); ++record)
        widths[record] = std::max<std::int32_t>(columns[record].pixelWidth, 0);
}

void CVQWndLinkedSecurity::SelectTab(LinkTab tab)
{
    // Must precede the change of m_tab, which selects the array written to. Going from calls to
    // bulls, the widths would otherwise land among those of the contracts.
    KeepColumnWidths();
    m_tab = tab;
    m_tabs.SetCurSelTo(static_cast<int>(tab));
    SetLinkedHead();
    Reload();
    Invalidate();
}

// Builds the head from the present tab's columns, applying saved widths where there are any.
void CVQWndLinkedSecurity::SetLinkedHead()
{
    if (!m_list)
        return;
    VQPRICELIST_FIELDDEF header;
    header.lockedCount = 3;
    // The ranking column comes first: it is the first after the locked ones.
    const auto columns = ColumnsOf(m_tab);
    header.count = static_cast<std::int32_t>(columns.size());
    for (std::size_t index = 0; index < columns.size(); ++index) {
        // The fourth table entry moves to the front and the first three shift right by one; the
        // rest stay. Indices 0, 1, 2, 3, 4 go to slots 1, 2, 3, 0, 4, so field 17 leads, followed
        // by 10, 11 and 12.
        const std::size_t slot = index < 3 ? index + 1 : index == 3 ? 0 : index;
        header.columns[slot] = InitPanFieldDef(columns[index].field, columns[index].caption);
        GetSvrFieldName(header.columns[slot]);
        if (m_widths && slot < (*m_widths)[0].size())
            header.columns[slot].pixelWidth = static_cast<std::int16_t>((*m_widths)[ColumnKindOf(m_tab)][slot]);
    }
    m_list->SetHeadDefine(header);
    // A warrant's figures lie beyond the width beside a chart, and a popular underlying has hundreds of them.
    m_list->ShowScrollBars();
    m_list->SetHeadDefine_Name(422, Tr("回收价", TextGroup::DetailColumns));
    // Field 402 has a different caption on the bull and bear tabs, so it is named again whenever
    // the head is set.
    m_list->SetHeadDefine_Name(402, Tr(m_tab == LinkTab::Bulls || m_tab == LinkTab::Bears ? "兑换比例" : "行权比例",
                                       TextGroup::DetailColumns));
}

void CVQWndLinkedSecurity::Reload()
{
    if (!m_underlying)
        return;
    // The key and count are noted before anything is fetched, so that TimerReflash does not reload
    // again until one of them changes, even when no linked codes are found.
    m_lastKey = m_underlying->market.str() + m_underlying->code.str();
    m_lastCount = m_underlying->linkedCount;
    const auto linked = quotes::GetLinkedCodes(m_underlying->code, m_underlying->market);
    m_shown.clear();
    if (linked.empty()) {
        // Without linked codes, the underlying's own trades are what there is to follow.
        m_request = quotes::RequestTodayTicks(GetSafeHwnd(), m_request, quotes::CodeOfQuote(*m_underlying), false);
    }
    // The cap counts linked codes before the tab's filter, so a tab shows the matches among the
    // first kMaxLinkedSecurities, not that many matches. Unlike BuildLinkedItems, codes without a
    // record are skipped and leave no blank row.
    for (const SecurityKey& key : std::span(linked).first(std::min(linked.size(), kMaxLinkedSecurities))) {
        const auto record = quotes::SearchCode(key.code, "HK");
        if (!record || !IsOnLinkTab(m_tab, record->type))
            continue;
        quotes::VQLPARAM_STOCKCODE code;
        code.market = "HK";
        code.code = key.code.view();
        code.name = record->name.view();
        m_shown.push_back(code);
    }
    if (m_list)
        m_list->SetStockTable(m_shown);
}

// Reload runs only on a changed market, code or linked count, while the list's own refresh runs on
// each call.
void CVQWndLinkedSecurity::TimerReflash()
{
    if (m_underlying && (m_underlying->market.str() + m_underlying->code.str() != m_lastKey ||
                         m_underlying->linkedCount != m_lastCount))
        Reload();
    if (m_list)
        m_list->TimerReflash();
}

}  // namespace tt::charts
