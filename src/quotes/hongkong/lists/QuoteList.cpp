/*
 * A quote list window with a strip of class tabs on top, a price list below it and, when text is
 * set, two lines of information at the bottom. Choosing a tab by click, menu command or class puts
 * that tab's class into m_information, gives it to the list and reloads. Columns are built from a
 * table and widths, and the widths travel between the list's header and the saved block by
 * position. The list lives from OnCreate to OnDestroy; outside that span m_list is null. Painting
 * also settles the layout, since the information strip can come or go between two changes of size.
 */
#include "quotes/hongkong/lists/QuoteList.h"

#include "base/Clock.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/lists/ListExport.h"
#include "quotes/hongkong/lists/ListKeys.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::quotes::hongkong {
namespace {

constexpr int kTabHeight = 20;
constexpr int kWidthsBlock = 1;
// The classes of a user's lists hold securities of every market that they were given.
constexpr std::uint32_t kUserListMarkets = kStockMarkets;

}  // namespace

// Entries beyond kMostColumns are cut off. A column's width comes from `widths` as far as that
// reaches, even when it is 0 there, so `widths` must be filled first, from DefaultWidths or the
// saved block; past its end the column's own width counts.
charts::VQPRICELIST_FIELDDEF BuildColumnDefine(std::span<const QuoteListColumn> columns, const ColumnWidths& widths,
                                               RankingPlace ranking)
{
    charts::VQPRICELIST_FIELDDEF definition;
    definition.lockedCount = static_cast<std::uint8_t>(ranking);
    const std::size_t count = std::min<std::size_t>(columns.size(), charts::VQPRICELIST_FIELDDEF::kMostColumns);
    definition.count = static_cast<std::int32_t>(count);
    for (std::size_t entry = 0; entry < count; ++entry) {
        const QuoteListColumn& column = columns[entry];
        const int width = entry < widths.size() ? widths[entry] : column.width;
        auto& field = definition.columns[entry];
        field = charts::InitListFieldDef(column.field, width, column.field == 0 || column.hidden);
        if (column.field != 0)
            charts::GetSvrFieldName(field);
        // The catalogue gives a field its usual width; the table's (or the user's) is the one shown.
        field.pixelWidth = static_cast<std::int16_t>(width);
        // Comes after GetSvrFieldName, so the table's own caption wins over whatever caption the
        // field had before.
        if (!column.caption.empty())
            field.caption = ColumnText(column.caption);
    }
    return definition;
}

ColumnWidths DefaultWidths(std::span<const QuoteListColumn> columns)
{
    ColumnWidths widths{};
    for (std::size_t entry = 0; entry < std::min(columns.size(), widths.size()); ++entry)
        widths[entry] = columns[entry].width;
    return widths;
}

void SetDeskListFonts(CVQListCtrl& list)
{
    // The face that the windows were drawn for, or what this system has in its place.
    const std::string face = Desk().dialogFace.empty() ? std::string("MS Sans Serif") : Desk().dialogFace;
    for (FontSetting* font :
         {&list.m_listFont.title, &list.m_listFont.head, &list.m_listFont.text, &list.m_listFont.digits})
        *font = {.size = 12, .face = face};
}

void SetDeskListLook(charts::CVQWndPriceList& list)
{
    SetDeskListFonts(list);
    list.SetListColor(0xFFFFFF, 0xFFE6E6);
    list.InitResoruce();
}

// Widths go by place, not by field: the header must have the same column order when
// PutColumnWidths puts them back.
void KeepColumnWidths(const charts::VQPRICELIST_FIELDDEF& header, ColumnWidths& widths)
{
    const auto columns = header.Columns();
    for (std::size_t entry = 0; entry < std::min(columns.size(), widths.size()); ++entry)
        widths[entry] = columns[entry].pixelWidth;
}

void PutColumnWidths(charts::VQPRICELIST_FIELDDEF& header, const ColumnWidths& widths)
{
    auto columns = header.Columns();
    for (std::size_t entry = 0; entry < std::min(columns.size(), widths.size()); ++entry)
        columns[entry].pixelWidth = static_cast<std::int16_t>(widths[entry]);
}

void OwnCaptions::Take(const charts::VQPRICELIST_FIELDDEF& definition)
{
    m_captions.clear();
    for (const auto& column : definition.Columns()) {
        if (!column.caption.empty())
            m_captions.emplace_back(column.id, column.caption);
    }
}

// Matches by column id, so it works whatever the order of the header's columns. It writes and
// repaints only where the caption differs, so calling it on every timer tick causes no needless
// painting.
void OwnCaptions::Apply(charts::CVQWndPriceList& list) const
{
    for (auto& column : list.Header().Columns()) {
        const auto own = std::ranges::find(m_captions, column.id, &std::pair<int, FixedText<30>>::first);
        if (own != m_captions.end() && column.caption != own->second) {
            column.caption = own->second;
            list.Invalidate();
        }
    }
}

CVQWndHKQuoteList::CVQWndHKQuoteList() = default;
CVQWndHKQuoteList::~CVQWndHKQuoteList() = default;

int CVQWndHKQuoteList::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    RegisterQuoteListKeys(*this, true);
    m_information = {};
    m_tabStrip.onSelect = [this](int index) { SelectClassTab(index); };
    m_list = MakeWnd<charts::CVQWndPriceList>();
    m_list->SetPriceListSet(&m_information, m_colors);
    if (!m_list->CVQWnd::Create("报价快", this, 0))
        return -1;
    SetDeskListLook(*m_list);
    m_list->SetListStyle(ListStyle::Head | ListStyle::Title);
    // A row that is opened shows its security's page; the list has made it the desk's security.
    m_list->SetGotoVQWndID(kOpenDeskWindow);
    return 0;
}

void CVQWndHKQuoteList::OnDestroy()
{
    if (m_list)
        m_list->DestroyWindow();
    m_list.reset();
    CVQWnd::OnDestroy();
}

// The defaults go in before the read, so that saved widths replace them and not the other way
// round.
void CVQWndHKQuoteList::KeepWidths(const ColumnWidths& defaults)
{
    m_widths = defaults;
    RegisterSaveData(kWidthsBlock, m_widths, SaveClass::Setting);
    ReadRegistSaveDataFromFrame();
}

void CVQWndHKQuoteList::SetTabListButton(bool on)
{
    if (on)
        m_tabStrip.onListButton = [this](CPoint corner) { PopupTabMenu(corner); };
    else
        m_tabStrip.onListButton = nullptr;
}

// m_tabs and the strip share their indexes, which later lookups rely on. The first tab's class is
// noted, but no tab is selected and nothing is loaded until SelectClassTab or SelectTabByClass is
// called.
void CVQWndHKQuoteList::SetClassTabs(std::span<const HKQuoteTab> tabs)
{
    m_tabs.assign(tabs.begin(), tabs.end());
    m_tabStrip.DelAllItem();
    for (const HKQuoteTab& tab : m_tabs)
        m_tabStrip.AddTabItem({.text = tab.name.str(), .id = tab.ClassId()});
    if (!m_tabs.empty())
        m_information.classType = m_tabs.front().classType;
}

void CVQWndHKQuoteList::MarkClassTab(int index)
{
    // The desk's mark: a red five-petalled flower.
    constexpr std::string_view kMark = "*8,2 10,6 14,6 11,9 12,14 8,11 4,14 5,9 2,6 6,6";
    constexpr COLORREF kRed = RGB(222, 41, 16);
    if (TabItem* tab = m_tabStrip.GetTabItem(index)) {
        tab->icon = CBitmap::Sketch(kMark, kRed);
        Invalidate();
    }
}

void CVQWndHKQuoteList::SetColumnDefine(const charts::VQPRICELIST_FIELDDEF& definition)
{
    if (!m_list)
        return;
    m_list->SetHeadDefine(definition);
    // The captions are kept because TimerReflash applies them again after each refresh of the
    // list.
    m_captions.Take(definition);
    m_captions.Apply(*m_list);
}

// An index without a tab is ignored. OnSelectClassTab comes after the new class and before the
// reload, so that what it changes is there for that load.
void CVQWndHKQuoteList::SelectClassTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        return;
    m_tabStrip.SetCurSel(index);
    Invalidate();
    ShowClassOfTab(index);
    OnSelectClassTab(index);
    ReloadList();
}

void CVQWndHKQuoteList::ShowClassOfTab(int index)
{
    const HKQuoteTab& tab = m_tabs[index];
    // The user's own lists are fetched anew at each selection; if nothing comes back, the class
    // stored with the tab is used.
    std::optional<VQTradeData_StockClassType> own;
    if (tab.ClassId() == kFirstSelfStocks)
        own = GetMyFirstStocks("MyStocks", 0, false);
    else if (tab.ClassId() == kInvestmentList)
        own = GetMyFirstInvest({}, index);
    if (own) {
        m_information.classType = *own;
        m_information.classType.markets = kUserListMarkets;
    } else {
        m_information.classType = tab.classType;
    }
    m_information.classType.selectedMarkets = m_information.classType.markets;
    if (m_list)
        m_list->ShowClass(m_information.classType);
}

// A class that has no tab takes over the last one: with tabs A, B, C a wanted D gives A, B, D and
// selects index 2. Name and id change in the strip too, to keep it in step with m_tabs.
// OnSelectClassTab is not called on this path.
void CVQWndHKQuoteList::SelectTabByClass(const HKQuoteTab& wanted)
{
    if (m_tabs.empty())
        return;
    auto found = std::ranges::find(m_tabs, wanted.classType, &HKQuoteTab::classType);
    if (found == m_tabs.end()) {
        found = std::prev(m_tabs.end());
        *found = wanted;
        if (TabItem* item = m_tabStrip.GetTabItem(static_cast<int>(m_tabs.size()) - 1)) {
            item->text = wanted.name.str();
            item->id = wanted.ClassId();
        }
    }
    const int index = static_cast<int>(found - m_tabs.begin());
    m_tabStrip.SetCurSel(index);
    Invalidate();
    ShowClassOfTab(index);
    ReloadList();
}

void CVQWndHKQuoteList::ReloadList()
{
    if (!m_list)
        return;
    m_list->Reload();
    m_list->Invalidate();
}

void CVQWndHKQuoteList::SetInfoText(int line, std::optional<std::string_view> text)
{
    if (line < 0 || line >= static_cast<int>(m_infoLines.size()))
        return;
    if (text)
        m_infoLines[line] = *text;
    m_infoShown = text.has_value();
    Invalidate();
}

void CVQWndHKQuoteList::SetStockHQ(stock_hq* quote)
{
    if (m_list)
        m_list->SetStockHQ(quote);
}

// Keeps the pointer, so the colours must live as long as they are in use. It may be called before
// the list exists: OnCreate passes m_colors on.
void CVQWndHKQuoteList::SetPriceListSet(charts::FieldColors* colors)
{
    m_colors = colors;
    if (m_list)
        m_list->SetPriceListSet(&m_information, colors);
}

void CVQWndHKQuoteList::SetListSet(const VQLISTSET_FONT& fonts, const VQLISTSET_COLOR& colors, const VQLISTSET_SET& set)
{
    if (!m_list)
        return;
    m_list->SetListSet(fonts, colors, set);
    m_list->SetListColor(colors.row.back1, colors.row.back2);
    m_list->InitResoruce();
    m_list->Invalidate();
}

// The desk's colours are copied to m_deskColors, whose address stays good after `settings` is
// gone. Fonts, colours and set are taken only when all three are there.
void CVQWndHKQuoteList::TakeDeskSettings(const DeskSettings& settings)
{
    if (settings.fieldColors) {
        m_deskColors = *settings.fieldColors;
        SetPriceListSet(&m_deskColors);
    }
    if (settings.listFonts && settings.listColors && settings.listSet)
        SetListSet(*settings.listFonts, *settings.listColors, *settings.listSet);
    SetStockHQ(settings.quote);
}

// With a current tab named T the file name is HK_T; without a current tab, or when its name is
// empty, the window text follows the prefix.
std::optional<DeskExport> CVQWndHKQuoteList::ExportRows(const DeskSettings&)
{
    const std::string tab = CurrentTab() >= 0 ? m_tabs[CurrentTab()].name.str() : std::string();
    return m_list ? ExportListRows(*m_list, "HK_" + (tab.empty() ? GetWindowText() : tab)) : std::nullopt;
}

void CVQWndHKQuoteList::SaveColumnWidths()
{
    if (m_list)
        KeepColumnWidths(m_list->Header(), m_widths);
}

void CVQWndHKQuoteList::ApplyColumnWidths()
{
    if (!m_list)
        return;
    PutColumnWidths(m_list->Header(), m_widths);
    m_list->Invalidate();
}

void CVQWndHKQuoteList::OnAfterReadRegistSaveData(bool partial)
{
    // A display scheme brings the widths of another layout; they replace the ones shown.
    if (partial)
        ApplyColumnWidths();
}

void CVQWndHKQuoteList::TimerReflash()
{
    if (!m_list)
        return;
    m_list->TimerReflash();
    m_captions.Apply(*m_list);
}

bool CVQWndHKQuoteList::OnVQProcessor(UINT command, CommandValue argument)
{
    // The list has already set the desk's security, so no quotes are passed on and just the page
    // is asked for. Other arguments go down to the list.
    if (command == kOpenDeskWindow && argument.As<std::intptr_t>() == 0) {
        OpenSingleSecurity(*this, nullptr, nullptr);
        return true;
    }
    if (command == DATA_NOTIFY_RELOAD) {
        const std::uint64_t now = static_cast<std::uint64_t>(Clock::Ticks());
        // A burst of notices makes one reload: the first loads at once, those within kReloadPause
        // of it are dropped. Dropped ones do not move m_lastReload, so a steady stream still
        // reloads from time to time.
        if (!m_lastReload || now - *m_lastReload > kReloadPause) {
            m_lastReload = now;
            ReloadList();
        }
        return true;
    }
    if (command >= kFirstTabCommand && command < kFirstTabCommand + m_tabs.size()) {
        SelectClassTab(static_cast<int>(command - kFirstTabCommand));
        return true;
    }
    return m_list && m_list->OnVQProcessor(command, argument);
}

void CVQWndHKQuoteList::PopupTabMenu(CPoint screenPoint)
{
    CMenu menu;
    for (std::size_t index = 0; index < m_tabs.size(); ++index)
        menu.Add(kFirstTabCommand + static_cast<UINT>(index), m_tabs[index].name.view());
    if (CurrentTab() >= 0)
        menu.CheckMenuRadioItem(kFirstTabCommand + CurrentTab());
    menu.TrackPopupMenu(screenPoint, *this);
}

CRect CVQWndHKQuoteList::PageRect() const
{
    CRect rest = GetClientRect();
    rest.CutTop(kTabHeight + 1);
    return rest;
}

// Places the tab strip as a side effect, and paints the information strip when it gets a dc;
// OnSize passes null and only measures. At a line height of 14 the strip takes 36, so 300 of
// client height leave 244 for the list.
CRect CVQWndHKQuoteList::ListRect(CDC* dc)
{
    CRect rest = GetClientRect();
    m_tabStrip.SetTabPos(rest.CutTop(kTabHeight));
    if (m_infoShown && m_list) {
        const int lineHeight = m_list->m_listFont.text.Font().Height();
        const CRect strip = rest.CutBottom(2 * lineHeight + 8);
        if (dc)
            DrawInfoStrip(*dc, strip);
    }
    return rest;
}

void CVQWndHKQuoteList::DrawInfoStrip(CDC& dc, const CRect& strip)
{
    const VQLISTSET_COLOR& colors = m_list->m_listColor;
    CVQDraw::draw_GradientFillNS(dc, strip, colors.title.back1, colors.title.back1);
    dc.SelectObject(m_list->m_listFont.text.Font());
    const int lineHeight = dc.TextHeight();
    dc.TextOut(strip.left + 4, strip.top + 4, m_infoLines[0], colors.title.text);
    dc.TextOut(strip.left + 4, strip.top + lineHeight + 6, m_infoLines[1], colors.title.text);
}

// Runs at every paint, so the list is moved only when its place has changed. In page mode the list
// is left alone.
void CVQWndHKQuoteList::PlaceList(const CRect& rect)
{
    if (!m_list || m_pageMode)
        return;
    if (m_list->GetRectInParent() != rect)
        m_list->MoveWindow(rect);
    m_list->ShowWindow(IsShownItself(*this));
}

void CVQWndHKQuoteList::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    PlaceList(ListRect(nullptr));
}

void CVQWndHKQuoteList::OnDraw(CDC& dc)
{
    const FrameColors frame = GetFrameColor();
    dc.FillSolidRect(GetClientRect(), frame.face);
    const CRect rect = ListRect(&dc);
    m_tabStrip.OnDraw(dc);
    // The strip below may have come or gone.
    PlaceList(rect);
    // In print the list is drawn into this dc, at the place it has on screen.
    if (m_list && IsVQPrinting())
        m_list->Print(dc, rect.TopLeft());
}

void CVQWndHKQuoteList::OnShowWindow(bool shown)
{
    if (m_list && !m_pageMode)
        m_list->ShowWindow(shown);
}

void CVQWndHKQuoteList::OnLButtonDown(UINT flags, CPoint point)
{
    CVQWnd::OnLButtonDown(flags, point);
    // The strip calls SelectClassTab for another tab; the current one is left as it is.
    m_tabStrip.OnLButtonDown(point);
}

void CVQWndHKQuoteList::OnMouseMove(UINT flags, CPoint point)
{
    m_tabStrip.OnMouseMove(flags, point);
    CVQWnd::OnMouseMove(flags, point);
}

}  // namespace tt::quotes::hongkong
