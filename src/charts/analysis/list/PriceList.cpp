// The quote list's life, keys and settings.
#include "charts/analysis/api/PriceList.h"

#include "charts/analysis/Language.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/NextPaint.h"

#include <span>

namespace tt::charts {
namespace {

// These keys are registered for every list; the class and day keys have tables of their own
// because they depend on who controls the list.
constexpr KeyRow kKeys[] = {
    {VK_INSERT, Modifier::None, PriceListCmd::MakeCurrentSelf, "设置当前自选品种"},
    {VK_DELETE, Modifier::Ctrl, PriceListCmd::RemoveFromSelf, "将当前品种从自选中删除"},
    {VK_RETURN, Modifier::Ctrl, PriceListCmd::ExpandIndex, "显示当前指数所包含品种的行情"},
    {VK_LEFT, Modifier::Ctrl, PriceListCmd::PreviousHeader, "切换列表定义"},
    {VK_RIGHT, Modifier::Ctrl, PriceListCmd::NextHeader, "切换列表定义"},
    {VK_F3, Modifier::Shift, MenuCmd::MinuteRise, "分钟涨幅"},
    {VK_F3, Modifier::Ctrl, MenuCmd::MinuteFall, "分钟跌幅"},
    {VK_F3, Modifier::Alt, MenuCmd::MinuteVolumeRatio, "分钟量比"},
};

/// Only a list that chooses its own class switches it: in another window's layout the keys are that window's.
constexpr KeyRow kClassKeys[] = {
    {VK_LEFT, Modifier::Alt, PriceListCmd::PreviousClass, "切换行情类型"},
    {VK_RIGHT, Modifier::Alt, PriceListCmd::NextClass, "切换行情类型"},
};
/// The day of a list laid out by another window is that window's too: alone, such a list would walk to a past day of
/// its own, which a guide of today's warrants has no rows for.
constexpr KeyRow kDayKeys[] = {
    {VK_LEFT, Modifier::Shift, PriceListCmd::PreviousDate, "向左选择日期"},
    {VK_RIGHT, Modifier::Shift, PriceListCmd::NextDate, "向右选择日期"},
};

/// Sets past-day rows apart from today's.
constexpr COLORREF kPastDayTint = 0x400000;

// Builds a nameless header from pairs of field and width. The number of pairs is not checked
// against the size of the columns array, so it must fit.
VQPRICELIST_FIELDDEF SmallHeader(int locked, std::initializer_list<std::pair<int, int>> columns)
{
    VQPRICELIST_FIELDDEF header{.name = {}, .lockedCount = static_cast<std::uint8_t>(locked)};
    for (const auto& [field, width] : columns)
        header.columns[header.count++] = InitListFieldDef(field, width);
    return header;
}

VQPRICELIST_FIELDDEF HeaderOfMode(ListMode mode)
{
    using namespace Field;
    if (mode == ListMode::MultiList)
        return SmallHeader(2, {{ChangePercent, 64}, {RowNumber, 40}, {Name, 72}, {Last, 72}});
    if (mode == ListMode::CombinedBoard) {
        auto header = SmallHeader(3, {{Name, 0}, {Name, 72}, {Last, 72}, {ChangePercent, 56}});
        // The hidden first column still counts among the three locked ones, which leaves Name and
        // Last as the visible locked columns.
        header.columns[0].hidden = true;
        return header;
    }
    return SmallHeader(1, {{ChangePercent, 72},
                           {Name, 72},
                           {Last, 72},
                           {LastVolume, 64},
                           {ChangePercent, 56},
                           {Volume, 72},
                           {Change, 56},
                           {Turnover, 56},
                           {VolumeRatio, 64},
                           {PriceEarnings, 56},
                           {Trades, 56}});
}

}  // namespace

// Starts with three ranking tabs: a default one, then change percent and turnover, both with
// direction 1. A main price list view may replace them with its saved ones.
CVQWndPriceList::CVQWndPriceList()
    : m_rankingTabs{{},
                    {.field = Field::ChangePercent, .mode = ListOrder::ByHeader, .direction = 1},
                    {.field = Field::Turnover, .mode = ListOrder::ByHeader, .direction = 1}}
{
    m_listStyle = ListStyle::Head | ListStyle::Title;
    m_listFont = {{24, 1, 0, "楷体_GB2312"}, {16}, {16}, {16, 1, 0, "Tahoma"}};
    m_link.SetChartWinInformation(m_info);
    m_headerTabs.SetRightAligned(true);
    // The header index is read from the tab's item ID, not from its position, so the two need not
    // agree.
    m_headerTabs.onSelect = [this](int tab) {
        SelectHeader(m_headerTabs.GetTabItemID(tab));
        HeaderChanged();
    };
    // The label bar reads the list's order right after this call to mark its tab, so SetRanking
    // must have updated the order by then.
    m_labelBar->onRanking = [this](const ListOrder& order) { SetRanking(order); };
}

CVQWndPriceList::~CVQWndPriceList() = default;

// Searches the ancestors anew on each call. Lists without a host share one static default, which
// spares callers a null test but means that it must not hold anything belonging to a single list.
PriceListHost& CVQWndPriceList::Host()
{
    static PriceListHost none;
    PriceListHost* host = FindAncestor<PriceListHost>();
    return host ? *host : none;
}

void CVQWndPriceList::SetToMultiFlag(ListMode mode, ListOwnerHooks hooks)
{
    m_mode = mode;
    m_hooks = std::move(hooks);
    if (IsNormal())
        return;
    // Has to come before the display flags below, because SetHeadDefine clears m_show. A normal
    // list has already returned and keeps its headers.
    SetHeadDefine(HeaderOfMode(mode));
    m_listStyle |= ListStyle::FillWidth;
    // A grid's small list shows the columns that fit, widened to fill it, and none cut at its edge.
    SetWholeColumns(mode == ListMode::MultiChart);
    m_showTitle = mode != ListMode::CombinedBoard;
    m_show = {0, mode == ListMode::CombinedBoard, 0, 0};
}

// Gives the list a single header of its own. The flag m_fixedHeader makes later header groups be
// ignored and keeps RegisterKeys from adding the day keys; unregistering here covers a list whose
// keys are already in place. The header is selected last, once m_headers points to the new group.
void CVQWndPriceList::SetHeadDefine(const VQPRICELIST_FIELDDEF& definition)
{
    m_ownHeaders = {definition};
    m_headers = &m_ownHeaders;
    m_fixedHeader = true;
    m_show = {0, 0, 0, 0};
    // A list given its columns is laid out by its owner, which also chooses its class and its day.
    for (const auto& keys : {std::span(kClassKeys), std::span(kDayKeys)})
        for (const KeyRow& key : keys)
            UnregisterAccelerator(key.command);
    SelectHeader(0);
}

int CVQWndPriceList::OnCreate()
{
    if (CVQListCtrl::OnCreate() < 0)
        return -1;
    // A start waits for its quotes: the panes beside it are drawn just after.
    PaintBeforeTheRest(GetSafeHwnd());
    m_labelBar->Create("分类标签", this);
    RegisterKeys();
    // The scheme fills in fonts and colours first, and the saved settings then override them. In
    // the reverse order the scheme would overwrite what the user had saved. The label bar must
    // exist by now, as ApplySettings hands it its data.
    OnChangeScheme();
    if (IsEditable()) {
        RegisterSettings();
        ReadRegistSaveData();
    }
    ApplySettings();
    return 0;
}

// Gives back the quote request and the calculated fields while the window still exists, before the
// base class takes it down.
void CVQWndPriceList::OnDestroy()
{
    quotes::ReleaseRequest(m_request);
    m_calculations.ResetCalcField();
    CVQListCtrl::OnDestroy();
}

// A hidden list gives up its quote request. On showing, the bound security is noted before the
// reload, which may bind another row, and the cursor is then moved back to it. Without a bound
// quote the key has an empty code and no search is made.
void CVQWndPriceList::OnShowWindow(bool shown)
{
    if (!shown) {
        HideToolTip();
        quotes::ReleaseRequest(m_request);
        return;
    }
    // A chart may have paged on while the list was hidden.
    const SecurityKey wanted = m_boundQuote ? SecurityKey{m_boundQuote->market, m_boundQuote->code} : SecurityKey{};
    TakeUpFieldTables();
    Reload();
    if (!wanted.code.empty())
        SearchStock(wanted.code, wanted.market);
}

// Depends on m_fixedHeader, so a list that is given its columns before creation does not get the
// day keys in the first place.
void CVQWndPriceList::RegisterKeys()
{
    RegisterKeyTable(*this, kKeys);
    if (!m_fixedHeader)
        RegisterKeyTable(*this, kDayKeys);
    if (IsEditable())
        RegisterKeyTable(*this, kClassKeys);
}

// The numbers identify the saved values, so an existing one must keep its meaning and a new
// setting needs a free one. The loop at the end takes 14 for the text, 15 for the first background
// and 16 for the second.
void CVQWndPriceList::RegisterSettings()
{
    RegisterSaveData(1, m_listStyle);
    RegisterSaveData(2, m_show, SaveClass::Setting);
    RegisterSaveData(3, m_listLayout, SaveClass::Setting);
    RegisterSaveData(4, m_showTitle, SaveClass::Setting);
    RegisterSaveData(6, m_scrollWidth);
    RegisterSaveData(7, m_showHeaderTabs);
    RegisterSaveData(8, m_lockWhileSorting);
    RegisterSaveData(9, m_listFont, SaveClass::Font);
    RegisterSaveData(10, m_listColor, SaveClass::Color);
    RegisterSaveData(11, m_listSet, SaveClass::Setting);
    RegisterSaveData(12, m_showBlockMarks);
    RegisterSaveData(18, m_tradedOnly);
    RegisterSaveData(19, m_cursorToFirst);
    // Saved for the main price list view alone, which is also the one place where ApplySettings
    // shows ranking tabs.
    if (GetVQWndID() == WNDTPL_VIEW_PRICE_LIST)
        RegisterSaveDataAddress(17, m_rankingTabs, 64);

    // Each part of the row colours is a block of its own: today's colour, then that of past days.
    int id = 14;
    for (const auto part : {&TextColors::text, &TextColors::back1, &TextColors::back2}) {
        // The id and part are captured by value because the loop moves on while the callback stays
        // registered. The pair is copied back after Item, so values that were read reach the row
        // colours; when saving, this changes nothing.
        RegisterSaveItems(id, SaveClass::Color, [this, id, part](SaveItems& items) {
            std::array pair{m_rowColors[0].*part, m_rowColors[1].*part};
            items.Item(id, pair);
            m_rowColors[0].*part = pair[0];
            m_rowColors[1].*part = pair[1];
        });
        ++id;
    }
}

void CVQWndPriceList::ShowScrollBars()
{
    m_show.rowScroll = m_show.columnScroll = 1;
    ApplySettings();
}

void CVQWndPriceList::ApplySettings()
{
    // The bool serves as an index: 0 takes today's colours, 1 those of past days. After a change
    // of day the colours follow once this runs again.
    m_listColor.row = m_rowColors[IsPastDay()];
    SetScroll(m_show.rowScroll ? ScrollMode::Auto : ScrollMode::Never,
              m_show.columnScroll ? ScrollMode::Auto : ScrollMode::Never);
    if (m_boardColors)
        SetVQScrollColorSet(m_boardColors->scroll);
    const bool rankingTabs = m_show.rankingLabels && GetVQWndID() == WNDTPL_VIEW_PRICE_LIST;
    // Null tells the bar to leave out the scroll strip or the ranking tabs. The call also rebuilds
    // its tabs, so every change of settings refreshes them.
    m_labelBar->SetLabelSet(m_show.columnScroll ? &m_scrollWidth : nullptr, rankingTabs ? &m_rankingTabs : nullptr,
                            m_info);
    InitResoruce();
}

// Takes the host's settings and derives the row colours for both kinds of day. A COLORREF keeps
// blue in its high colour byte, so the tint turns a black background 0x000000 into the dark blue
// 0x400000, while white stays white. Both row colours are replaced, including any that were set by
// hand.
void CVQWndPriceList::OnChangeScheme()
{
    Host().FillListSettings(m_listFont, m_listColor, m_listSet);
    const TextColors row = m_listColor.row;
    m_rowColors = {row, TextColors{row.text, row.back1 | kPastDayTint, row.back2 | kPastDayTint}};
    ApplySettings();
}

// A null argument keeps the present value, so one part can be changed alone. The link must be
// pointed to the new information too, or it would go on using the former one.
void CVQWndPriceList::SetPriceListSet(winInformation* list, FieldColors* colors, const VQPRICE_PANCOLOR* boardColors)
{
    m_info = list ? list : m_info;
    m_colors = colors ? colors : m_colors;
    m_boardColors = boardColors ? boardColors : m_boardColors;
    m_link.SetChartWinInformation(m_info);
    m_updateCount.reset();
    ApplySettings();
}

// Null returns to the list's own headers. The index is set to -1 because the old one referred to
// the former group.
void CVQWndPriceList::SetPriceFieldGroupDefine(VQPRICELIST_GROUPFIELDDEF* headers)
{
    if (m_fixedHeader)
        return;
    m_headers = headers ? headers : &m_ownHeaders;
    m_headerIndex = -1;
    Invalidate();
}

void CVQWndPriceList::SetPriceListLabelDefine(VQPRICELISTLABEL_DEFINE* labels)
{
    m_labelBar->SetLabelDefine(labels);
}

void CVQWndPriceList::SetPriceListFlags(unsigned flags)
{
    m_flags = flags;
    PlaceLabelBarInClient();
    Invalidate();
}

// Column captions and tab texts are stored as text in the current language, so both have to be
// made again.
void CVQWndPriceList::OnChangeLanguage()
{
    ResetFieldDef(Caption::Rewrite);
    m_labelBar->ReloadLabelTabs();
}

void CVQWndPriceList::OnSynchReDraw()
{
    ApplySettings();
}

void CVQWndPriceList::OnAfterReadRegistSaveData(bool partial)
{
    // A scheme brings other fonts, which the present widths would not fit.
    if (partial) {
        // Covers the columns of the header in use; the other headers of the group are not touched.
        for (VQPRICELIST_FIELDSET& column : Header().Columns())
            column.pixelWidth = 0;
    }
    m_updateCount.reset();
    ApplySettings();
}

// The cells point straight at the members, so an edit takes effect there and
// OnChangePropertyItemInfo does the rest. A list that is not editable offers no page.
bool CVQWndPriceList::OnSetPropertyInfo(PropertyPages& pages)
{
    using prop::Bit, prop::Check;
    if (!IsEditable())
        return false;
    pages.title = "报价属性";
    pages.languageGroup = TextGroup::QuoteMenu;
    PropertyGroup& group = pages.AddPage("行情列表").AddGroup("列表");
    group.Row({Check("显示标题", &m_showTitle), Check("显示栏目标签", &m_showHeaderTabs)});
    group.Row({Check("显示行光标", &m_listLayout.rowCursor), Check("显示行滚动条", &m_show.rowScroll)});
    group.Row({Check("显示列光标", &m_listLayout.columnCursor), Check("显示列滚动条", &m_show.columnScroll)});
    group.Row({Bit("多列显示", &m_listStyle, ListStyle::MultiColumn), Check("显示排行标签", &m_show.rankingLabels)});
    group.Row({Bit("显示抬头", &m_listStyle, ListStyle::Head), Check("切换排行时光标定位到第一行", &m_cursorToFirst)});
    // The host decides whether this switch exists. With it the row has two cells, otherwise the
    // class label check stands alone.
    if (std::optional<PropertyCell> typedCode = Host().TypedCodeSwitch())
        group.Row({*std::move(typedCode), Check("显示行情分类标签", &m_show.classLabels)});
    else
        group.Row({Check("显示行情分类标签", &m_show.classLabels)});
    group.ListRows(&m_listFont, &m_listColor, &m_listSet, ListRowsPart::All,
                   {{"动态行情", &m_rowColors[ListKind::Today]}, {"历史行情", &m_rowColors[ListKind::PastDay]}});
    if (std::optional<PropertyCell> secondNames = Host().SecondNamesSwitch())
        group.Row({*std::move(secondNames)});
    Host().AddListPages(pages, Header(), IsMainVQWnd());
    return true;
}

// Row spacing and the multi-column style are held both by the list and by its header. The page
// edits the list's values, which are copied to the header in use so that the two agree.
void CVQWndPriceList::OnChangePropertyItemInfo(const PropertyChange&)
{
    VQPRICELIST_FIELDDEF& header = Header();
    header.rowSpacing = static_cast<std::int16_t>(m_listSet.rowSpacing);
    header.multiColumn = (m_listStyle & ListStyle::MultiColumn) != 0;
    SetDocumentModify();
    SynchReDraw();
}

}  // namespace tt::charts
