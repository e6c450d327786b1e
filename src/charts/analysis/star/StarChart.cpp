// The star chart's host: its definitions, its title band and its settings.

#include "charts/analysis/star/StarChart.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/ListCommands.h"
#include "charts/analysis/api/ListHost.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

// TimerReflash counts from 0 to 7 and reloads on the tick that finds the count at 7, which makes a
// period of eight ticks.
constexpr int kReloadTicks = 7;

/// The save-data blocks of the chart.
enum Block {
    // The numbers are the ids passed to RegisterSaveData. They are written out one by one because
    // they have gaps, and a new block needs a number not used here.
    kSideWidth = 9,
    kListSet = 10,
    kDefines = 11,
    kFonts = 15,
    kColors = 16,
    kCurrent = 17,
    kTradedOnly = 18,
    kShowNames = 20
};

// Commands of CVQWndStar that OnVQProcessor does not handle itself, such as ListUp, go on to the
// label bar and then to the plot. GridLines is taken by the chart.
constexpr KeyRow kKeys[] = {
    {VK_SPACE, 0, CVQWndStar::ChooseStar, "选中品种"},
    {VK_UP, 0, CVQWndStar::ListUp, "上一个品种"},
    {VK_UP, Modifier::Ctrl, CVQWndStar::ListPageUp, "整页上滚一行"},
    {VK_DOWN, 0, CVQWndStar::ListDown, "下一个品种"},
    {VK_DOWN, Modifier::Ctrl, CVQWndStar::ListPageDown, "整页下滚一行"},
    {VK_LEFT, 0, CVQWndStar::CursorLeft, "向左滚动一列"},
    {VK_RIGHT, 0, CVQWndStar::CursorRight, "向右滚动一列"},
    {'Z', Modifier::Alt, CVQWndStar::GridLines, "坐标网格线"},
    {'L', Modifier::Alt, CVQWndStarChart::ToggleScale, "对数坐标"},
    {VK_RIGHT, Modifier::Alt, CVQWndStarChart::NextClass, "切换行情类型"},
    {VK_LEFT, Modifier::Alt, CVQWndStarChart::PreviousClass, "切换行情类型"},
    {VK_RIGHT, Modifier::Ctrl, CVQWndStarChart::NextDefine, "切换列表定义"},
    {VK_LEFT, Modifier::Ctrl, CVQWndStarChart::PreviousDefine, "切换列表定义"},
    {VK_RIGHT, Modifier::Shift, CVQWndStarChart::NextDate, "切换行情时间"},
    {VK_LEFT, Modifier::Shift, CVQWndStarChart::PreviousDate, "切换行情时间"},
};

}  // namespace

CVQWndStarChart::CVQWndStarChart()
{
    // A chart of its own shows the A shares of both exchanges until the user picks a class.
    m_ownInfo.classType = {SystemClassId(1), SystemClassPosition(2), 3, 3, 0};
}

CVQWndStarChart::~CVQWndStarChart() = default;

void CVQWndStarChart::SetChartInformation(winInformation* info)
{
    // The pointer is kept, not the contents, so a lent description must outlive its use here. Null
    // goes back to the chart's own. The plot and the label bar must both be told, or they would go
    // on using the former one.
    m_info = info ? info : &m_ownInfo;
    m_star.SetChartData(m_info, &m_state, &m_settings, &m_tradedOnly);
    m_labelBar->SetLabelSet(nullptr, nullptr, m_info);
}

void CVQWndStarChart::SetLabelDefine(VQPRICELISTLABEL_DEFINE* labels)
{
    m_labelBar->SetLabelDefine(labels);
}

void CVQWndStarChart::RegisterKeys()
{
    RegisterKeyTable(*this, kKeys, TextGroup::HotKeys);
}

void CVQWndStarChart::RegisterSettings()
{
    RegisterSaveData(kSideWidth, m_settings.sideWidth, SaveClass::Setting);
    RegisterSaveData(kListSet, m_settings.listSet, SaveClass::Setting);
    RegisterSaveData(kFonts, m_settings.fonts, SaveClass::Font);
    RegisterSaveData(kColors, m_settings.colors, SaveClass::Color);
    RegisterSaveDataAddress(kDefines, m_defines);
    RegisterSaveData(kCurrent, m_current);
    RegisterSaveData(kTradedOnly, m_tradedOnlySetting);
    RegisterSaveData(kShowNames, m_settings.showNames);
    // Reads into the variables registered above, so it has to follow the registrations. The
    // defaults set earlier are replaced where saved values exist.
    ReadRegistSaveDataFromFrame();
    // The saved form and the working flag are separate variables. This copies one way after
    // reading, and OnBeforeSaveRegistSaveData copies back before saving.
    m_tradedOnly = m_tradedOnlySetting != 0;
}

int CVQWndStarChart::OnCreate()
{
    // Inside an analysis view the chart shows the view's class, unless its owner lent it another.
    if (auto* view = FindAncestor<ChartScreen>(); view && m_info == &m_ownInfo && view->GetScreenState().list)
        m_info = view->GetScreenState().list;
    RegisterKeys();
    // The plot gets its data and its definition menu before its window is created further down, so
    // they are in place when it starts.
    m_star.SetChartData(m_info, &m_state, &m_settings, &m_tradedOnly);
    m_star.definitionMenu = [this](CMenu& menu) { FillDefineMenu(menu); };
    m_labelBar->Create("分类标签", this);
    m_labelBar->SetLabelSet(nullptr, nullptr, m_info);
    m_tabs.SetParentWnd(this);
    m_tabs.SetRightAligned(true);
    m_tabs.onSelect = [this](int index) { SelectDefine(m_tabs.GetTabItemID(index)); };
    // The side lists take the colours of the view's lists, or on their own those of a dark list like the plot,
    // unless the user has saved colours of their own.
    if (auto* host = FindAncestor<PriceListHost>()) {
        // Fonts and layout are passed as copies and the results dropped. Only the colours are
        // filled directly into the settings, so the host does not change the chart's fonts or
        // column layout.
        VQLISTSET_FONT fonts = m_settings.fonts.lists;
        VQLISTSET_SET layout = m_settings.listSet;
        host->FillListSettings(fonts, m_settings.colors.lists, layout);
    } else {
        SetListDefaults(nullptr, &m_settings.colors.lists, nullptr, true);
    }
    // Before the saved settings are read, so that the user's own colours win over those of the view's kind.
    if (auto* view = FindAncestor<CVQPLXChartView>())
        SetStarViewDefaults(m_settings.colors, m_settings.listSet, view->GetViewKind());
    RegisterSettings();
    // The saved index and the saved definitions are read as separate blocks and may not agree, so
    // the index is brought into range before it is used.
    ClampCurrent();
    m_star.Create("星空图", this);
    m_star.ShowWindow();
    m_star.SetDefine(Current(), true);
    m_labelBar->ReloadLabelTabs();
    // Matters when the enclosing host already has a past day selected. For today's quotes it only
    // resets the date in the description and returns 0.
    ReadHistoryQuotes(1);
    return 0;
}

void CVQWndStarChart::OnBeforeSaveRegistSaveData()
{
    m_tradedOnlySetting = m_tradedOnly;
}

// Definitions

VQSTAR_DEFINE* CVQWndStarChart::Current()
{
    ClampCurrent();
    // The pointer leads into the vector, so it must not be kept across adding or deleting a
    // definition. It is null only when there are none.
    return m_defines.empty() ? nullptr : &m_defines[m_current];
}

void CVQWndStarChart::ClampCurrent()
{
    // The order of the two tests matters. Index 4 with three definitions becomes 2, while an empty
    // list first gives -1 and then 0. Index 0 is therefore possible without any definition, and
    // callers must test for an empty list.
    if (m_current >= std::ssize(m_defines))
        m_current = static_cast<int>(m_defines.size()) - 1;
    if (m_current < 0)
        m_current = 0;
}

void CVQWndStarChart::ApplyCurrentDefine()
{
    m_star.SetDefine(Current(), false);
}

void CVQWndStarChart::ReloadStar()
{
    // Clearing the flag marks the quotes as not loaded, so that Refresh reads them again.
    // SelectDefine leaves the flag alone, because changing the definition does not change the
    // quotes.
    m_star.m_loaded = false;
    ApplyCurrentDefine();
    m_star.Refresh();
    m_star.Invalidate();
    Invalidate();
}

void CVQWndStarChart::SelectDefine(int index)
{
    if (index < 0 || index >= std::ssize(m_defines))
        return;
    m_current = index;
    ApplyCurrentDefine();
    Invalidate();
}

void CVQWndStarChart::AddDefine(const VQSTAR_DEFINE& definition)
{
    m_defines.push_back(definition);
    // The new definition goes to the end and becomes the current one, which leaves the indexes of
    // the others as they were.
    m_current = static_cast<int>(m_defines.size()) - 1;
    ReloadStar();
}

void CVQWndStarChart::ReplaceCurrentDefine(const VQSTAR_DEFINE& definition)
{
    if (VQSTAR_DEFINE* current = Current()) {
        *current = definition;
        ReloadStar();
    }
}

void CVQWndStarChart::DeleteCurrentDefine(bool confirmed)
{
    if (m_defines.empty() || !confirmed)
        return;
    ClampCurrent();
    m_defines.erase(m_defines.begin() + m_current);
    // The one before the deleted definition becomes current: deleting index 2 selects 1. Deleting
    // index 0 keeps 0, which is now the former second. If none is left, Current() gives null and
    // the plot is told so.
    if (m_current > 0)
        --m_current;
    ReloadStar();
}

void CVQWndStarChart::EditCurrent(bool creating)
{
    // The dialog works on a copy, so cancelling leaves the stored definition untouched. A new
    // chart starts from a default definition.
    VQSTAR_DEFINE definition;
    if (!creating) {
        if (!Current())
            return;
        definition = *Current();
    }
    if (!EditStarDefine(this, definition))
        return;
    if (creating)
        AddDefine(definition);
    else
        ReplaceCurrentDefine(definition);
}

void CVQWndStarChart::FillDefineMenu(CMenu& menu)
{
    // The command carries the index, and OnVQProcessor subtracts FirstDefine to get it back. The
    // plot uses this menu too, through the definitionMenu callback set in OnCreate.
    for (int index = 0; index < std::ssize(m_defines); ++index)
        menu.Add(FirstDefine + index, m_defines[index].name.view()).Radio(index == m_current);
    menu.AddSeparator();
    menu.Add(EditDefine, Tr("修改(&M)")).Enable(!m_defines.empty());
    menu.Add(DeleteDefine, Tr("删除(&D)")).Image(StockIcon::Delete).Enable(!m_defines.empty());
    menu.Add(NewDefine, Tr("新建星空图(&N)"));
}

// Leaves out the list of definitions, because the right-click that opens it has already selected
// the tab it refers to.
void CVQWndStarChart::ShowDefineMenu(CPoint point)
{
    CMenu menu;
    menu.Add(EditDefine, Tr("修改(&M)")).Enable(!m_defines.empty());
    menu.Add(DeleteDefine, Tr("删除(&D)")).Image(StockIcon::Delete).Enable(!m_defines.empty());
    menu.Add(NewDefine, Tr("新建星空图(&N)"));
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

// Classes

void CVQWndStarChart::ChooseClass(const VQTradeData_StockClassType& classType)
{
    // Writes into the description m_info points to. Inside an analysis view this may be the view's
    // own list, which then changes class too.
    m_info->classType = classType;
    m_labelBar->ReloadLabelTabs();
    ReloadStar();
}

void CVQWndStarChart::StepClass(bool forward)
{
    m_labelBar->StepLabel(forward);
    ReloadStar();
}

// Past days

int CVQWndStarChart::ReadHistoryQuotes(int mode)
{
    auto* host = FindAncestor<PriceListHost>();
    VQPriceListDateTable* day = host ? host->GetSelectDateTable() : nullptr;
    const bool past = day && day->kind != DateKind::Today;
    // Points to the host's own date entry, and is cleared for today so that no former day stays
    // attached to the list.
    m_info->dateTable = past ? day : nullptr;
    m_info->listKind = past ? ListKind::PastDay : ListKind::Today;
    if (!past)
        return 0;
    const auto& type = m_info->classType;
    // No selected market means all markets of the class: with markets 3 and selectedMarkets 0,
    // both bits are read.
    const std::uint32_t markets = type.selectedMarkets != 0 ? type.selectedMarkets : type.markets;
    // The host is asked first, and only if it declines does the request go to the quotes hub.
    if (!host->ReadHistoryHQData(markets, *day, mode, *this))
        quotes::ReadHistoryPriceList(markets, mode, *day);
    ReloadStar();
    return 1;
}

void CVQWndStarChart::StepDate(UINT command)
{
    if (auto* host = FindAncestor<PriceListHost>(); host && host->SetQuotationDate(command)) {
        ReadHistoryQuotes(1);
        // Needed when the step arrives at today, since ReadHistoryQuotes returns without reloading
        // then.
        ReloadStar();
    }
}

// Painting

void CVQWndStarChart::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const VQSTAR_COLOR& colors = m_settings.colors;
    CDC title = dc;
    title.SelectObject(m_settings.fonts.title.Font());
    ClampCurrent();
    std::string text = BuildClassTitle(m_info->classType);
    if (const VQSTAR_DEFINE* current = Current())
        text += "【" + current->name.str() + "】";
    CRect rest = client;
    // Six pixels more than the text height, with the text drawn 3 pixels down, leaves an equal
    // margin above and below.
    const CRect band = rest.CutTop(title.TextHeight() + 6);
    CVQDraw::draw_GradientFillNS(dc, band, colors.titleBack1, colors.titleBack2);
    const int width = title.TextOut(band.left + 6, band.top + 3, text, colors.title);
    // Covers only the text, not the whole band. A text 100 wide on a band starting at 0 gives a
    // right edge of 108, and the tabs start 8 further on, at 116.
    m_titleRect = {band.left, band.top, band.left + width + 8, band.bottom};

    // The tabs are built anew on every painting, so adding, deleting or renaming a definition
    // needs only an Invalidate. The id of a tab is its index in m_defines.
    m_tabs.DelAllItem();
    for (int index = 0; index < std::ssize(m_defines); ++index)
        m_tabs.AddTabItem({.text = m_defines[index].name.str(), .id = index});
    m_tabs.SetCurSelTo(m_current);
    m_tabs.SetTabPos({m_titleRect.right + 8, band.bottom - m_tabs.GetTabHeight() - 1, band.right, band.bottom});
    m_tabs.OnDraw(dc);

    // Emptied first, so that no click counts as one on the date labels when the host is missing or
    // hides them.
    m_dateLabelRect = {};
    if (auto* host = FindAncestor<PriceListHost>(); host && host->ShowsDateLabels()) {
        dc.FillSolidRect(rest.CutTop(PriceListHost::kDateLabelsGap), colors.titleBack1);
        m_dateLabelRect = rest.CutTop(PriceListHost::kDateLabelsHeight);
        host->DrawDateLabels(*this, dc, m_dateLabelRect);
    }
    const CRect bar = rest.CutBottom(m_labelBar->GetBarHeight());
    // The child windows are moved only when their place has changed, which keeps an ordinary
    // repaint from causing further ones.
    if (bar != m_labelBar->GetRectInParent())
        m_labelBar->MoveWindow(bar);
    if (!m_labelBar->IsWindowVisible())
        m_labelBar->ShowWindow();
    if (rest != m_star.GetRectInParent()) {
        m_star.MoveWindow(rest);
        m_star.Invalidate();
    }
    // On the screen the child windows paint themselves. On paper they have to be drawn into the
    // same device context at their places.
    if (IsVQPrinting()) {
        m_star.Print(dc, rest.TopLeft());
        m_labelBar->Print(dc, bar.TopLeft());
    }
}

int CVQWndStarChart::TabAt(CPoint point) const
{
    // Gives the index of the definition, or -1 beside the tabs.
    const int index = m_tabs.HitTest(point);
    return index < 0 ? -1 : m_tabs.GetTabItemID(index);
}

// Mouse

bool CVQWndStarChart::OnDateLabels(UINT message, UINT flags, CPoint point)
{
    // True means that the point was on the date labels and the other handlers should leave the
    // click alone.
    auto* host = FindAncestor<PriceListHost>();
    if (!host || !m_dateLabelRect.PtInRect(point))
        return false;
    host->OnDateLabelMouse(message, flags, point);
    // Moving the mouse over the labels must not request data. For the other messages, a return of
    // 0 means the plot has not been reloaded yet.
    if (message != WM_MOUSEMOVE && ReadHistoryQuotes(1) == 0)
        ReloadStar();  // today's quotes again
    return true;
}

void CVQWndStarChart::OnMouseMove(UINT flags, CPoint point)
{
    OnDateLabels(WM_MOUSEMOVE, flags, point);
}

void CVQWndStarChart::OnLButtonDown(UINT flags, CPoint point)
{
    if (OnDateLabels(WM_LBUTTONDOWN, flags, point))
        return;
    // Only the height is tested, so this includes the whole band with the tabs to the right of the
    // title.
    if (point.y < m_titleRect.bottom) {
        // Another tab is selected directly. A click on the current tab or beside the tabs is left
        // to the tab control.
        if (const int tab = TabAt(point); tab >= 0 && tab != m_current)
            SelectDefine(tab);
        else
            m_tabs.OnLButtonDown(point);
    }
}

void CVQWndStarChart::OnRButtonUp(UINT flags, CPoint point)
{
    if (OnDateLabels(WM_RBUTTONUP, flags, point) || point.y >= m_titleRect.bottom)
        return;
    if (const int tab = TabAt(point); tab >= 0) {
        // Selected before the menu opens, because the edit and delete commands act on the current
        // definition.
        if (tab != m_current)
            SelectDefine(tab);
        ShowDefineMenu(point);
    }
}

void CVQWndStarChart::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (OnDateLabels(WM_LBUTTONDBLCLK, flags, point))
        return;
    // A double-click on the title text chooses a class, and one on a tab edits its definition. The
    // first click of the pair has already made that tab the current one.
    if (m_titleRect.PtInRect(point)) {
        if (const auto chosen = quotes::SelectClassTypeDialog(&m_info->classType, Tr("选择类型"), 0))
            ChooseClass(*chosen);
    } else if (point.y < m_titleRect.bottom && TabAt(point) >= 0) {
        EditCurrent(false);
    }
}

// Refresh and commands

void CVQWndStarChart::TimerReflash()
{
    // A hidden chart does not count ticks, so the reload is put off until it is visible again.
    // m_busy keeps a tick that arrives during a refresh from starting a second one.
    if (!IsWindowVisible() || m_busy)
        return;
    m_busy = true;
    if (m_tickCount < kReloadTicks) {
        ++m_tickCount;
    } else {
        // Quotes are read again on every eighth tick; between them the plot keeps its stars.
        m_star.m_loaded = false;
        m_star.Refresh();
        m_star.Invalidate();
        m_tickCount = 0;
    }
    m_busy = false;
}

void CVQWndStarChart::SetAppCommandMenuStatus(CMenu& menu)
{
    const VQSTAR_DEFINE* current = Current();
    // Only the x axis is consulted. Without a definition the standard scale is marked.
    menu.CheckMenuRadioItem(current && current->xLogarithmic ? CVQWndStar::BothLogarithmic : CVQWndStar::BothStandard);
}

bool CVQWndStarChart::OnVQProcessor(UINT command, CommandValue argument)
{
    // The lower bound is tested first because the subtraction is unsigned. A number in the range
    // without a definition behind it is not taken here and goes on to the switch.
    if (command >= FirstDefine && command < FirstDefine + kMostDefines &&
        static_cast<int>(command - FirstDefine) < std::ssize(m_defines)) {
        SelectDefine(static_cast<int>(command - FirstDefine));
        return true;
    }
    switch (command) {
    case PreviousDate:
    case NextDate: StepDate(command); return true;
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
        // A notice is of interest only while a past day shows. Mode 2 marks this call as the
        // answer to a notice, whereas a newly chosen day is read with mode 1.
        if (m_info->listKind != ListKind::Today)
            ReadHistoryQuotes(2);
        return true;
    case quotes::FEED_NOTICE_NOT_FOUND:
        if (auto* host = FindAncestor<PriceListHost>(); host && m_info->listKind != ListKind::Today) {
            // The day is passed on by reference and read again only if TakeUpTradedDay returns
            // true; otherwise the notice ends here.
            if (VQPriceListDateTable* day = host->GetSelectDateTable(); day && TakeUpTradedDay(*host, *day))
                ReadHistoryQuotes(1);
        }
        return true;
    case NextClass:
    case PreviousClass: StepClass(command == NextClass); return true;
    case NextDefine:
    case PreviousDefine:
        if (m_defines.size() >= 2) {
            const int count = static_cast<int>(m_defines.size());
            // Stepping back adds count - 1 instead of subtracting 1, so the remainder is never
            // taken of a negative number. With four definitions, back from 0 gives 3 % 4 = 3, and
            // forward from 3 gives 0.
            SelectDefine((m_current + (command == NextDefine ? 1 : count - 1)) % count);
        }
        return true;
    case Properties:
    case ViewProperties: ActivePropertyPage(); return true;
    case ShowAssists:
        if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
            dock->ShowAssistVQWnds(0, m_openedByAppCommand ? Showing::Show : Showing::Toggle);
        return true;
    case CVQWndStar::GridLines:
        m_settings.colors.xGrid.shown = !m_settings.colors.xGrid.shown;
        // Copied from the x grid instead of being toggled itself, so both grids agree afterwards
        // even if they differed before.
        m_settings.colors.yGrid.shown = m_settings.colors.xGrid.shown;
        m_star.Invalidate();
        return true;
    case TradedOnly:
        m_tradedOnly = !m_tradedOnly;
        // The return value decides who reloads. For a past day ReadHistoryQuotes has done it, for
        // today it is done here, so the new filter takes effect either way.
        if (ReadHistoryQuotes(0) == 0)
            ReloadStar();
        return true;
    case ToggleScale:
        if (VQSTAR_DEFINE* current = Current()) {
            const bool logarithmic = !current->xLogarithmic;
            // Both axes take the opposite of the x axis. With x logarithmic and y standard, both
            // become standard.
            current->xLogarithmic = current->yLogarithmic = logarithmic;
            m_star.Reload();
        }
        return true;
    case EditDefine:
    case NewDefine: EditCurrent(command == NewDefine); return true;
    case DeleteDefine:
        if (const VQSTAR_DEFINE* current = Current())
            DeleteCurrentDefine(AskYesNo(this, Format(Tr("确信删除“%s”吗?(Y/N)"), current->name), Tr("删除")));
        return true;
    case ClassChosen:
        if (const auto* chosen = argument.As<const VQTradeData_StockClassType*>())
            ChooseClass(*chosen);
        return true;
    case LabelChosen:
        // The label bar has written its class into the description already.
        m_labelBar->ReloadLabelTabs();
        ReloadStar();
        return true;
    case CVQWndStar::ContextMenu:
    // These two go straight to the plot, so the label bar does not see them first.
    case CVQWndStar::DroppedStock: return m_star.OnVQProcessor(command, argument);
    }
    // The label bar comes before the plot. If it takes the command, the class may have changed, so
    // the stars are reloaded.
    if (m_labelBar->OnVQProcessor(command, argument)) {
        ReloadStar();
        return true;
    }
    return m_star.OnVQProcessor(command, argument);
}

// The dock view

int CVQStarChartView::OnCreate()
{
    // A result of -1 from OnCreate tells the window system that creation failed, so the view does
    // not stay open without its chart.
    return m_chart.CreateDocked("星空图", *this, 0) ? 0 : -1;
}

}  // namespace tt::charts
