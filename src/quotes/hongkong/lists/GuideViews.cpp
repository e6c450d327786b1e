/*
 * Two dock views put the module's list windows together with saved settings, scroll bar colours
 * and a refresh timer. On creation each view registers its setting blocks, reads them from a file
 * of its own, hands them to its child windows and starts the timer. The property pages edit the
 * members in place, so a change only has to be applied again and the document marked as modified.
 * The warrant view holds its field colours twice, as the vector that is saved and as the table its
 * lists are given; an edit of the table is copied to the vector.
 */
#include "quotes/hongkong/lists/GuideViews.h"

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/QuoteColors.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/lists/ListTexts.h"

#include <unordered_map>

namespace tt::quotes::hongkong {
namespace {

constexpr int kMostFieldColors = 512;
constexpr int kRefreshPeriod = 500;
// The class list takes a fifth of the options view.
constexpr float kClassListShare = 0.2f;

// The view's own look, before its settings file is read.
void SetDefaultLook(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set, VQTABLELABEL_COLOR& tabs)
{
    fonts.title = {.size = 12, .bold = 1, .face = "宋体"};
    fonts.head = {.size = 16, .face = "宋体"};
    fonts.text = {.size = 16, .face = "宋体"};
    fonts.digits = {.size = 16, .bold = 1, .face = "Tahoma"};
    colors.head = {0xC0C0C0, 0x202020, 0};
    colors.headBorder = 0x404040;
    colors.row = {0, 0, 0};
    colors.horizontalLine = 0x404040;
    colors.verticalLine = 0x404040;
    colors.lockLine = 0x808080;
    set.headBorder = 1;
    set.headBack = static_cast<ListHeadBack>(2);
    set.cursorBack = static_cast<ListCursorBack>(2);
    set.rowBack = static_cast<ListRowBack>(1);
    set.horizontalLines = 1;
    set.verticalLines = 1;
    set.lockLine = 6;
    set.rowSpacing = 4;
    tabs.tab = {0xA0A0A0, 0x202020, 0x202020};
    tabs.current = {0x00FFFF, 0, 0};
    tabs.tabBorder = 0xA0A0A0;
    tabs.frame = 0xA0A0A0;
}

}  // namespace

// Indexes the saved entries by nFieldID, then walks the fresh table and swaps in each match. Fresh
// fields 3, 5, 9 with saved 9, 7 give 3 and 5 as they were and 9 as saved; 7 finds no place. With
// nothing saved, the fresh table comes back unchanged.
std::vector<charts::VQPRICE_FIELDCOLOR> MergeFieldColors(std::vector<charts::VQPRICE_FIELDCOLOR> fresh,
                                                         std::span<const charts::VQPRICE_FIELDCOLOR> saved)
{
    std::unordered_map<int, const charts::VQPRICE_FIELDCOLOR*> byField;
    // When a field is saved twice, try_emplace keeps the first entry.
    for (const auto& entry : saved)
        byField.try_emplace(entry.nFieldID, &entry);
    for (auto& entry : fresh) {
        // The whole entry is taken over, not just its colours.
        if (const auto found = byField.find(entry.nFieldID); found != byField.end())
            entry = *found->second;
    }
    return fresh;
}

CVQHKWarrantView::CVQHKWarrantView() = default;
CVQHKWarrantView::~CVQHKWarrantView() = default;

// Returns -1 when the base window or the guide cannot be created. The guide has to exist before
// ApplySettings, which reaches into its two lists.
int CVQHKWarrantView::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    if (!m_guide.CreateDocked({}, *this, 0))
        return -1;
    // Set before the read, since setting them afterwards would wipe out the user's saved look.
    SetDefaultLook(m_fonts, m_colors, m_set, m_tabColors);
    m_scrollColors.style = 1;
    SetSaveDataFileName(GetUserDocumentPath() + std::string(kSettingsFile));
    RegisterSaveData(1, m_scrollColors);
    RegisterSaveData(10, m_fonts);
    RegisterSaveData(11, m_colors);
    RegisterSaveData(12, m_set);
    RegisterSaveDataAddress(21, m_fieldColors, kMostFieldColors, SaveClass::Color);
    ReadRegistSaveData();
    // The fields of today's catalogue, in its order, with the colours that were saved for them.
    m_listColors = charts::CopyDataItemTable();
    // The table's groups are moved into the merge and come back as its result. Copying them to
    // m_fieldColors next leaves the saved vector with the catalogue's present fields, ready for
    // the next save.
    m_listColors.groups = MergeFieldColors(std::move(m_listColors.groups), m_fieldColors);
    m_fieldColors = m_listColors.groups;
    ApplySettings();
    SetTimer(kRefreshTimer, kRefreshPeriod);
    return 0;
}

void CVQHKWarrantView::OnDestroy()
{
    KillTimer(kRefreshTimer);
    CVQView::OnDestroy();
}

void CVQHKWarrantView::ApplySettings()
{
    m_guide.SetTabColor(&m_tabColors);
    m_guide.SetPriceListSet(&m_listColors);
    m_guide.SetListSet(m_fonts, m_colors, m_set);
    for (CVQListCtrl* list : std::initializer_list<CVQListCtrl*>{&m_guide.Underlyings(), &m_guide.Warrants()}) {
        list->SetVQScrollColorSet(m_scrollColors);
        // A double click comes back here, with the row's security in the list's cursor.
        if (auto* quotes = dynamic_cast<charts::CVQWndPriceList*>(list))
            quotes->SetGotoVQWndID(kOpenDeskWindow);
    }
}

// std::exchange raises m_refreshing and returns its former value, so a tick that arrives while
// TimerReflash is still running skips the refresh. The flag is tested last: a foreign timer or a
// hidden view must not leave it raised. The base class gets every tick.
void CVQHKWarrantView::OnTimer(UINT id)
{
    if (id == kRefreshTimer && IsWindowVisible() && !std::exchange(m_refreshing, true)) {
        m_guide.TimerReflash();
        m_refreshing = false;
    }
    CVQView::OnTimer(id);
}

bool CVQHKWarrantView::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != kOpenDeskWindow)
        return CVQView::OnVQProcessor(command, argument);
    // The list whose row was opened holds the focus.
    charts::CVQWndPriceList& list = m_guide.Warrants().HasFocus() ? m_guide.Warrants() : m_guide.Underlyings();
    // Without a quote under the cursor the chart stays as it is, yet the command counts as
    // handled.
    if (const stock_hq* quote = list.CursorQuote())
        charts::ChangeChartTo(quote->code.view(), quote->market.view(), 0);
    return true;
}

bool CVQHKWarrantView::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.pages.clear();
    pages.title = DeskText("涡轮指南");
    pages.AddPage(DeskText("报价列表")).AddGroup().ListRows(&m_fonts, &m_colors, &m_set);
    BuildQuoteColorPage(pages);
    AddScrollRows(pages.AddPage(DeskText("滚动条")).AddGroup(), m_scrollColors);
    PropertyGroup& tabs = pages.AddPage(DeskText("标签")).AddGroup();
    tabs.ColorRow(DeskText("标签"), &m_tabColors.tab);
    tabs.ColorRow(DeskText("当前标签"), &m_tabColors.current);
    return true;
}

// The callback captures this view, so the pages must not call it once the view is gone.
void CVQHKWarrantView::BuildQuoteColorPage(PropertyPages& pages)
{
    PropertyGroup& rows = pages.AddPage(DeskText("报价颜色")).AddGroup();
    charts::SetFieldColorPropertyPage(rows, m_listColors, [this] { ApplyQuoteColorChange(); });
}

void CVQHKWarrantView::ApplyQuoteColorChange()
{
    m_fieldColors = m_listColors.groups;
    m_guide.SetPriceListSet(&m_listColors);
    SetDocumentModify();
}

void CVQHKWarrantView::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplySettings();
    SetDocumentModify();
}

CVQHKOptionsView::CVQHKOptionsView() = default;
CVQHKOptionsView::~CVQHKOptionsView() = default;

// The settings are read before the windows are created, because blocks 1 to 3 are members of
// m_classes itself and are then in place when its window is made.
int CVQHKOptionsView::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    SetSaveDataFileName(GetUserDocumentPath() + std::string(kSettingsFile));
    RegisterSaveData(1, m_classes.m_listFont, SaveClass::Font);
    RegisterSaveData(2, m_classes.m_listColor, SaveClass::Color);
    RegisterSaveData(3, m_classes.m_listSet, SaveClass::Setting);
    RegisterSaveData(10, m_scrollColors);
    ReadRegistSaveData();
    if (!m_board.CreateDocked({}, *this, 1) || !m_classes.CreateDocked({}, *this, 2))
        return -1;
    // m_board is declared before m_classes and so is destroyed after it, which keeps this pointer
    // valid for the list's whole life.
    m_classes.SetBoard(&m_board);
    ApplyScrollColors();
    DockVQWnd(m_classes, &m_board, DockSide::Right, kClassListShare);
    SetTimer(kRefreshTimer, kRefreshPeriod);
    return 0;
}

void CVQHKOptionsView::OnDestroy()
{
    KillTimer(kRefreshTimer);
    CVQView::OnDestroy();
}

void CVQHKOptionsView::ApplyScrollColors()
{
    for (CVQListCtrl* list : std::initializer_list<CVQListCtrl*>{&m_board, &m_classes}) {
        list->SetVQScrollColorSet(m_scrollColors);
        list->InitResoruce();
    }
}

void CVQHKOptionsView::OnTimer(UINT id)
{
    if (id == kRefreshTimer && IsWindowVisible()) {
        m_classes.TimerReflash();
        m_board.TimerReflash();
    }
    CVQView::OnTimer(id);
}

bool CVQHKOptionsView::OnSetPropertyInfo(PropertyPages& pages)
{
    m_board.OnSetPropertyInfo(pages);
    pages.AddPage(DeskText("期权索引"))
        .AddGroup()
        .ListRows(&m_classes.m_listFont, &m_classes.m_listColor, &m_classes.m_listSet);
    AddScrollRows(pages.AddPage(DeskText("滚动条")).AddGroup(), m_scrollColors);
    return true;
}

// The class list's fonts and colours were edited in its own members, so fresh resources and a
// repaint are enough for it.
void CVQHKOptionsView::OnChangePropertyItemInfo(const PropertyChange& change)
{
    m_board.OnChangePropertyItemInfo(change);
    ApplyScrollColors();
    m_classes.Invalidate();
    SetDocumentModify();
}

const DeskDockViewRows kGuideViewRows{
    {DeskView::WarrantGuide, "港股涡轮指南", RuntimeClassOf<CVQHKWarrantView>()},
    // Wide enough for the whole board, the puts beside the strikes, with the class list at its share.
    {DeskView::Options, "港股期权", RuntimeClassOf<CVQHKOptionsView>(), {1000, 480}},
};

}  // namespace tt::quotes::hongkong
